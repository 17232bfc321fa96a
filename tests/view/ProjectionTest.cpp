/*
 * Checks the view's perspective projection: the per-eye camera SetupEyeCamera builds, how
 * ProjectPoint treats depth, and RecomputeProjection's per-eye arrays for stars, their feet, the
 * origin, axis ends and plane corners. Expected points come from SetupEyeCamera followed by
 * ProjectPoint, so the arrays must agree with projecting one point at a time.
 */
#include <gtest/gtest.h>

#include "tests/view/ViewTestSupport.h"
#include "view/VectorMath.h"

namespace {

// The worked example: an eye at (0, 0, 6) looking down the Z axis.
void UseExampleCamera(CParallaxisView& view) {
    view.m_eye[0] = view.m_eye[1] = {0, 0, 6};
    view.m_lookAt = {0, 0, -600};
    view.m_up = {0, 10, 0};
    view.m_origin = {0, 0, 0};
    view.SetViewAngle(45.0);
}

// ProjectPoint takes only the point, so it uses the camera of the eye last set up; the order
// matters.
ProjectedPoint Project(CParallaxisView& view, int eye, const Vector3& p) {
    view.SetupEyeCamera(eye);
    ProjectedPoint out;
    view.ProjectPoint(p, &out.x, &out.y);
    return out;
}

void ExpectSame(const ProjectedPoint& a, const ProjectedPoint& b) {
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
}

TEST(Projection, WorkedExample) {
    ViewWithDoc f;
    CParallaxisView& view = f.view;
    UseExampleCamera(view);
    view.SetupEyeCamera(0);
    // Depth is row 2 · p + 6 = 6 - z, so the origin lies 6 units ahead of the eye.
    EXPECT_EQ(view.m_cameraRow[0], (Vector3{1, 0, 0}));
    EXPECT_EQ(view.m_cameraRow[1], (Vector3{0, 1, 0}));
    EXPECT_EQ(view.m_cameraRow[2], (Vector3{0, 0, -1}));
    EXPECT_DOUBLE_EQ(view.m_cameraOffset[0], 0.0);
    EXPECT_DOUBLE_EQ(view.m_cameraOffset[1], 0.0);
    EXPECT_DOUBLE_EQ(view.m_cameraOffset[2], 6.0);

    f.AddStar({1, 0, 0});
    view.RecomputeProjection();
    const ProjectedPoint p = view.m_projectedStars[0][0];
    // x = 1 * F / 6 with F = 1 / tan(22.5°) ≈ 2.41421 for the 45 degree angle, giving 0.40237.
    EXPECT_NEAR(p.x, 0.40237, 1e-5);
    EXPECT_DOUBLE_EQ(p.y, 0.0);

    view.m_viewMode = kAnaglyph;
    view.m_scaleIndex = 0;
    view.m_scale[0] = 100.0;
    // At scale 100 the point adds 40.237 pixels to centre column 320, truncated to 360.
    EXPECT_EQ(static_cast<int>(view.ToScreenX(p.x, 0)), 360);
    EXPECT_EQ(static_cast<int>(view.ToScreenY(p.y)), 240);
}

TEST(Projection, DepthZeroAndBehindTheEye) {
    ViewWithDoc f;
    UseExampleCamera(f.view);
    const double F = f.view.m_focalFactor;
    const ProjectedPoint atEye = Project(f.view, 0, {1, 0.5, 6});
    // At depth 6 - 6 = 0 the point is not divided: it projects to its coordinates times F.
    EXPECT_DOUBLE_EQ(atEye.x, F);
    EXPECT_DOUBLE_EQ(atEye.y, 0.5 * F);
    const ProjectedPoint behind = Project(f.view, 0, {1, 0, 12});
    // z = 12 gives depth -6, so the point mirrors to -F / 6.
    EXPECT_DOUBLE_EQ(behind.x, -F / 6);
    // The origin is subtracted first.
    f.view.m_origin = {1, 0, 0};
    const ProjectedPoint shifted = Project(f.view, 0, {2, 0, 0});
    EXPECT_DOUBLE_EQ(shifted.x, F / 6);
}

TEST(Projection, EyeOnItsLookAtPointProjectsEverythingToZero) {
    ViewWithDoc f;
    f.view.m_eye[0] = f.view.m_lookAt = {0, 0, 0};
    const ProjectedPoint p = Project(f.view, 0, {3, -4, 5});
    // Eye and look-at point coincide, yet every point maps to exactly zero.
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
}

TEST(Projection, NoStarsStillProjectsOriginAxesAndPlanes) {
    ViewWithDoc f;
    CParallaxisView& view = f.view;
    UseExampleCamera(view);
    view.m_eye[1] = {0.5, 0, 6};
    view.m_origin = {1, 2, 3};
    // A corner with zero components outside its plane's own axis takes the origin's.
    f.doc.m_planeCorner[0][1][0] = {5, 0, 0};
    f.doc.m_planeCorner[2][3][0] = {0, -2, 7};
    view.m_axisEnd[1][0][0] = {1, 9, 3};
    view.RecomputeProjection();
    for (int eye = 0; eye < 2; ++eye) {
        EXPECT_TRUE(view.m_projectedStars[eye].empty());
        EXPECT_TRUE(view.m_projectedFeet[eye].empty());
        // The corner {5, 0, 0} of plane 0 becomes {5, 2, 3}, and an unset corner becomes the
        // origin itself.
        ExpectSame(view.m_projectedOrigin[eye], Project(view, eye, {1, 2, 3}));
        ExpectSame(view.m_projectedAxisEnd[1][0][eye], Project(view, eye, {1, 9, 3}));
        ExpectSame(view.m_projectedPlaneCorner[0][1][eye], Project(view, eye, {5, 2, 3}));
        ExpectSame(view.m_projectedPlaneCorner[2][3][eye], Project(view, eye, {1, -2, 7}));
        ExpectSame(view.m_projectedPlaneCorner[1][0][eye], Project(view, eye, {1, 2, 3}));
    }
    EXPECT_NE(view.m_projectedOrigin[0].x, view.m_projectedOrigin[1].x);
}

TEST(Projection, OnePointPerStarInIndexOrderForEveryStar) {
    ViewWithDoc f;
    CParallaxisView& view = f.view;
    view.ComputeEyePositions();
    f.AddStar({1, 2, 0.5}, 0, {9, 9, 9});
    f.AddStar({-1, 0.5, 0});  // at the origin's height: its foot is itself
    f.AddStar({0.3, -2, -1}, 3);
    view.m_showClass[0] = 0;  // hidden stars are projected all the same
    view.m_coordType = 0;
    // A second call rebuilds the arrays rather than adding to them: sizes stay 3.
    view.RecomputeProjection();
    view.RecomputeProjection();
    for (int eye = 0; eye < 2; ++eye) {
        ASSERT_EQ(view.m_projectedStars[eye].size(), 3u);
        ASSERT_EQ(view.m_projectedFeet[eye].size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // With coordinate type 0 each star projects from its type-0 position, and its foot is
            // that position at z = 0.
            Vector3 p = f.doc.GetStarPosition(i, 0);
            ExpectSame(view.m_projectedStars[eye][i], Project(view, eye, p));
            p.z = 0;
            ExpectSame(view.m_projectedFeet[eye][i], Project(view, eye, p));
        }
        ExpectSame(view.m_projectedFeet[eye][1], view.m_projectedStars[eye][1]);
    }
    view.ClearProjectedStars();
    view.ClearProjectedFeet();
    EXPECT_TRUE(view.m_projectedStars[0].empty() && view.m_projectedStars[1].empty());
    EXPECT_TRUE(view.m_projectedFeet[0].empty() && view.m_projectedFeet[1].empty());
}

TEST(Projection, EyeOffsetZeroProjectsTheOriginToTheCentre) {
    ViewWithDoc f;
    f.view.m_eyeOffset = 0.0;
    f.view.m_polarAngle = DegreesToRadians(30);
    f.view.ComputeEyePositions();
    f.view.RecomputeProjection();
    for (int eye = 0; eye < 2; ++eye) {
        EXPECT_NEAR(f.view.m_projectedOrigin[eye].x, 0.0, 1e-9);
        EXPECT_NEAR(f.view.m_projectedOrigin[eye].y, 0.0, 1e-9);
    }
}

TEST(Projection, AxisEndsForBothCoordinateTypes) {
    ViewWithDoc f;
    for (int t = 0; t < 2; ++t) {
        const double s = t + 1;
        f.doc.m_planeCorner[0][0][t] = {-4 * s, 5 * s, 0};
        f.doc.m_planeCorner[0][2][t] = {6 * s, -7 * s, 0};
        f.doc.m_planeCorner[1][0][t] = {0, 0, 8 * s};
        f.doc.m_planeCorner[1][2][t] = {0, 0, -9 * s};
    }
    f.view.m_origin = {1, 2, 3};
    // Each end is the origin with one component replaced: x from plane 0's corners 2 and 0 (6s,
    // -4s), y from the same corners (5s, -7s), z from plane 1's corners 0 and 2 (8s, -9s).
    f.view.ComputeAxisEnds();
    for (int t = 0; t < 2; ++t) {
        const double s = t + 1;
        EXPECT_EQ(f.view.m_axisEnd[0][0][t], (Vector3{6 * s, 2, 3}));
        EXPECT_EQ(f.view.m_axisEnd[0][1][t], (Vector3{-4 * s, 2, 3}));
        EXPECT_EQ(f.view.m_axisEnd[1][0][t], (Vector3{1, 5 * s, 3}));
        EXPECT_EQ(f.view.m_axisEnd[1][1][t], (Vector3{1, -7 * s, 3}));
        EXPECT_EQ(f.view.m_axisEnd[2][0][t], (Vector3{1, 2, 8 * s}));
        EXPECT_EQ(f.view.m_axisEnd[2][1][t], (Vector3{1, 2, -9 * s}));
    }
}

TEST(Projection, OriginDistancesInTheCurrentCoordinateType) {
    ViewWithDoc f;
    f.AddStar({4, 5, 1}, 4, {1, 1, 3});
    f.AddStar({1, 1, 1}, 4, {1, 2, 2});
    f.view.m_origin = {1, 1, 1};
    // (4, 5, 1) - (1, 1, 1) = (3, 4, 0), length 5; in type 1, (1, 1, 3) gives 2 and (1, 2, 2)
    // gives sqrt 2.
    f.view.ComputeOriginDistances();
    EXPECT_DOUBLE_EQ(f.doc.GetStarDistance(0), 5.0);
    EXPECT_DOUBLE_EQ(f.doc.GetStarDistance(1), 0.0);
    f.view.m_coordType = 1;
    f.view.ComputeOriginDistances();
    EXPECT_DOUBLE_EQ(f.doc.GetStarDistance(0), 2.0);
    EXPECT_DOUBLE_EQ(f.doc.GetStarDistance(1), std::sqrt(2.0));
}

}  // namespace
