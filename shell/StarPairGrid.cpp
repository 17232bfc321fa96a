/*
 * Builds and edits the Line Wizard's star-pair matrix. OnSetup sizes the grid to the catalogue,
 * records which stars the view shows, labels the headings and checks the pairs of the given line
 * list. The state of each check cell lives as one bit in m_checks: OnGetDefaultCell reads the bit
 * when a cell is drawn and OnStoreNumber writes it back after an edit, so only cells the grid's
 * store still holds need GetCell/SetCell. PrepareChecks is meant to run before OnSetup so that an
 * oversized catalogue is refused early. The bulk commands search a spatial index of the shown
 * stars and then redraw.
 */
#include "shell/StarPairGrid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "catalogue/ParallaxisDoc.h"
#include "view/ParallaxisView.h"
#include "view/StarTree.h"
#include "view/VectorMath.h"

namespace {

// No closest neighbour is taken farther away than this.
constexpr double kClosestStartMin = 9999999.0;

// Shared by every grid; PrepareChecks refuses any star count whose checks would need more bytes
// than this.
std::uint64_t checkByteLimit = std::uint64_t{1} << 30;

}  // namespace

bool CStarPairGrid::PrepareChecks(int starCount) {
    // Tested before allocating, so an oversized catalogue is turned away here rather than by the
    // allocator.
    if (CPairChecks::BytesFor(starCount) > checkByteLimit) {
        return false;
    }
    // If construction throws, the assignment never happens and m_checks keeps its earlier
    // contents.
    try {
        m_checks = CPairChecks(starCount);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::uint64_t CStarPairGrid::SetCheckByteLimit(std::uint64_t limit) {
    // Returns the old value so that a test can put it back afterwards.
    return std::exchange(checkByteLimit, limit);
}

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

    // A snapshot of the view's visibility; later changes in the view do not reshape the matrix.
    m_shown.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        m_shown[i] = static_cast<char>(m_pView->IsStarShown(i));
    }
    // Reallocated only when PrepareChecks was not called for this count; an allocation of the
    // right size, with any bits already in it, is kept.
    if (m_checks.StarCount() != n) {
        m_checks = CPairChecks(n);
    }

    for (int c = 0; c < m_cols; ++c) {
        GetCell(c, -1, &cell);
        cell.SetFont(&m_columnHeadingFont);
        // Columns run backwards: with n = 5, column 0 is star 4 and column 4 is star 0.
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
            // Lines with an index outside the catalogue, or from a star to itself, are skipped;
            // min/max puts the lower star in the row.
            if (IsStar(a) && IsStar(b) && a != b) {
                CheckPair(std::min(a, b), std::max(a, b), cell);
            }
        }
    }
    AdjustComponentSizes();
}

void CStarPairGrid::OnGetDefaultCell(int col, long row, CUGCell* cell) const {
    if (IsCheckCell(col, row)) {
        cell->SetCellType(m_checkTypeIndex);
        // The size test covers the time after TakeChecks, when m_checks is empty; every cell then
        // draws unchecked.
        if (m_checks.StarCount() == m_starCount && m_checks.Test(row, m_lastStar - col)) {
            cell->SetNumber(1.0);
        }
    } else {
        cell->SetCellType(m_nullTypeIndex);
        cell->SetBackColor(StripeColor(row));
    }
    cell->SetText("");
}

bool CStarPairGrid::OnStoreNumber(int col, long row, const CUGCell& cell) {
    if (!IsCheckCell(col, row) || m_checks.StarCount() != m_starCount) {
        return false;
    }
    const double number = cell.GetNumber();
    // The bit is set only for a check-type cell holding exactly 1.0; any other number clears it.
    m_checks.Set(row, m_lastStar - col, cell.GetCellType() == m_checkTypeIndex && number == 1.0);
    // Any other number stays in the store.
    return number == 0.0 || number == 1.0;
}

void CStarPairGrid::CheckPair(int a, int b, CUGCell& cell) {
    // Example: with n = 5, the pair (1, 3) lands in row 1, column 5 - 1 - 3 = 1.
    const int col = m_lastStar - b;
    if (!IsCheckCell(col, a)) {
        return;
    }
    // The store's copy of the cell would hide the bit, so its number is set through the grid
    // instead.
    if (HoldsBodyCell(col, a)) {
        CheckIfPair(col, a, cell);
    } else {
        m_checks.Set(a, b, true);
    }
}

std::vector<StarEntry> CStarPairGrid::IndexEntries() const {
    // A star with a coordinate that is not finite is within no limit of another.
    const int coordType = m_pView->m_coordType;
    std::vector<StarEntry> entries;
    for (int i = 0; i < m_starCount; ++i) {
        const Vector3& p = m_pDoc->GetStarPosition(i, coordType);
        // Hidden stars and non-finite positions stay out of the index, so no search can return
        // them.
        if (m_shown[i] && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
            entries.push_back({p, i});
        }
    }
    return entries;
}

void CStarPairGrid::CheckIfPair(int col, long row, CUGCell& cell) {
    GetCell(col, row, &cell);
    // Only cells of the check type are changed; a cell of any other type is left as it was.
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
    // Editing starts only when updn is zero.
    if (!updn) {
        StartEdit();
    }
}

void CStarPairGrid::AddClosestNeighborLines() {
    CUGCell cell;
    // An index of -1 marks a star for which no neighbour was found, such as a hidden one; those
    // are skipped below.
    std::vector<StarMatch> nearest(m_starCount, StarMatch{-1, 0.0});
    CStarTree(IndexEntries()).FindAllNearest(kClosestStartMin, nearest);
    for (int i = 0; i < m_starCount; ++i) {
        const int k = nearest[i].index;
        if (k != -1) {
            // When two stars are each other's nearest, the pair is reached twice; checking it
            // again changes nothing.
            CheckPair(std::min(i, k), std::max(i, k), cell);
        }
    }
    RedrawAll();
}

void CStarPairGrid::ApplyToPairs(int mode, double limit) {
    CUGCell cell;
    // A cell the store holds more of than its number goes through the store; the bits of the
    // others are set straight.
    const std::vector<std::pair<int, long>> stored = GetStoredBodyCells();
    if (mode == 1) {
        // Star by star, so that each search fills one row of bits.
        const std::vector<StarEntry> entries = IndexEntries();
        const CStarTree tree(entries);
        for (const StarEntry& from : entries) {
            const int a = from.index;
            tree.ForEachWithin(from.position, limit, [this, a](int b) {
                // b > a visits each unordered pair once and drops the star itself, which is always
                // within the limit of itself.
                if (b > a) {
                    m_checks.Set(a, b, true);
                }
            });
        }
        // Cells the store holds get 1.0 through SetCell by the same distance rule, because the
        // value they show comes from the store rather than from the bits.
        for (const auto& [c, r] : stored) {
            if (IsCheckCell(c, r) && StarDistance(m_lastStar - c, r) <= limit) {
                GetCell(c, r, &cell);
                cell.SetNumber(1.0);
                SetCell(c, r, &cell);
            }
        }
    } else if (mode == 2) {
        // All bits are cleared at once; the stored cells are then zeroed through the grid so that
        // none keeps showing a check.
        m_checks.ClearAll();
        for (const auto& [c, r] : stored) {
            if (IsCheckCell(c, r)) {
                GetCell(c, r, &cell);
                cell.SetNumber(0.0);
                SetCell(c, r, &cell);
            }
        }
    }
    // Any other mode changes nothing but still redraws.
    RedrawAll();
}
