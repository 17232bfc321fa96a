/*
 * Draws system-style 3-D edges as one-pixel rings of solid fills. DrawEdge walks the four edge
 * kinds outer before inner, drawing each one asked for as a ring in its pair of system colours,
 * and moves the ring one pixel in on each chosen side before the inner edges once an outer edge
 * has been drawn. The surface's background colour is saved before the fills and put back after
 * them.
 */
#include "menus/Edges.h"

#include "menus/SysColors.h"
#include "platform/DrawingSurface.h"

namespace {

struct EdgeColors {
    unsigned edge;
    int topLeft;
    int bottomRight;
};

// Outer edges first, then inner ones.
constexpr EdgeColors kEdgeColors[] = {
    {BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
    {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
    {BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
};

// One ring of lines; the top and left lines leave the corner they share with a drawn right
// or bottom line to that line.
void DrawRing(CDrawingSurface& dc, const QRect& r, unsigned flags, COLORREF topLeft,
              COLORREF bottomRight) {
    // One past the last column and row: left 10 and width 5 give right 15, so the right line fills
    // column 14.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    if (flags & BF_TOP) {
        // Stopping one short leaves the top-right corner pixel to the right line's colour.
        dc.FillSolidRect(r.left(), r.top(), r.width() - ((flags & BF_RIGHT) ? 1 : 0), 1, topLeft);
    }
    if (flags & BF_LEFT) {
        dc.FillSolidRect(r.left(), r.top(), 1, r.height() - ((flags & BF_BOTTOM) ? 1 : 0), topLeft);
    }
    if (flags & BF_RIGHT) {
        dc.FillSolidRect(right - 1, r.top(), 1, r.height(), bottomRight);
    }
    if (flags & BF_BOTTOM) {
        dc.FillSolidRect(r.left(), bottom - 1, r.width(), 1, bottomRight);
    }
}

}  // namespace

void DrawEdge(CDrawingSurface& dc, const QRect& rect, unsigned edge, unsigned flags) {
    const COLORREF oldBk = dc.GetBkColor();
    QRect ring = rect;
    bool outerDone = false;
    for (const EdgeColors& colors : kEdgeColors) {
        const bool inner = colors.edge == BDR_RAISEDINNER || colors.edge == BDR_SUNKENINNER;
        // The inset happens at most once, when the first inner kind follows a drawn outer edge;
        // EDGE_RAISED with BF_RECT on a 20 by 20 rectangle at 0,0 draws the outer ring there and
        // the inner ring on 18 by 18 at 1,1.
        if (inner && outerDone) {
            ring.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0,
                        (flags & BF_RIGHT) ? -1 : 0, (flags & BF_BOTTOM) ? -1 : 0);
            outerDone = false;
        }
        if (edge & colors.edge) {
            DrawRing(dc, ring, flags, GetSysColor(colors.topLeft), GetSysColor(colors.bottomRight));
            outerDone = !inner;
        }
    }
    dc.SetBkColor(oldBk);
}

void FillRectWithColor(CDrawingSurface& dc, const QRect& rect, COLORREF color) {
    const COLORREF oldBk = dc.GetBkColor();
    dc.FillSolidRect(rect, color);
    dc.SetBkColor(oldBk);
}
