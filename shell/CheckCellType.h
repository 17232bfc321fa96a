#pragma once

#include "shell/GridCtrl.h"

// A body cell drawn as a check box whose state is the cell's number (1.0 checked); a left
// button down or the space bar toggles it. Its text is never drawn nor edited.
class CCheckCellType : public CUGCellType {
public:
    CCheckCellType();

    bool OnLClicked(int col, long row, int updn, const CRect& rect, const QPoint& point) override;
    bool OnKeyDown(int col, long row, int* vcKey) override;
    void OnDraw(QPainter& dc, const CRect& rect, int col, long row, const CUGCell& cell,
                bool selected, bool current) override;

private:
    void Toggle(int col, long row);

    CUGCell m_cell;
};
