#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include <QString>

#include "catalogue/ParallaxisDoc.h"
#include "platform/Report.h"
#include "view/LineSetLimit.h"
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

std::uint64_t heldLineLimit = kMaxHeldLines;

// How many limit lines the view's limit makes among the shown stars, counted no further than
// just past cap.
std::uint64_t CountLimitLines(const CParallaxisView& view, std::uint64_t cap) {
    const double limit = view.m_lineLimit;
    if (!view.m_pDoc || !(limit >= 0.0)) {
        return 0;
    }
    const CParallaxisDoc& doc = *view.m_pDoc;
    const int n = doc.GetStarCount();
    const std::vector<char> shown = ShownStars(view, n);
    std::uint64_t count = 0;
    if (std::isinf(limit)) {
        for (int j = 1; j < n && count <= cap; ++j) {
            if (!shown[j]) {
                continue;
            }
            const Vector3& p = doc.GetStarPosition(j, view.m_coordType);
            for (int k = 0; k < j; ++k) {
                count +=
                    shown[k] && PointDistance(p, doc.GetStarPosition(k, view.m_coordType)) <= limit;
            }
        }
        return count;
    }
    SearchIndex(FiniteEntries(doc, shown, view.m_coordType),
                [&](const auto& index) { count = index.CountPairsWithin(limit, cap); });
    return count;
}

std::uint64_t ShownStarCount(const CParallaxisView& view) {
    if (!view.m_pDoc) {
        return 0;
    }
    const std::vector<char> shown = ShownStars(view, view.m_pDoc->GetStarCount());
    return static_cast<std::uint64_t>(std::count(shown.begin(), shown.end(), 1));
}

void ReportLinesNotHeld(double limit, const char* outcome) {
    px::ReportMessage(
        QStringLiteral("The lines within a limit of %1 are more than can be held; %2.")
            .arg(QString::number(limit), QString::fromLatin1(outcome)));
}

}  // namespace

std::uint64_t HeldLineLimit() {
    return heldLineLimit;
}

std::uint64_t SetHeldLineLimit(std::uint64_t limit) {
    return std::exchange(heldLineLimit, limit);
}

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

CParallaxisView::LinesHeld CParallaxisView::RebuildHeldLines() {
    // Counted before anything is built, so that lines too many to hold are refused at once.
    // A small list cannot reach the cap, so its lines are not counted.
    const std::uint64_t cap = HeldLineLimit();
    const std::uint64_t shown = ShownStarCount(*this);
    const std::uint64_t closest = m_showLineClosest ? shown : 0;  // at most one a star
    if (closest > cap) {
        return LinesHeld::Refused;
    }
    const bool count = m_showLineLimit && shown * (shown - (shown > 0)) / 2 > cap - closest;
    const std::uint64_t limitLines = count ? CountLimitLines(*this, cap - closest) : 0;
    if (limitLines > cap - closest) {
        return LinesHeld::Refused;
    }
    // The limit lines are ordered in room after them (BuildLimitLines).
    const std::uint64_t room = closest + 2 * limitLines;
    if (m_lineSet.capacity() < room) {
        try {
            std::vector<CStarLine> lines;
            lines.reserve(room);
            m_lineSet.swap(lines);
        } catch (const std::bad_alloc&) {
            return LinesHeld::Refused;
        }
    }
    try {
        ClearStarLines();
        if (m_showLineClosest) {
            BuildClosestNeighborLines();
        }
        if (m_showLineLimit) {
            BuildLimitLines();
        }
    } catch (const std::bad_alloc&) {
        ClearStarLines();
        return LinesHeld::Lost;
    }
    return LinesHeld::Built;
}

void CParallaxisView::RebuildStarLines() {
    // After a new star list the lines held belong to other stars: none are kept.
    if (RebuildHeldLines() != LinesHeld::Built) {
        ClearStarLines();
        ReportLinesNotHeld(m_lineLimit, "the stars are shown without lines");
    }
}

bool CParallaxisView::TryRebuildStarLines() {
    switch (RebuildHeldLines()) {
        case LinesHeld::Built:
            return true;
        case LinesHeld::Refused:
            ReportLinesNotHeld(m_lineLimit, "the lines stay as they were");
            return false;
        case LinesHeld::Lost:
            ReportLinesNotHeld(m_lineLimit, "the stars are shown without lines");
            return false;
    }
    return false;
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
