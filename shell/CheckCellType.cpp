/*
 * Makes a grid cell act as a check box. The cell's number is the state, flipped by a button-down
 * click or the space key, and OnDraw paints a framed white box with a red cross when the number
 * truncates to 1. Toggle reads the cell into m_cell, flips it, writes it back and redraws, so the
 * grid's stored cell stays the one source of state.
 */
#include "shell/CheckCellType.h"

#include <QPainter>

CCheckCellType::CCheckCellType() {
    SetTextEditMode(false);
}

bool CCheckCellType::OnLClicked(int col, long row, int updn, const CRect& rect,
                                const QPoint& point) {
    if (!updn) {
        return false;
    }
    Toggle(col, row);
    return true;
}

bool CCheckCellType::OnKeyDown(int col, long row, int* vcKey) {
    if (*vcKey != 32) {
        return false;
    }
    // The key acts on the control's current cell, not on the col and row passed in.
    Toggle(Owner()->GetCurrentCol(), Owner()->GetCurrentRow());
    return true;
}

void CCheckCellType::Toggle(int col, long row) {
    CUGCtrl* ctrl = Owner();
    ctrl->GetCell(col, row, &m_cell);
    m_cell.SetNumber(m_cell.GetNumber() == 0.0 ? 1.0 : 0.0);
    ctrl->SetCell(col, row, &m_cell);
    ctrl->RedrawCell(col, row);
}

void CCheckCellType::OnDraw(QPainter& dc, const CRect& rect, int col, long row, const CUGCell& cell,
                            bool selected, bool current) {
    CRect r = rect;
    DrawBorder(dc, r, r, cell);
    dc.save();
    dc.setClipRect(r.ToQRect());
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.fillRect(r.ToQRect(), dc.background());
    QPen frame(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    dc.setPen(frame);
    dc.setBrush(Qt::white);
    dc.drawRect(QRect(QPoint(r.left + 2, r.top + 2), QPoint(r.right - 1, r.bottom - 1)));
    if (static_cast<int>(cell.GetNumber()) == 1) {
        dc.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::FlatCap));
        dc.drawLine(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
        dc.drawLine(r.right - 2, r.top + 2, r.left + 2, r.bottom - 2);
    }
    dc.restore();
}
