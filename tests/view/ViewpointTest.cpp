/*
 * Checks the vector helpers and how CParallaxisView turns its polar angle, azimuth, distance and
 * eye offset into two eye positions, a look-at point and an up vector. It also checks how the view
 * angle sets the focal factor and which entry a scale is stored in. Each case builds a fresh view,
 * sets the inputs directly and calls the method under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

// Compares each component within a tolerance, because the trigonometry leaves rounding in the
// results.
void ExpectNear(const Vector3& actual, const Vector3& expected, double tolerance = 1e-5) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(VectorMath, Operations) {
    // DegreesToRadians uses the fixed factor 0.017453293, so 270 degrees gives 4.71238911, which
    // is not exactly 3π/2.
    EXPECT_DOUBLE_EQ(DegreesToRadians(270.0), 4.71238911);
    EXPECT_NE(DegreesToRadians(270.0), 3 * M_PI / 2);
    // Dividing by zero leaves the vector as it was instead of producing infinities.
    EXPECT_EQ(VectorDivide({3, 4, 0}, 0.0), (Vector3{3, 4, 0}));
    ExpectNear(VectorDivide({3, 4, 0}, 5.0), {0.6, 0.8, 0}, 1e-15);
    EXPECT_EQ(CrossProduct({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
    EXPECT_EQ(CrossProduct({0, 1, 0}, {1, 0, 0}), (Vector3{0, 0, -1}));
    EXPECT_EQ(VectorDifference({5, 7, 9}, {1, 2, 3}), (Vector3{4, 5, 6}));
    EXPECT_DOUBLE_EQ(VectorLength({3, 4, 12}), 13.0);
    EXPECT_DOUBLE_EQ(PointDistance({1, 1, 1}, {4, 5, 13}), 13.0);
}

TEST(Viewpoint, EyePositions) {
    const struct {
        const char* name;
        double polarDegrees, azimuthDegrees, distance, offset;
        Vector3 center, eye0, eye1, lookAt, up;
    } cases[] = {
        {"start", 0, 270, 6, 0.5, {0, 0, 6}, {-0.5, 0, 6}, {0.5, 0, 6}, {0, 0, -600}, {0, 10, 0}},
        {"polar 90, azimuth 0",
         90,
         0,
         6,
         0.5,
         {6, 0, 0},
         {6, -0.5, 0},
         {6, 0.5, 0},
         {-600, 0, 0},
         {0, 0, 10}},
        {"distance 0", 0, 270, 0, 0.5, {0, 0, 0}, {-0.5, 0, 0}, {0.5, 0, 0}, {0, 0, 0}, {0, 10, 0}},
        {"offset 0", 0, 270, 6, 0, {0, 0, 6}, {0, 0, 6}, {0, 0, 6}, {0, 0, -600}, {0, 10, 0}},
    };
    // The eyes sit at the centre plus or minus the offset sideways, and the look-at point is the
    // centre scaled by -100, so 6 becomes -600 and distance 0 puts it at the origin. The up vector
    // has length 10. Polar 90 with azimuth 0 moves the centre onto +x, the eyes along y and up
    // along z, and offset 0 puts both eyes on the centre.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParallaxisView view;
        view.m_polarAngle = DegreesToRadians(c.polarDegrees);
        view.m_azimuth = DegreesToRadians(c.azimuthDegrees);
        view.m_distance = c.distance;
        view.m_eyeOffset = c.offset;
        view.ComputeEyePositions();
        ExpectNear(view.m_eyeCenter, c.center);
        ExpectNear(view.m_eye[0], c.eye0);
        ExpectNear(view.m_eye[1], c.eye1);
        ExpectNear(view.m_lookAt, c.lookAt, 1e-4);
        ExpectNear(view.m_up, c.up);
        // In every case the eyes differ from the centre only in x or y, so z must match exactly.
        EXPECT_EQ(view.m_eye[0].z, view.m_eyeCenter.z);
    }
}

TEST(Viewpoint, ViewAngleKeepsAFiniteFocalFactor) {
    CParallaxisView view;
    // The focal factor is 1 / tan(angle / 2): 90 degrees gives 1, and 0.5 degrees gives 1 /
    // tan(0.25°), about 229.18.
    view.SetViewAngle(90.0);
    EXPECT_NEAR(view.m_focalFactor, 1.0, 1e-7);

    // Angles strictly between 0 and 180 keep their own factor, however small.
    view.SetViewAngle(0.5);
    EXPECT_NEAR(view.m_focalFactor, 229.18, 1e-2);

    CParallaxisView oneDegree;
    oneDegree.SetViewAngle(1.0);
    const struct {
        double degrees;
    } outsideAngles[] = {{0.0}, {-5.0}, {180.0}, {200.0}, {std::nan("")}, {HUGE_VAL}, {-HUGE_VAL}};
    // Angles at or below 0, at or above 180, NaN and infinities are stored as given. The factor
    // then falls back to that of a 1-degree angle, 114.589, rather than keeping the 229.18 set
    // before.
    for (const auto& c : outsideAngles) {
        view.SetViewAngle(c.degrees);
        if (std::isnan(c.degrees)) {
            EXPECT_TRUE(std::isnan(view.m_viewAngle));
        } else {
            EXPECT_EQ(view.m_viewAngle, c.degrees);
            EXPECT_EQ(view.m_viewAngleRad, DegreesToRadians(c.degrees));
        }
        EXPECT_EQ(view.m_focalFactor, oneDegree.m_focalFactor) << c.degrees;
    }
    EXPECT_NEAR(oneDegree.m_focalFactor, 114.589, 1e-3);
}

TEST(Viewpoint, SetScaleWritesTheEntryOfTheCurrentMode) {
    CParallaxisView view;
    view.m_viewMode = kAnaglyph;
    view.m_scaleIndex = 0;
    // SetScale writes only m_scale[m_scaleIndex]: index 0 here, leaving entry 1 at 100.
    view.SetScale(250.0);
    EXPECT_EQ(view.m_scale[0], 250.0);
    EXPECT_EQ(view.m_scale[1], 100.0);

    view.m_viewMode = kFlat;
    view.m_scaleIndex = 1;
    // SetScaleAndRedraw stores the same way, into entry 1 here, and runs on a view with no frame.
    view.SetScaleAndRedraw(40.0);
    EXPECT_EQ(view.m_scale[0], 250.0);
    EXPECT_EQ(view.m_scale[1], 40.0);
}

}  // namespace
