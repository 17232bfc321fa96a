#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "view/StarIndex.h"
#include "view/VectorMath.h"

// A k-d tree over star positions for the two line-building searches; any spread of positions
// keeps it balanced. Answers as StarIndex.h says.
class CStarTree {
public:
    using Entry = StarEntry;
    using Match = StarMatch;

    explicit CStarTree(std::vector<Entry> entries);

    // Appends every unordered pair of entries whose PointDistance is <= limit, once, in no
    // particular order, as a line from either of the two to the other.
    void FindPairsWithin(double limit, std::vector<CStarLine>& out) const;
    // The same pairs, each given once to found(from, to, distance) instead of kept.
    template <class Found>
    void ForEachPairWithin(double limit, Found found) const {
        ForEachPairWithin(limit, found, [] { return false; });
    }
    // The same, asking stop() after each entry's pairs and ending when it answers true.
    template <class Found, class Stop>
    void ForEachPairWithin(double limit, Found found, Stop stop) const;
    // How many such pairs there are; the count stops soon after it passes cap.
    std::uint64_t CountPairsWithin(double limit, std::uint64_t cap) const {
        std::uint64_t count = 0;
        ForEachPairWithin(
            limit, [&count](int, int, double) { ++count; }, [&] { return count > cap; });
        return count;
    }
    // Calls found(star index) for every entry whose PointDistance from p is <= limit.
    template <class Found>
    void ForEachWithin(const Vector3& p, double limit, Found found) const;

    // For every entry, the other entry nearest to it with a distance <= startMin, among equal
    // distances the one with the highest index, stored at nearest[entry index]; entries with
    // none get an index of -1. `nearest` must hold every entry's index.
    void FindAllNearest(double startMin, std::vector<Match>& nearest) const;

private:
    // What the downward searches read, kept small; the cells the upward walks read are apart.
    struct Node {
        Vector3 low, high;  // bounding box of the node's entries
        int begin, end;     // its entries
        int right;          // the second child; the first follows the node; 0 in a leaf
        int maxIndex;       // highest star index among its entries
    };
    struct Cell {
        Vector3 low, high;  // no entry outside the node lies strictly inside these
        int parent;         // -1 at the root
    };

    struct Box {
        Vector3 low, high;
    };

    Box BoundingBox(int begin, int end) const;
    int Build(int begin, int end, int parent, const Vector3& cellLow, const Vector3& cellHigh);
    void SearchNearest(int root, const Vector3& p, int self, Match& best, double& reach) const;
    template <class Found>
    void SearchPairs(int root, const Entry& from, int after, double limit, double reach,
                     Found& found) const;
    // The squared distance from p, inside the cell, to its nearest face: every entry outside
    // the cell lies at least this far away.
    static double SquaredFaceDistance(const Vector3& p, const Vector3& low, const Vector3& high) {
        const double g = std::min(
            {p.x - low.x, high.x - p.x, p.y - low.y, high.y - p.y, p.z - low.z, high.z - p.z});
        return g * g;
    }

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;  // depth first, the root first; leaves hold entries in order
    std::vector<Cell> m_cells;  // by node

    // Depth of a balanced tree over 2^31 entries, with room to spare.
    static constexpr int kStackSize = 64;
};

template <class Found, class Stop>
void CStarTree::ForEachPairWithin(double limit, Found found, Stop stop) const {
    const double reach = starindex::SquaredReach(limit);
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
            SearchPairs(leaf, from, t, limit, reach, found);
            int child = leaf;
            while (child != 0 && !(SquaredFaceDistance(from.position, m_cells[child].low,
                                                       m_cells[child].high) > reach)) {
                const int parent = m_cells[child].parent;
                if (child == parent + 1) {
                    SearchPairs(m_nodes[parent].right, from, t, limit, reach, found);
                }
                child = parent;
            }
            if (stop()) {
                return;
            }
        }
    }
}

template <class Found>
void CStarTree::ForEachWithin(const Vector3& p, double limit, Found found) const {
    using namespace starindex;
    if (m_nodes.empty()) {
        return;
    }
    const double reach = SquaredReach(limit);
    int stack[kStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = m_nodes[stack[--top]];
        if (SquaredBoxDistance(p, node.low, node.high) > reach) {
            continue;
        }
        // Rounding is monotone, so no entry of the box is farther than its far corner, summed
        // as PointDistance sums: a box that near is taken whole.
        const Vector3 far{std::max(std::abs(p.x - node.low.x), std::abs(p.x - node.high.x)),
                          std::max(std::abs(p.y - node.low.y), std::abs(p.y - node.high.y)),
                          std::max(std::abs(p.z - node.low.z), std::abs(p.z - node.high.z))};
        const bool whole = PointDistance(far, {0, 0, 0}) <= limit;
        if (node.right != 0 && !whole) {
            stack[top++] = node.right;
            stack[top++] = static_cast<int>(&node - m_nodes.data()) + 1;
            continue;
        }
        for (int i = node.begin; i < node.end; ++i) {
            const Entry& e = m_entries[i];
            if (whole || PointDistance(p, e.position) <= limit) {
                found(e.index);
            }
        }
    }
}

template <class Found>
void CStarTree::SearchPairs(int root, const Entry& from, int after, double limit, double reach,
                            Found& found) const {
    using namespace starindex;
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
                found(from.index, e.index, d);
            }
        }
    }
}
