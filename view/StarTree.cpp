#include "view/StarTree.h"

#include <algorithm>
#include <limits>

#include "view/VectorMath.h"

// Exactness: every bound is summed as PointDistance sums. Rounding is monotone, so the gap
// from a point to a box or to a cell face, squared and summed the same way, is never more than
// the squared distance to an entry beyond it; a region is skipped only when that bound exceeds
// the search radius, so no entry within the radius, ties included, is ever missed.

namespace {

// Ranges this small are scanned rather than split.
constexpr int kLeafSize = 12;

// Depth of a balanced tree over 2^31 entries, with room to spare.
constexpr int kStackSize = 64;

double Coord(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

double& Coord(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

double Gap(double q, double low, double high) {
    return std::max(0.0, std::max(low - q, q - high));
}

double SquaredDistance(const Vector3& p, const Vector3& q) {
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    const double dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
}

double SquaredBoxDistance(const Vector3& p, const Vector3& low, const Vector3& high) {
    const double dx = Gap(p.x, low.x, high.x);
    const double dy = Gap(p.y, low.y, high.y);
    const double dz = Gap(p.z, low.z, high.z);
    return dx * dx + dy * dy + dz * dz;
}

// The squared distance from p, inside the cell, to its nearest face: every entry outside the
// cell lies at least this far away.
double SquaredFaceDistance(const Vector3& p, const Vector3& low, const Vector3& high) {
    const double g =
        std::min({p.x - low.x, high.x - p.x, p.y - low.y, high.y - p.y, p.z - low.z, high.z - p.z});
    return g * g;
}

// A squared distance above this has a square root above the bound, whatever the rounding;
// the searches compare squares and take the exact PointDistance only of what passes.
double SquaredReach(double bound) {
    return bound * bound * (1.0 + 1e-12) + 1e-300;
}

}  // namespace

CStarTree::CStarTree(std::vector<Entry> entries) : m_entries(std::move(entries)) {
    if (m_entries.empty()) {
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    m_nodes.reserve(4 * m_entries.size() / kLeafSize + 1);
    const int count = static_cast<int>(m_entries.size());
    m_bounds = BoundingBox(0, count);
    Build(0, count, -1, {-inf, -inf, -inf}, {inf, inf, inf});
}

CStarTree::Box CStarTree::BoundingBox(int begin, int end) const {
    Box box{m_entries[begin].position, m_entries[begin].position};
    for (int i = begin + 1; i < end; ++i) {
        const Vector3& p = m_entries[i].position;
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y),
                    std::max(box.high.z, p.z)};
    }
    return box;
}

int CStarTree::Build(int begin, int end, int parent, const Vector3& cellLow,
                     const Vector3& cellHigh) {
    const int at = static_cast<int>(m_nodes.size());
    m_nodes.push_back({{}, {}, cellLow, cellHigh, begin, end, parent, 0});
    if (end - begin <= kLeafSize) {
        const Box box = BoundingBox(begin, end);
        m_nodes[at].low = box.low;
        m_nodes[at].high = box.high;
        return at;
    }

    // Split the widest side of the cell, as far as the data reaches, at the median.
    double spread[3];
    for (int a = 0; a < 3; ++a) {
        spread[a] = std::min(Coord(cellHigh, a), Coord(m_bounds.high, a)) -
                    std::max(Coord(cellLow, a), Coord(m_bounds.low, a));
    }
    const int axis = static_cast<int>(std::max_element(spread, spread + 3) - spread);
    const int mid = begin + (end - begin) / 2;
    auto first = m_entries.begin() + begin;
    auto middle = m_entries.begin() + mid;
    auto last = m_entries.begin() + end;
    if (axis == 0) {
        std::nth_element(first, middle, last, [](const Entry& a, const Entry& b) {
            return a.position.x < b.position.x;
        });
    } else if (axis == 1) {
        std::nth_element(first, middle, last, [](const Entry& a, const Entry& b) {
            return a.position.y < b.position.y;
        });
    } else {
        std::nth_element(first, middle, last, [](const Entry& a, const Entry& b) {
            return a.position.z < b.position.z;
        });
    }
    // Entries before the middle are <= its value on the axis, the others >= it.
    const double split = Coord(m_entries[mid].position, axis);
    Vector3 firstHigh = cellHigh;
    Coord(firstHigh, axis) = split;
    Vector3 secondLow = cellLow;
    Coord(secondLow, axis) = split;
    const int left = Build(begin, mid, at, cellLow, firstHigh);
    const int right = Build(mid, end, at, secondLow, cellHigh);
    Node& node = m_nodes[at];
    const Node& a = m_nodes[left];
    const Node& b = m_nodes[right];
    node.right = right;
    node.low = {std::min(a.low.x, b.low.x), std::min(a.low.y, b.low.y), std::min(a.low.z, b.low.z)};
    node.high = {std::max(a.high.x, b.high.x), std::max(a.high.y, b.high.y),
                 std::max(a.high.z, b.high.z)};
    return at;
}

void CStarTree::FindPairsWithin(double limit, std::vector<Pair>& out) const {
    const double reach = SquaredReach(limit);
    for (int leaf = 0; leaf < static_cast<int>(m_nodes.size()); ++leaf) {
        const Node& node = m_nodes[leaf];
        if (node.right != 0) {
            continue;
        }
        // Each pair is found from the entry that comes first in tree order: the rest of its
        // leaf, then the second subtree of every ancestor it lies in the first subtree of, up
        // to where its cell holds the whole search sphere.
        for (int t = node.begin; t < node.end; ++t) {
            const Entry& from = m_entries[t];
            SearchPairs(leaf, from, t, limit, reach, out);
            int child = leaf;
            while (child != 0 && !(SquaredFaceDistance(from.position, m_nodes[child].cellLow,
                                                       m_nodes[child].cellHigh) > reach)) {
                const int parent = m_nodes[child].parent;
                if (child == parent + 1) {
                    SearchPairs(m_nodes[parent].right, from, t, limit, reach, out);
                }
                child = parent;
            }
        }
    }
}

void CStarTree::SearchPairs(int root, const Entry& from, int after, double limit, double reach,
                            std::vector<Pair>& out) const {
    const Vector3& p = from.position;
    int stack[kStackSize];
    int top = 0;
    stack[top++] = root;
    while (top > 0) {
        const int at = stack[--top];
        const Node& node = m_nodes[at];
        if (SquaredBoxDistance(p, node.low, node.high) > reach) {
            continue;
        }
        if (node.right != 0) {
            stack[top++] = node.right;
            stack[top++] = at + 1;
            continue;
        }
        for (int i = std::max(node.begin, after + 1); i < node.end; ++i) {
            const Entry& e = m_entries[i];
            if (SquaredDistance(p, e.position) > reach) {
                continue;
            }
            const double d = PointDistance(p, e.position);
            if (d <= limit) {
                out.push_back({from.index, e.index, d});
            }
        }
    }
}

void CStarTree::FindAllNearest(double startMin, std::vector<Match>& nearest) const {
    for (int leaf = 0; leaf < static_cast<int>(m_nodes.size()); ++leaf) {
        const Node& node = m_nodes[leaf];
        if (node.right != 0) {
            continue;
        }
        // Search the entry's own leaf, then the other subtree of each ancestor, until the
        // cell around the entry holds the whole sphere of the best distance so far.
        for (int t = node.begin; t < node.end; ++t) {
            const Entry& self = m_entries[t];
            Match best{-1, startMin};
            double reach = SquaredReach(startMin);
            SearchNearest(leaf, self.position, self.index, best, reach);
            int child = leaf;
            while (child != 0 && !(SquaredFaceDistance(self.position, m_nodes[child].cellLow,
                                                       m_nodes[child].cellHigh) > reach)) {
                const int parent = m_nodes[child].parent;
                const int sibling = (child == parent + 1) ? m_nodes[parent].right : parent + 1;
                SearchNearest(sibling, self.position, self.index, best, reach);
                child = parent;
            }
            nearest[self.index] = best;
        }
    }
}

void CStarTree::SearchNearest(int root, const Vector3& p, int self, Match& best,
                              double& reach) const {
    // A node waiting to be searched, with the squared distance to its box.
    struct Pending {
        int node;
        double distance;
    };
    Pending stack[kStackSize];
    int top = 0;
    stack[top++] = {root, SquaredBoxDistance(p, m_nodes[root].low, m_nodes[root].high)};
    while (top > 0) {
        const Pending pending = stack[--top];
        if (pending.distance > reach) {
            continue;
        }
        const Node& node = m_nodes[pending.node];
        if (node.right == 0) {
            for (int i = node.begin; i < node.end; ++i) {
                const Entry& e = m_entries[i];
                if (e.index == self || SquaredDistance(p, e.position) > reach) {
                    continue;
                }
                const double d = PointDistance(p, e.position);
                if (d < best.distance || (d == best.distance && e.index > best.index)) {
                    best = {e.index, d};
                    reach = SquaredReach(d);
                }
            }
            continue;
        }
        // The nearer box is searched first, so the farther one is often skipped.
        const Node& a = m_nodes[pending.node + 1];
        const Node& b = m_nodes[node.right];
        const Pending first{pending.node + 1, SquaredBoxDistance(p, a.low, a.high)};
        const Pending second{node.right, SquaredBoxDistance(p, b.low, b.high)};
        if (first.distance <= second.distance) {
            stack[top++] = second;
            stack[top++] = first;
        } else {
            stack[top++] = first;
            stack[top++] = second;
        }
    }
}
