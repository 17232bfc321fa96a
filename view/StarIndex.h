#pragma once

#include <algorithm>
#include <vector>

#include "catalogue/StarLine.h"
#include "catalogue/Vector3.h"

// What the two spatial indexes of the line builders hold and answer (pairs come as star
// lines from either star of the pair to the other), and the bounds they
// prune with. Every answer equals what comparing each pair with PointDistance would give, ties
// included: each bound is summed as PointDistance sums, and rounding is monotone, so the gap
// from a point to a box that holds an entry, squared and summed the same way, is never more
// than the squared distance to that entry. A region is skipped only when that bound exceeds
// the search radius, so no entry within the radius is ever missed.

struct StarEntry {
    Vector3 position;  // finite in every component
    int index;         // the star's index in the catalogue
};

struct StarMatch {
    int index;
    double distance;
};

namespace starindex {

inline double Coord(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

inline double& Coord(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

inline double Gap(double q, double low, double high) {
    return std::max(0.0, std::max(low - q, q - high));
}

inline double SquaredDistance(const Vector3& p, const Vector3& q) {
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    const double dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
}

inline double SquaredBoxDistance(const Vector3& p, const Vector3& low, const Vector3& high) {
    const double dx = Gap(p.x, low.x, high.x);
    const double dy = Gap(p.y, low.y, high.y);
    const double dz = Gap(p.z, low.z, high.z);
    return dx * dx + dy * dy + dz * dz;
}

// A squared distance above this has a square root above the bound, whatever the rounding; the
// searches compare squares and take the exact PointDistance only of what passes.
inline double SquaredReach(double bound) {
    return bound * bound * (1.0 + 1e-12) + 1e-300;
}

}  // namespace starindex
