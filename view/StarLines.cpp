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

    const CStarTree tree(FiniteEntries(*m_pDoc, shown, m_coordType));
    std::vector<CStarTree::Match> found;
    for (int j = 1; j < n; ++j) {
        const Vector3& p = m_pDoc->GetStarPosition(j, m_coordType);
        if (!shown[j] || !IsFinite(p)) {
            continue;
        }
        found.clear();
        tree.FindWithin(p, limit, j, found);
        std::sort(
            found.begin(), found.end(),
            [](const CStarTree::Match& a, const CStarTree::Match& b) { return a.index < b.index; });
        for (const CStarTree::Match& m : found) {
            m_lineSet.emplace_back(j, m.index, m.distance);
        }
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
    for (int p = 0; p < n; ++p) {
        const Vector3& position = m_pDoc->GetStarPosition(p, m_coordType);
        if (!shown[p] || !IsFinite(position)) {
            continue;
        }
        const CStarTree::Match best = tree.FindNearest(position, p, kClosestStartMin);
        if (best.index != -1) {
            m_lineSet.emplace_back(p, best.index, best.distance);
        }
    }
}
