#pragma once

#include <vector>

#include "view/StarIndex.h"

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
    void SearchPairs(int root, const Entry& from, int after, double limit, double reach,
                     std::vector<CStarLine>& out) const;

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;  // depth first, the root first; leaves hold entries in order
    std::vector<Cell> m_cells;  // by node
};
