#pragma once

// A point projected for one eye, in focal-plane units, before scale and screen offset.
struct ProjectedPoint {
    double x = 0.0;
    double y = 0.0;
};
