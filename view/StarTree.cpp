/*
 * Builds a k-d tree over the star entries and answers the nearest-neighbour search over it. Build
 * stores nodes depth first, so a node's first child is always the next node and only the second
 * child's position is kept in `right`. It stores a parallel Cell per node holding the region the
 * split planes give it and its parent. FindAllNearest starts at each leaf and walks up through
 * these cells, calling SearchNearest on sibling subtrees. FindPairsWithin hands its work to the
 * templated pair walk in the header.
 */
#include "view/StarTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "view/VectorMath.h"

using namespace starindex;

namespace {

// Ranges this small are scanned rather than split.
constexpr int kLeafSize = 12;

}  // namespace

CStarTree::CStarTree(std::vector<Entry> entries) : m_entries(std::move(entries)) {
    if (m_entries.empty()) {
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // Each split range holds more than 12 entries, so every leaf keeps at least 6. Nodes then
    // number at most a third of the entries, and this reserve covers them all.
    m_nodes.reserve(4 * m_entries.size() / kLeafSize + 1);
    m_cells.reserve(m_nodes.capacity());
    // The root's cell is unbounded, so no upward walk can stop because of it before reaching the
    // root.
    Build(0, static_cast<int>(m_entries.size()), -1, {-inf, -inf, -inf}, {inf, inf, inf});
}

CStarTree::Box CStarTree::BoundingBox(int begin, int end) const {
    // Needs begin < end; Build only calls it with non-empty ranges.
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
    const Box box = BoundingBox(begin, end);
    // The node is pushed before its children, which gives the depth-first layout where the first
    // child lands at at + 1.
    const int at = static_cast<int>(m_nodes.size());
    // A right of 0 marks a leaf, since no child can sit at index 0.
    m_nodes.push_back({box.low, box.high, begin, end, 0, -1});
    m_cells.push_back({cellLow, cellHigh, parent});
    if (end - begin <= kLeafSize) {
        for (int i = begin; i < end; ++i) {
            m_nodes[at].maxIndex = std::max(m_nodes[at].maxIndex, m_entries[i].index);
        }
        return at;
    }

    // Split the widest side of the entries' box at the median.
    const double spread[3] = {box.high.x - box.low.x, box.high.y - box.low.y,
                              box.high.z - box.low.z};
    // On equal spreads max_element picks the first, so x wins over y and y over z.
    const int axis = static_cast<int>(std::max_element(spread, spread + 3) - spread);
    // For 25 entries starting at 0, mid is 12: the first child gets 12 entries and becomes a leaf,
    // and the second gets 13 and splits again.
    const int mid = begin + (end - begin) / 2;
    std::nth_element(m_entries.begin() + begin, m_entries.begin() + mid, m_entries.begin() + end,
                     [axis](const Entry& a, const Entry& b) {
                         return Coord(a.position, axis) < Coord(b.position, axis);
                     });
    // Entries before the middle are <= its value on the axis, the others >= it.
    const double split = Coord(m_entries[mid].position, axis);
    Vector3 firstHigh = cellHigh;
    // Both child cells meet at the split plane. Entries equal to split may fall on either side, so
    // a cell only excludes outside entries from its strict interior.
    Coord(firstHigh, axis) = split;
    Vector3 secondLow = cellLow;
    Coord(secondLow, axis) = split;
    const int left = Build(begin, mid, at, cellLow, firstHigh);
    const int right = Build(mid, end, at, secondLow, cellHigh);
    m_nodes[at].right = right;
    // A parent's maxIndex is the larger of its children's, so SearchNearest can prune a whole
    // subtree by index.
    m_nodes[at].maxIndex = std::max(m_nodes[left].maxIndex, m_nodes[right].maxIndex);
    return at;
}

void CStarTree::FindPairsWithin(double limit, std::vector<CStarLine>& out) const {
    ForEachPairWithin(limit, [&out](int from, int to, double d) { out.emplace_back(from, to, d); });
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
            // Starting at startMin with index -1 means only entries within startMin can be
            // accepted, and an entry at exactly startMin still wins on its index.
            Match best{-1, startMin};
            double reach = SquaredReach(startMin);
            SearchNearest(leaf, self.position, self.index, best, reach);
            int child = leaf;
            while (child != 0 && !(SquaredFaceDistance(self.position, m_cells[child].low,
                                                       m_cells[child].high) > reach)) {
                const int parent = m_cells[child].parent;
                // A first child's sibling is the parent's right, and a second child's sibling is
                // the node right after the parent.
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
        // Reach shrinks as better matches turn up, so boxes pushed earlier may be dropped here.
        if (pending.distance > reach) {
            continue;
        }
        const Node& node = m_nodes[pending.node];
        // Only a strictly nearer entry could win here; this keeps many equal positions cheap.
        if (node.maxIndex <= best.index && std::sqrt(pending.distance) >= best.distance) {
            continue;
        }
        if (node.right == 0) {
            for (int i = node.begin; i < node.end; ++i) {
                const Entry& e = m_entries[i];
                // The cheap squared test against reach comes before the exact PointDistance.
                if (e.index == self || SquaredDistance(p, e.position) > reach) {
                    continue;
                }
                const double d = PointDistance(p, e.position);
                // On an equal distance the higher index wins, matching FindAllNearest's tie rule.
                if (d < best.distance || (d == best.distance && e.index > best.index)) {
                    best = {e.index, d};
                    reach = SquaredReach(d);
                }
            }
            continue;
        }
        // The nearer box is searched first, so the farther one is often skipped; between
        // equally near boxes, the one holding the higher index.
        const Node& a = m_nodes[pending.node + 1];
        const Node& b = m_nodes[node.right];
        const Pending first{pending.node + 1, SquaredBoxDistance(p, a.low, a.high)};
        const Pending second{node.right, SquaredBoxDistance(p, b.low, b.high)};
        if (first.distance < second.distance ||
            (first.distance == second.distance && a.maxIndex > b.maxIndex)) {
            // The farther node is pushed first so the nearer one is popped and searched first.
            stack[top++] = second;
            stack[top++] = first;
        } else {
            stack[top++] = first;
            stack[top++] = second;
        }
    }
}
