#include <algorithm>
#include <cmath>

#include "catalogue/ParallaxisDoc.h"
#include "view/ParallaxisView.h"
#include "view/StarGrid.h"
#include "view/StarTree.h"
#include "view/VectorMath.h"

namespace {

// A closest-neighbour line reaches no farther than this starting minimum.
constexpr double kClosestStartMin = 9999999.0;

bool IsFinite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A star with a non-finite coordinate is never within a finite distance of another (its
// distances are infinite or NaN), so the indexes leave it out without changing any answer.
std::vector<StarEntry> FiniteEntries(const CParallaxisDoc& doc, const std::vector<char>& shown,
                                     int coordType) {
    std::vector<StarEntry> entries;
    entries.reserve(shown.size());
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const Vector3& p = doc.GetStarPosition(i, coordType);
        if (shown[i] && IsFinite(p)) {
            entries.push_back({p, i});
        }
    }
    return entries;
}

std::vector<char> ShownStars(const CParallaxisView& view, int count) {
    std::vector<char> shown(count);
    for (int i = 0; i < count; ++i) {
        shown[i] = static_cast<char>(view.IsStarShown(i));
    }
    return shown;
}

// Runs a search on the grid when the stars spread evenly enough for it, else on the k-d tree.
template <class Search>
void SearchIndex(std::vector<StarEntry> entries, Search search) {
    CStarGrid grid(std::move(entries));
    if (grid.IsBalanced()) {
        search(grid);
    } else {
        search(CStarTree(grid.TakeEntries()));
    }
}

}  // namespace

int CParallaxisView::IsStarShown(int index) const {
    int starClass = m_pDoc->GetStarClass(index);
    if (starClass < 0 || starClass >= kClassCount) {
        starClass = kUnknownClass;
    }
    if (!m_showClass[starClass]) {
        return 0;
    }
    if (m_distanceFilter && m_pDoc->GetStarDistance(index) > m_distanceFilterLimit) {
        return 0;
    }
    return 1;
}

void CParallaxisView::RebuildStarLines() {
    ClearStarLines();
    if (m_showLineClosest) {
        BuildClosestNeighborLines();
    }
    if (m_showLineLimit) {
        BuildLimitLines();
    }
}

void CParallaxisView::ClearStarLines() {
    m_lineSet.clear();
}

void CParallaxisView::BuildLimitLines() {
    if (!m_pDoc) {
        return;
    }
    const double limit = m_lineLimit;
    // Distances are never negative; a NaN limit admits nothing.
    if (!(limit >= 0.0)) {
        return;
    }
    const int n = m_pDoc->GetStarCount();
    const std::vector<char> shown = ShownStars(*this, n);

    if (std::isinf(limit)) {
        // Every pair with a distance at all qualifies, so there is nothing to prune.
        for (int j = 1; j < n; ++j) {
            if (!shown[j]) {
                continue;
            }
            const Vector3& p = m_pDoc->GetStarPosition(j, m_coordType);
            for (int k = 0; k < j; ++k) {
                if (!shown[k]) {
                    continue;
                }
                const double d = PointDistance(p, m_pDoc->GetStarPosition(k, m_coordType));
                if (d <= limit) {
                    m_lineSet.emplace_back(j, k, d);
                }
            }
        }
        return;
    }

    // The pairs are appended as found, then ordered through the room after them: each line
    // turned to run from its higher index j to its lower k, counted into place by j, and
    // sorted by k within each j. The set keeps that room for the next rebuild.
    const std::size_t base = m_lineSet.size();
    SearchIndex(FiniteEntries(*m_pDoc, shown, m_coordType),
                [&](const auto& index) { index.FindPairsWithin(limit, m_lineSet); });
    const std::size_t count = m_lineSet.size() - base;
    std::vector<int> next(n + 1, 0);
    for (std::size_t i = base; i < base + count; ++i) {
        const CStarLine& line = m_lineSet[i];
        ++next[std::max(line.m_fromStar, line.m_toStar) + 1];
    }
    for (int j = 0; j < n; ++j) {
        next[j + 1] += next[j];
    }
    const std::vector<int> startOf = next;
    m_lineSet.resize(base + 2 * count);
    for (std::size_t i = base; i < base + count; ++i) {
        const CStarLine& line = m_lineSet[i];
        const int j = std::max(line.m_fromStar, line.m_toStar);
        m_lineSet[base + count + next[j]++] =
            CStarLine(j, std::min(line.m_fromStar, line.m_toStar), line.m_length);
    }
    m_lineSet.erase(m_lineSet.begin() + base, m_lineSet.begin() + base + count);
    for (int j = 0; j < n; ++j) {
        std::sort(m_lineSet.begin() + base + startOf[j], m_lineSet.begin() + base + startOf[j + 1],
                  [](const CStarLine& a, const CStarLine& b) { return a.m_toStar < b.m_toStar; });
    }
}

void CParallaxisView::BuildClosestNeighborLines() {
    if (!m_pDoc) {
        return;
    }
    const int n = m_pDoc->GetStarCount();
    const std::vector<char> shown = ShownStars(*this, n);

    std::vector<StarMatch> nearest(n, StarMatch{-1, 0.0});
    SearchIndex(FiniteEntries(*m_pDoc, shown, m_coordType),
                [&](const auto& index) { index.FindAllNearest(kClosestStartMin, nearest); });
    for (int p = 0; p < n; ++p) {
        if (nearest[p].index != -1) {
            m_lineSet.emplace_back(p, nearest[p].index, nearest[p].distance);
        }
    }
}
