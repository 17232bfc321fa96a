#pragma once

#include <cmath>

#include "catalogue/Vector3.h"

// The view's vector operations; the star-pair grid uses PointDistance too.

inline constexpr double kRadiansPerDegree = 0.017453293;

inline double DegreesToRadians(double degrees) {
    return degrees * kRadiansPerDegree;
}

inline double PointDistance(const Vector3& a, const Vector3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline double VectorLength(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

inline Vector3 VectorDifference(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3 CrossProduct(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

// A divisor of exactly zero leaves the vector as it is, which keeps a degenerate camera finite.
inline Vector3 VectorDivide(const Vector3& v, double divisor) {
    if (divisor == 0.0) {
        return v;
    }
    return {v.x / divisor, v.y / divisor, v.z / divisor};
}
