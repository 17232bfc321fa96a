#include "view/StarTree.h"

#include <algorithm>

#include "view/VectorMath.h"

namespace {

// Ranges this small are scanned rather than split.
constexpr int kLeafSize = 8;

double Coord(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A subtree is skipped only when its gap exceeds this bound. PointDistance is never below the
// rounded gap along one axis, so the bound is exact; the small allowance covers squares that
// fall into the subnormal range.
double Reach(double distance) {
    return distance + distance * 1e-12 + 1e-150;
}

}  // namespace

CStarTree::CStarTree(std::vector<Entry> entries)
    : m_entries(std::move(entries)), m_axis(m_entries.size(), 0) {
    Build(0, static_cast<int>(m_entries.size()));
}

void CStarTree::Build(int lo, int hi) {
    if (hi - lo <= kLeafSize) {
        return;
    }
    Vector3 low = m_entries[lo].position;
    Vector3 high = low;
    for (int i = lo + 1; i < hi; ++i) {
        const Vector3& p = m_entries[i].position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const double spread[3] = {high.x - low.x, high.y - low.y, high.z - low.z};
    const int axis = static_cast<int>(std::max_element(spread, spread + 3) - spread);

    const int mid = lo + (hi - lo) / 2;
    std::nth_element(m_entries.begin() + lo, m_entries.begin() + mid, m_entries.begin() + hi,
                     [axis](const Entry& a, const Entry& b) {
                         return Coord(a.position, axis) < Coord(b.position, axis);
                     });
    m_axis[mid] = static_cast<std::uint8_t>(axis);
    Build(lo, mid);
    Build(mid + 1, hi);
}

void CStarTree::FindWithin(const Vector3& p, double limit, int below,
                           std::vector<Match>& out) const {
    Within(0, static_cast<int>(m_entries.size()), p, limit, Reach(limit), below, out);
}

void CStarTree::Within(int lo, int hi, const Vector3& p, double limit, double reach, int below,
                       std::vector<Match>& out) const {
    auto test = [&](const Entry& e) {
        if (e.index < below) {
            const double d = PointDistance(p, e.position);
            if (d <= limit) {
                out.push_back({e.index, d});
            }
        }
    };
    if (hi - lo <= kLeafSize) {
        for (int i = lo; i < hi; ++i) {
            test(m_entries[i]);
        }
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    const int axis = m_axis[mid];
    const double split = Coord(m_entries[mid].position, axis);
    const double q = Coord(p, axis);
    test(m_entries[mid]);
    // Entries before the middle are <= split on its axis, entries after it >= split.
    if (!(q - split > reach)) {
        Within(lo, mid, p, limit, reach, below, out);
    }
    if (!(split - q > reach)) {
        Within(mid + 1, hi, p, limit, reach, below, out);
    }
}

CStarTree::Match CStarTree::FindNearest(const Vector3& p, int self, double startMin) const {
    Match best{-1, startMin};
    Nearest(0, static_cast<int>(m_entries.size()), p, self, best);
    return best;
}

void CStarTree::Nearest(int lo, int hi, const Vector3& p, int self, Match& best) const {
    auto test = [&](const Entry& e) {
        if (e.index == self) {
            return;
        }
        const double d = PointDistance(p, e.position);
        if (d < best.distance || (d == best.distance && e.index > best.index)) {
            best = {e.index, d};
        }
    };
    if (hi - lo <= kLeafSize) {
        for (int i = lo; i < hi; ++i) {
            test(m_entries[i]);
        }
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    const int axis = m_axis[mid];
    const double gap = Coord(p, axis) - Coord(m_entries[mid].position, axis);
    test(m_entries[mid]);
    // Nearer side first; the farther side only while it can still hold a distance <= best.
    if (gap <= 0.0) {
        Nearest(lo, mid, p, self, best);
        if (!(-gap > Reach(best.distance))) {
            Nearest(mid + 1, hi, p, self, best);
        }
    } else {
        Nearest(mid + 1, hi, p, self, best);
        if (!(gap > Reach(best.distance))) {
            Nearest(lo, mid, p, self, best);
        }
    }
}
