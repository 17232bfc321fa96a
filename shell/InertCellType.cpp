/*
 * Paints a cell as a flat stripe in the painter's background, then the cell's back colour, with a
 * white top edge and a grey bottom edge, clipped to the cell. Text editing is off from
 * construction.
 */
#include "shell/InertCellType.h"

#include <QPainter>

CInertCellType::CInertCellType() {
    SetTextEditMode(false);
}

void CInertCellType::OnDraw(QPainter& dc, const CRect& rect, int col, long row, const CUGCell& cell,
                            bool selected, bool current) {
    const QRect r = rect.ToQRect();
    dc.save();
    dc.setClipRect(r);
    dc.fillRect(r, dc.background());
    dc.fillRect(r, ToQColor(cell.GetBackColor()));
    // Lines stop short of their end point.
    dc.setPen(QPen(Qt::white, 1));
    dc.drawLine(rect.left, rect.top, rect.right - 1, rect.top);
    dc.setPen(QPen(QColor(128, 128, 128), 1));
    dc.drawLine(rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1);
    dc.restore();
}
