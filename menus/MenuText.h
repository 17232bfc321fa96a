#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class CDrawingSurface;

// Menu texts as the system draws them on one line: "&" marks the next character as the
// mnemonic, drawn underlined, and "&&" stands for "&"; the text is centred vertically.

// The size of the text in the surface's font; a tab counts as a blank.
QSize MeasureMenuText(const CDrawingSurface& dc, const QString& text);
// Draws the text in the rectangle, left- or right-aligned, in the surface's text colour,
// clipped to the rectangle.
void DrawMenuText(CDrawingSurface& dc, const QRect& rect, const QString& text, bool alignRight);
