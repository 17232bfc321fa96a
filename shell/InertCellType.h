#pragma once

#include "shell/GridCtrl.h"

// A body cell drawn as a flat stripe in its own background colour; clicks and keys pass it
// by, and its text is never drawn nor edited.
class CInertCellType : public CUGCellType {
public:
    CInertCellType();

    void OnDraw(QPainter& dc, const CRect& rect, int col, long row, const CUGCell& cell,
                bool selected, bool current) override;
};
