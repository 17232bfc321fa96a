#include "shell/StarPairGrid.h"

#include "catalogue/ParallaxisDoc.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

// No closest neighbour is taken farther away than this.
constexpr double kClosestStartMin = 9999999.0;

}  // namespace

void CStarPairGrid::OnSetup() {
    CUGCell cell;
    m_checkTypeIndex = AddCellType(&m_checkType);
    m_nullTypeIndex = AddCellType(&m_nullType);

    SetUniformRowHeight(false);
    SetSH_Width(120);
    SetTH_Height(120);
    SetDefColWidth(16);
    SetDefRowHeight(14);

    // The whole count: a 16-bit one would turn a catalogue above 32767 stars negative.
    const int n = m_pDoc->GetStarCount();
    m_starCount = m_rows = m_cols = n;
    m_lastStar = n - 1;
    SetNumberRows(m_rows, false);
    SetNumberCols(m_cols, false);

    m_rowHeadingFont.CreateFont(12, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    m_columnHeadingFont.CreateFont(10, 0, 900, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, "arial");

    m_shown.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        m_shown[i] = static_cast<char>(m_pView->IsStarShown(i));
    }

    for (int c = 0; c < m_cols; ++c) {
        GetCell(c, -1, &cell);
        cell.SetFont(&m_columnHeadingFont);
        const int star = m_lastStar - c;
        if (m_shown[star]) {
            cell.SetText(QString::fromLatin1(m_pDoc->GetStarName(star)));
            cell.SetAlignment(kCellAlignBottom);
        } else {
            cell.SetText(" ");
        }
        cell.SetBackColor(StripeColor(c));
        SetCell(c, -1, &cell);
    }
    for (int r = 0; r < m_rows; ++r) {
        GetCell(-1, r, &cell);
        if (m_shown[r]) {
            cell.SetFont(&m_rowHeadingFont);
            cell.SetText(QString::fromLatin1(m_pDoc->GetStarName(r)));
            cell.SetAlignment(kCellAlignLeft);
        }
        cell.SetBackColor(StripeColor(r));
        SetCell(-1, r, &cell);
    }

    // The body needs no pass of its own: OnGetDefaultCell gives every body cell its type and
    // stripe from the pattern above.
    if (m_pLineList) {
        for (const CStarLine& line : *m_pLineList) {
            const int a = line.m_fromStar;
            const int b = line.m_toStar;
            if (IsStar(a) && IsStar(b)) {
                CheckIfPair(m_lastStar - a, b, cell);
                CheckIfPair(m_lastStar - b, a, cell);
            }
        }
    }
    AdjustComponentSizes();
}

void CStarPairGrid::OnGetDefaultCell(int col, long row, CUGCell* cell) const {
    if (IsCheckCell(col, row)) {
        cell->SetCellType(m_checkTypeIndex);
    } else {
        cell->SetCellType(m_nullTypeIndex);
        cell->SetBackColor(StripeColor(row));
    }
    cell->SetText("");
}

void CStarPairGrid::CheckIfPair(int col, long row, CUGCell& cell) {
    GetCell(col, row, &cell);
    if (cell.GetCellType() == m_checkTypeIndex) {
        cell.SetNumber(1.0);
        SetCell(col, row, &cell);
    }
}

double CStarPairGrid::StarDistance(int a, int b) const {
    const int coordType = m_pView->m_coordType;
    return PointDistance(m_pDoc->GetStarPosition(a, coordType),
                         m_pDoc->GetStarPosition(b, coordType));
}

void CStarPairGrid::OnRClicked(int col, long row, int updn, const CRect& rect, const QPoint& point,
                               bool processed) {
    if (!updn) {
        StartEdit();
    }
}

void CStarPairGrid::AddClosestNeighborLines() {
    CUGCell cell;
    for (int i = 0; i < m_starCount; ++i) {
        if (!m_shown[i]) {
            continue;
        }
        double best = kClosestStartMin;
        int bestStar = -1;
        for (int j = 0; j < m_starCount; ++j) {
            if (j == i || !m_shown[j]) {
                continue;
            }
            const double d = StarDistance(i, j);
            if (d <= best) {
                best = d;
                bestStar = j;
            }
        }
        if (bestStar != -1) {
            CheckIfPair(m_lastStar - i, bestStar, cell);
            CheckIfPair(m_lastStar - bestStar, i, cell);
        }
    }
    RedrawAll();
}

void CStarPairGrid::ApplyToPairs(int mode, double limit) {
    CUGCell cell;
    if (mode == 1) {
        // Only the check cells can change, and a cell left as it was needs no store.
        for (int r = 0; r < m_rows; ++r) {
            if (!m_shown[r]) {
                continue;
            }
            for (int c = 0; m_lastStar - c > r; ++c) {
                if (IsCheckCell(c, r) && StarDistance(m_lastStar - c, r) <= limit) {
                    GetCell(c, r, &cell);
                    cell.SetNumber(1.0);
                    SetCell(c, r, &cell);
                }
            }
        }
    } else if (mode == 2) {
        // A check cell that was never stored already reads 0.0.
        for (const auto& [c, r] : GetStoredBodyCells()) {
            if (IsCheckCell(c, r)) {
                GetCell(c, r, &cell);
                cell.SetNumber(0.0);
                SetCell(c, r, &cell);
            }
        }
    }
    RedrawAll();
}
