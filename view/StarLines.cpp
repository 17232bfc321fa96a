#include <algorithm>
#include <cmath>
#include <limits>

#include "catalogue/ParallaxisDoc.h"
#include "view/ParallaxisView.h"
#include "view/StarTree.h"
#include "view/VectorMath.h"

namespace {

// Closest-neighbour lines are drawn only to stars nearer than this.
constexpr double kClosestStartMin = 9999999.0;

bool IsFinite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A star with a non-finite coordinate is never within a finite distance of another (its
// distances are infinite or NaN), so the tree leaves it out without changing any answer.
std::vector<CStarTree::Entry> FiniteEntries(const CParallaxisDoc& doc,
                                            const std::vector<char>& shown, int coordType) {
    std::vector<CStarTree::Entry> entries;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const Vector3& p = doc.GetStarPosition(i, coordType);
        if (shown[i] && IsFinite(p)) {
            entries.push_back({p, i});
        }
    }
    return entries;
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
    std::vector<char> shown(n);
    for (int i = 0; i < n; ++i) {
        shown[i] = static_cast<char>(IsStarShown(i));
    }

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

    // Each pair is found once; its line runs from the higher index to the lower, and the
    // lines are then put in order of that higher index, then the lower.
    const CStarTree tree(FiniteEntries(*m_pDoc, shown, m_coordType));
    std::vector<CStarTree::Pair> pairs;
    tree.FindPairsWithin(limit, pairs);
    std::vector<CStarLine> found;
    found.reserve(pairs.size());
    std::vector<int> firstOf(n + 1, 0);
    for (const CStarTree::Pair& pair : pairs) {
        const int j = std::max(pair.first, pair.second);
        found.emplace_back(j, std::min(pair.first, pair.second), pair.distance);
        ++firstOf[j + 1];
    }
    for (int j = 0; j < n; ++j) {
        firstOf[j + 1] += firstOf[j];
    }
    const std::size_t base = m_lineSet.size();
    m_lineSet.resize(base + found.size());
    std::vector<int> next(firstOf.begin(), firstOf.end() - 1);
    for (const CStarLine& line : found) {
        m_lineSet[base + next[line.m_fromStar]++] = line;
    }
    for (int j = 0; j < n; ++j) {
        std::sort(m_lineSet.begin() + base + firstOf[j], m_lineSet.begin() + base + firstOf[j + 1],
                  [](const CStarLine& a, const CStarLine& b) { return a.m_toStar < b.m_toStar; });
    }
}

void CParallaxisView::BuildClosestNeighborLines() {
    if (!m_pDoc) {
        return;
    }
    const int n = m_pDoc->GetStarCount();
    std::vector<char> shown(n);
    for (int i = 0; i < n; ++i) {
        shown[i] = static_cast<char>(IsStarShown(i));
    }

    const CStarTree tree(FiniteEntries(*m_pDoc, shown, m_coordType));
    std::vector<CStarTree::Match> nearest(n, CStarTree::Match{-1, 0.0});
    tree.FindAllNearest(kClosestStartMin, nearest);
    for (int p = 0; p < n; ++p) {
        if (nearest[p].index != -1) {
            m_lineSet.emplace_back(p, nearest[p].index, nearest[p].distance);
        }
    }
}
