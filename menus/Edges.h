#pragma once

#include <QRect>

#include "platform/WinTypes.h"

class CDrawingSurface;

// Edges as the system draws them: each edge is a one-pixel line on the chosen sides, outer
// first, in the 3-D colours.
constexpr unsigned BDR_RAISEDOUTER = 0x1;
constexpr unsigned BDR_SUNKENOUTER = 0x2;
constexpr unsigned BDR_RAISEDINNER = 0x4;
constexpr unsigned BDR_SUNKENINNER = 0x8;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;

constexpr unsigned BF_LEFT = 0x1;
constexpr unsigned BF_TOP = 0x2;
constexpr unsigned BF_RIGHT = 0x4;
constexpr unsigned BF_BOTTOM = 0x8;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

void DrawEdge(CDrawingSurface& dc, const QRect& rect, unsigned edge, unsigned flags);

// Fills the rectangle with a solid colour; the surface's colours are left as they were.
void FillRectWithColor(CDrawingSurface& dc, const QRect& rect, COLORREF color);
