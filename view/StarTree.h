#pragma once

#include <cstdint>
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

    explicit CStarTree(std::vector<Entry> entries);

    // Appends every entry with an index below `below` whose PointDistance from p is <= limit
    // (limit >= 0 and finite), in no particular order.
    void FindWithin(const Vector3& p, double limit, int below, std::vector<Match>& out) const;

    // The entry other than star `self` nearest to p with a distance <= startMin; among equal
    // distances the highest index. Returns an index of -1 when there is none.
    Match FindNearest(const Vector3& p, int self, double startMin) const;

private:
    void Build(int lo, int hi);
    void Within(int lo, int hi, const Vector3& p, double limit, double reach, int below,
                std::vector<Match>& out) const;
    void Nearest(int lo, int hi, const Vector3& p, int self, Match& best) const;

    std::vector<Entry> m_entries;      // in tree order: each range's middle entry is its node
    std::vector<std::uint8_t> m_axis;  // split axis of the node at each middle position
};
