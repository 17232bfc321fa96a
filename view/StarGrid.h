#pragma once

#include <cstdint>
#include <vector>

#include "view/StarIndex.h"

// A uniform grid over star positions for the two line-building searches, for catalogues whose
// stars spread evenly enough that few share a cell (IsBalanced); the k-d tree takes the rest.
// Answers as StarIndex.h says.
class CStarGrid {
public:
    explicit CStarGrid(std::vector<StarEntry> entries);

    bool IsBalanced() const { return m_balanced; }
    // Hands the entries on, in no particular order, when the grid is not to be used.
    std::vector<StarEntry> TakeEntries() { return std::move(m_entries); }

    // Appends every unordered pair of entries whose PointDistance is <= limit, once, in no
    // particular order, as a line from either of the two to the other.
    void FindPairsWithin(double limit, std::vector<CStarLine>& out) const;
    // How many such pairs there are; the count stops soon after it passes cap, so that a limit
    // taking most of a large catalogue's pairs is told apart quickly.
    std::uint64_t CountPairsWithin(double limit, std::uint64_t cap) const;

    // For every entry, the other entry nearest to it with a distance <= startMin, among equal
    // distances the one with the highest index, stored at nearest[entry index]; entries with
    // none get an index of -1. `nearest` must hold every entry's index.
    void FindAllNearest(double startMin, std::vector<StarMatch>& nearest) const;

private:
    struct CellPos {
        int c[3];
    };

    // found(from, to, distance) for every pair; stop() is asked after each entry's pairs.
    template <class Found, class Stop>
    void ForEachPairWithin(double limit, Found found, Stop stop) const;
    int SlabOf(int axis, double value) const;
    int CellId(const CellPos& pos) const {
        return (pos.c[2] * m_dims[1] + pos.c[1]) * m_dims[0] + pos.c[0];
    }
    // A run of cells along x in one row: slabs x0 to x1 at rows y and z.
    struct Run {
        int x0, x1, y, z;
    };

    int FirstEntry(const Run& run) const;
    int EndEntry(const Run& run) const;
    double SquaredRunDistance(const Vector3& p, const Run& run) const;
    double SquaredDistanceBeyond(const Vector3& p, const CellPos& centre, int r) const;
    bool CoversGrid(const CellPos& centre, int r) const;
    template <class Visit>
    void ForEachShellRun(const CellPos& centre, int r, Visit visit) const;

    std::vector<StarEntry> m_entries;  // in cell order
    std::vector<int> m_cellStart;      // first entry of each cell, and the entry count last
    int m_dims[3] = {1, 1, 1};
    double m_low[3] = {};
    double m_scale[3] = {};  // slabs per unit along each axis
    // Per axis and slab: the least and greatest coordinate of its entries; and of all entries
    // in that slab or beyond it (upward for the least, downward for the greatest).
    std::vector<double> m_slabLow[3], m_slabHigh[3];
    std::vector<double> m_lowFrom[3], m_highTo[3];
    bool m_balanced = false;
};
