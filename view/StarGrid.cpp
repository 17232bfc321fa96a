#include "view/StarGrid.h"

#include <cmath>
#include <limits>

#include "view/VectorMath.h"

using namespace starindex;

namespace {

// Cells are sized for about this many stars each.
constexpr double kOccupancy = 2.0;

// The grid is used only while a star shares its cell with at most about this many stars on
// average: the sum of the squared cell counts over the star count.
constexpr double kBalance = 12.0;

constexpr long long kMaxSlabs = 1 << 20;

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

CStarGrid::CStarGrid(std::vector<StarEntry> entries) : m_entries(std::move(entries)) {
    const int count = static_cast<int>(m_entries.size());
    if (count == 0) {
        m_cellStart = {0, 0};
        m_balanced = true;
        return;
    }

    Vector3 low = m_entries[0].position;
    Vector3 high = low;
    for (const StarEntry& e : m_entries) {
        const Vector3& p = e.position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    double extent[3];
    int spread = 0;
    double logVolume = 0.0;
    for (int a = 0; a < 3; ++a) {
        extent[a] = Coord(high, a) - Coord(low, a);
        m_low[a] = Coord(low, a);
        if (!std::isfinite(extent[a])) {
            return;  // spans more than a double holds: the tree takes it
        }
        if (extent[a] > 0.0) {
            ++spread;
            logVolume += std::log(extent[a]);
        }
    }

    // Cubic cells sized for the occupancy over the axes the stars spread along, as many as
    // a few per star at most.
    const long long maxCells = 4LL * count + 64;
    double cell = spread > 0 ? std::exp((logVolume - std::log(count / kOccupancy)) / spread) : 1.0;
    if (!(cell >= std::numeric_limits<double>::min())) {
        return;  // a subnormal cell would not grow by the steps below: the tree takes it
    }
    long long cells = 0;
    for (;;) {
        cells = 1;
        for (int a = 0; a < 3; ++a) {
            const double slabs = extent[a] > 0.0 ? std::ceil(extent[a] / cell) : 1.0;
            m_dims[a] = static_cast<int>(std::clamp(slabs, 1.0, static_cast<double>(kMaxSlabs)));
            cells *= m_dims[a];
        }
        if (cells <= maxCells) {
            break;
        }
        cell *= 1.25;
    }
    for (int a = 0; a < 3; ++a) {
        m_scale[a] = extent[a] > 0.0 ? m_dims[a] / extent[a] : 0.0;
        if (!std::isfinite(m_scale[a])) {
            return;  // spans too little to divide by (subnormal): the tree takes it
        }
    }

    // Counting sort into cell order: counts, then running ends, then each entry placed
    // before the end of its cell, which leaves every cell's start behind.
    std::vector<int> cellOf(count);
    m_cellStart.assign(cells + 1, 0);
    for (int i = 0; i < count; ++i) {
        const Vector3& p = m_entries[i].position;
        const CellPos pos{{SlabOf(0, p.x), SlabOf(1, p.y), SlabOf(2, p.z)}};
        cellOf[i] = CellId(pos);
        ++m_cellStart[cellOf[i]];
    }
    double shared = 0.0;
    for (long long c = 0; c < cells; ++c) {
        shared += static_cast<double>(m_cellStart[c]) * m_cellStart[c];
    }
    m_balanced = shared <= kBalance * count;
    if (!m_balanced) {
        return;
    }
    for (long long c = 1; c <= cells; ++c) {
        m_cellStart[c] += m_cellStart[c - 1];
    }
    std::vector<StarEntry> sorted(count);
    for (int i = count - 1; i >= 0; --i) {
        sorted[--m_cellStart[cellOf[i]]] = m_entries[i];
    }
    m_entries = std::move(sorted);

    for (int a = 0; a < 3; ++a) {
        m_slabLow[a].assign(m_dims[a], kInf);
        m_slabHigh[a].assign(m_dims[a], -kInf);
    }
    for (const StarEntry& e : m_entries) {
        for (int a = 0; a < 3; ++a) {
            const double v = Coord(e.position, a);
            const int s = SlabOf(a, v);
            m_slabLow[a][s] = std::min(m_slabLow[a][s], v);
            m_slabHigh[a][s] = std::max(m_slabHigh[a][s], v);
        }
    }
    for (int a = 0; a < 3; ++a) {
        const int d = m_dims[a];
        m_lowFrom[a].assign(d + 1, kInf);
        m_highTo[a].assign(d, -kInf);
        for (int s = d - 1; s >= 0; --s) {
            m_lowFrom[a][s] = std::min(m_slabLow[a][s], m_lowFrom[a][s + 1]);
        }
        for (int s = 0; s < d; ++s) {
            m_highTo[a][s] = std::max(m_slabHigh[a][s], s > 0 ? m_highTo[a][s - 1] : -kInf);
        }
    }
}

// Monotone in the value, so a higher slab never holds a smaller coordinate.
int CStarGrid::SlabOf(int axis, double value) const {
    const double slab = std::floor((value - m_low[axis]) * m_scale[axis]);
    return static_cast<int>(std::clamp(slab, 0.0, static_cast<double>(m_dims[axis] - 1)));
}

int CStarGrid::FirstEntry(const Run& run) const {
    return m_cellStart[CellId(CellPos{{run.x0, run.y, run.z}})];
}

int CStarGrid::EndEntry(const Run& run) const {
    return m_cellStart[CellId(CellPos{{run.x1, run.y, run.z}}) + 1];
}

// A run's entries lie inside the box of its slabs.
double CStarGrid::SquaredRunDistance(const Vector3& p, const Run& run) const {
    const double dx = Gap(p.x, m_lowFrom[0][run.x0], m_highTo[0][run.x1]);
    const double dy = Gap(p.y, m_slabLow[1][run.y], m_slabHigh[1][run.y]);
    const double dz = Gap(p.z, m_slabLow[2][run.z], m_slabHigh[2][run.z]);
    return dx * dx + dy * dy + dz * dz;
}

// Every entry outside the block of cells within r of the centre lies in a slab beyond the
// block on some axis, so at least this far from p (a point of the centre cell).
double CStarGrid::SquaredDistanceBeyond(const Vector3& p, const CellPos& centre, int r) const {
    double g = kInf;
    for (int a = 0; a < 3; ++a) {
        const int above = centre.c[a] + r + 1;
        const int below = centre.c[a] - r - 1;
        if (above < m_dims[a]) {
            g = std::min(g, m_lowFrom[a][above] - Coord(p, a));
        }
        if (below >= 0) {
            g = std::min(g, Coord(p, a) - m_highTo[a][below]);
        }
    }
    return g * g;
}

bool CStarGrid::CoversGrid(const CellPos& centre, int r) const {
    for (int a = 0; a < 3; ++a) {
        if (centre.c[a] - r > 0 || centre.c[a] + r < m_dims[a] - 1) {
            return false;
        }
    }
    return true;
}

// Visits, as runs along x, every cell at exactly Chebyshev distance r from the centre that
// lies inside the grid.
template <class Visit>
void CStarGrid::ForEachShellRun(const CellPos& centre, int r, Visit visit) const {
    const int cx = centre.c[0];
    const int x0 = std::max(0, cx - r);
    const int x1 = std::min(m_dims[0] - 1, cx + r);
    const int y0 = std::max(0, centre.c[1] - r);
    const int y1 = std::min(m_dims[1] - 1, centre.c[1] + r);
    const int z0 = std::max(0, centre.c[2] - r);
    const int z1 = std::min(m_dims[2] - 1, centre.c[2] + r);
    for (int z = z0; z <= z1; ++z) {
        const bool zFace = std::abs(z - centre.c[2]) == r;
        for (int y = y0; y <= y1; ++y) {
            if (zFace || std::abs(y - centre.c[1]) == r) {
                visit(Run{x0, x1, y, z});
                continue;
            }
            if (cx - r >= 0) {
                visit(Run{cx - r, cx - r, y, z});
            }
            if (cx + r < m_dims[0]) {
                visit(Run{cx + r, cx + r, y, z});
            }
        }
    }
}

template <class Found, class Stop>
void CStarGrid::ForEachPairWithin(double limit, Found found, Stop stop) const {
    const double reach = SquaredReach(limit);
    CellPos centre{};
    for (centre.c[2] = 0; centre.c[2] < m_dims[2]; ++centre.c[2]) {
        for (centre.c[1] = 0; centre.c[1] < m_dims[1]; ++centre.c[1]) {
            for (centre.c[0] = 0; centre.c[0] < m_dims[0]; ++centre.c[0]) {
                const int own = CellId(centre);
                // Each pair is found from the entry that comes first in cell order: later
                // entries of its own cell, then later cells.
                for (int t = m_cellStart[own]; t < m_cellStart[own + 1]; ++t) {
                    const StarEntry& from = m_entries[t];
                    const Vector3& p = from.position;
                    auto scan = [&](int begin, int end) {
                        for (int i = begin; i < end; ++i) {
                            const StarEntry& e = m_entries[i];
                            if (SquaredDistance(p, e.position) > reach) {
                                continue;
                            }
                            const double d = PointDistance(p, e.position);
                            if (d <= limit) {
                                found(from.index, e.index, d);
                            }
                        }
                    };
                    auto visit = [&](Run run) {
                        if (run.z < centre.c[2] || (run.z == centre.c[2] && run.y < centre.c[1])) {
                            return;
                        }
                        if (run.z == centre.c[2] && run.y == centre.c[1]) {
                            run.x0 = std::max(run.x0, centre.c[0] + 1);
                            if (run.x0 > run.x1) {
                                return;
                            }
                        }
                        const int begin = FirstEntry(run);
                        const int end = EndEntry(run);
                        if (begin < end && !(SquaredRunDistance(p, run) > reach)) {
                            scan(begin, end);
                        }
                    };
                    scan(t + 1, m_cellStart[own + 1]);
                    for (int r = 1; !CoversGrid(centre, r - 1) &&
                                    !(SquaredDistanceBeyond(p, centre, r - 1) > reach);
                         ++r) {
                        ForEachShellRun(centre, r, visit);
                    }
                    if (stop()) {
                        return;
                    }
                }
            }
        }
    }
}

void CStarGrid::FindPairsWithin(double limit, std::vector<CStarLine>& out) const {
    ForEachPairWithin(
        limit, [&out](int from, int to, double d) { out.emplace_back(from, to, d); },
        [] { return false; });
}

std::uint64_t CStarGrid::CountPairsWithin(double limit, std::uint64_t cap) const {
    std::uint64_t count = 0;
    ForEachPairWithin(
        limit, [&count](int, int, double) { ++count; }, [&] { return count > cap; });
    return count;
}

void CStarGrid::FindAllNearest(double startMin, std::vector<StarMatch>& nearest) const {
    CellPos centre{};
    for (centre.c[2] = 0; centre.c[2] < m_dims[2]; ++centre.c[2]) {
        for (centre.c[1] = 0; centre.c[1] < m_dims[1]; ++centre.c[1]) {
            for (centre.c[0] = 0; centre.c[0] < m_dims[0]; ++centre.c[0]) {
                const int own = CellId(centre);
                for (int t = m_cellStart[own]; t < m_cellStart[own + 1]; ++t) {
                    const StarEntry& self = m_entries[t];
                    const Vector3& p = self.position;
                    StarMatch best{-1, startMin};
                    double reach = SquaredReach(startMin);
                    auto visit = [&](const Run& run) {
                        const int begin = FirstEntry(run);
                        const int end = EndEntry(run);
                        if (begin == end || SquaredRunDistance(p, run) > reach) {
                            return;
                        }
                        for (int i = begin; i < end; ++i) {
                            const StarEntry& e = m_entries[i];
                            if (e.index == self.index || SquaredDistance(p, e.position) > reach) {
                                continue;
                            }
                            const double d = PointDistance(p, e.position);
                            if (d < best.distance || (d == best.distance && e.index > best.index)) {
                                best = {e.index, d};
                                reach = SquaredReach(d);
                            }
                        }
                    };
                    // Rings outward until everything beyond is farther than the best so far.
                    for (int r = 0;; ++r) {
                        ForEachShellRun(centre, r, visit);
                        if (CoversGrid(centre, r) || SquaredDistanceBeyond(p, centre, r) > reach) {
                            break;
                        }
                    }
                    nearest[self.index] = best;
                }
            }
        }
    }
}
