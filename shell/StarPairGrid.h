#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "catalogue/StarLine.h"
#include "shell/CheckCellType.h"
#include "shell/GridCtrl.h"
#include "shell/InertCellType.h"
#include "view/PairChecks.h"
#include "view/StarIndex.h"

class CParallaxisDoc;
class CParallaxisView;

// The star-by-star matrix of the Line Wizard. Row r stands for star r, column c for star
// n - 1 - c; each pair of two shown stars a < b owns one check cell, in row a, column
// n - 1 - b. A checked cell holds the number 1.0; the check cells keep it as one bit each.
class CStarPairGrid : public CUGCtrl {
public:
    CStarPairGrid() = default;

    void OnSetup() override;
    void OnGetDefaultCell(int col, long row, CUGCell* cell) const override;
    bool OnStoreNumber(int col, long row, const CUGCell& cell) override;
    void OnRClicked(int col, long row, int updn, const CRect& rect, const QPoint& point,
                    bool processed) override;
    bool OnCellTypeNotify(long id, int col, long row, long msg, long param) override {
        return false;
    }
    COLORREF OnGetDefBackColor(int section) override { return 0xFFFFFF; }

    void AddClosestNeighborLines();
    void AddLinesWithinLimit(double limit) { ApplyToPairs(1, limit); }
    void ClearAllLines() { ApplyToPairs(2, 0.0); }
    // mode 1: check every pair at most `limit` apart; mode 2: uncheck every pair.
    void ApplyToPairs(int mode, double limit);

    // Makes the room for the checks of `starCount` stars before set-up; false when it cannot
    // be had (above the limit or out of memory).
    bool PrepareChecks(int starCount);
    // The most bytes the checks may take (1 GB, some 131 000 stars). Tests lower it to reach
    // it with a small list; returns the previous limit.
    static std::uint64_t SetCheckByteLimit(std::uint64_t limit);

    // The checked pairs: those of the check cells that hold 1.0.
    const CPairChecks& Checks() const { return m_checks; }
    // Hands the checks over after the dialog ended; every cell then reads unchecked.
    CPairChecks TakeChecks() { return std::exchange(m_checks, CPairChecks()); }

    // The background of heading and inert cells by their index.
    static COLORREF StripeColor(long index) { return index % 2 == 0 ? 0xB9B900 : 0xC0C0C0; }

    CParallaxisView* m_pView = nullptr;
    CParallaxisDoc* m_pDoc = nullptr;
    CFont m_rowHeadingFont;
    CFont m_columnHeadingFont;
    CCheckCellType m_checkType;
    int m_checkTypeIndex = -1;
    CInertCellType m_nullType;
    int m_nullTypeIndex = -1;
    const std::vector<CStarLine>* m_pLineList = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    int m_starCount = 0;
    int m_lastStar = -1;

private:
    // The check-cell rule: both stars shown and the row's star below the column's.
    bool IsCheckCell(int col, long row) const {
        const int columnStar = m_lastStar - col;
        return row < columnStar && m_shown[columnStar] && m_shown[row];
    }
    bool IsStar(long index) const { return index >= 0 && index < m_starCount; }
    // Sets the number of the cell to 1.0 when it is a check cell.
    void CheckIfPair(int col, long row, CUGCell& cell);
    // The same for the pair's check cell, a < b, straight in the bits unless the store holds
    // more of the cell.
    void CheckPair(int a, int b, CUGCell& cell);
    double StarDistance(int a, int b) const;
    // The shown stars with finite positions in the view's coordinate type, for the index.
    std::vector<StarEntry> IndexEntries() const;

    // Which stars were shown at set-up; the matrix keeps that pattern.
    std::vector<char> m_shown;
    CPairChecks m_checks;
};
