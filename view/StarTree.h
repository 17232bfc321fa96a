#pragma once

#include <vector>

#include "catalogue/Vector3.h"

// A k-d tree over star positions for the two line-building searches. Every answer equals what
// comparing each pair with PointDistance would give, ties included, for finite positions.
class CStarTree {
public:
    struct Entry {
        Vector3 position;  // finite in every component
        int index;         // the star's index in the catalogue
    };
    struct Match {
        int index;
        double distance;
    };
    struct Pair {
        int first;
        int second;
        double distance;
    };

    explicit CStarTree(std::vector<Entry> entries);

    // Appends every unordered pair of entries whose PointDistance is <= limit, once, in no
    // particular order.
    void FindPairsWithin(double limit, std::vector<Pair>& out) const;

    // For every entry, the other entry nearest to it with a distance <= startMin, among equal
    // distances the one with the highest index, stored at nearest[entry index]; entries with
    // none get an index of -1. `nearest` must hold every entry's index.
    void FindAllNearest(double startMin, std::vector<Match>& nearest) const;

private:
    struct Node {
        Vector3 low, high;          // bounding box of the node's entries
        Vector3 cellLow, cellHigh;  // no entry outside the node lies strictly inside these
        int begin, end;             // its entries
        int parent;                 // -1 at the root
        int right;                  // the second child; the first follows the node; 0 in a leaf
    };

    struct Box {
        Vector3 low, high;
    };

    Box BoundingBox(int begin, int end) const;
    int Build(int begin, int end, int parent, const Vector3& cellLow, const Vector3& cellHigh);
    void SearchNearest(int root, const Vector3& p, int self, Match& best, double& reach) const;
    void SearchPairs(int root, const Entry& from, int after, double limit, double reach,
                     std::vector<Pair>& out) const;

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;  // depth first, the root first; leaves hold entries in order
    Box m_bounds;               // of all entries
};
