/*
 * Projects the scene for each eye through a perspective camera. SetupEyeCamera builds an
 * orthonormal basis from the eye, the look-at point and the up vector; ProjectPoint moves a point
 * into that basis, relative to the origin, and divides by depth. ProjectScene appends every star
 * and its foot to the eye's lists and overwrites the origin, axis-end and plane-corner
 * projections. RecomputeProjection clears the lists before projecting both eyes, and ProjectScene
 * reads the axis ends that ComputeAxisEnds writes.
 */
#include "catalogue/ParallaxisDoc.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

double Dot(const Vector3& row, const Vector3& q) {
    return row.x * q.x + row.y * q.y + row.z * q.z;
}

}  // namespace

void CParallaxisView::SetupEyeCamera(int eye) {
    const Vector3& e = m_eye[eye];
    m_viewDir = VectorDifference(m_lookAt, e);
    // Right is view direction cross up, and the camera's up is right cross view direction, so the
    // three rows are mutually perpendicular once normalised.
    const Vector3 right = CrossProduct(m_viewDir, m_up);
    const Vector3 up = CrossProduct(right, m_viewDir);
    m_cameraRow[0] = VectorDivide(right, VectorLength(right));
    m_cameraRow[1] = VectorDivide(up, VectorLength(up));
    m_cameraRow[2] = VectorDivide(m_viewDir, VectorLength(m_viewDir));
    for (int i = 0; i < 3; ++i) {
        const Vector3& row = m_cameraRow[i];
        // Each offset is minus the row dotted with the eye, so row·q plus offset is row·(q − eye):
        // the eye stands at the origin plus m_eye[eye].
        m_cameraOffset[i] = -(row.x * e.x) - row.y * e.y - row.z * e.z;
    }
}

void CParallaxisView::ProjectPoint(const Vector3& point, double* x, double* y) const {
    const Vector3 q = VectorDifference(point, m_origin);
    const double a = Dot(m_cameraRow[0], q) + m_cameraOffset[0];
    const double b = Dot(m_cameraRow[1], q) + m_cameraOffset[1];
    const double depth = Dot(m_cameraRow[2], q) + m_cameraOffset[2];
    // No clipping: a point behind the eye is divided too; depth 0 keeps the undivided value.
    *x = a * m_focalFactor;
    *y = b * m_focalFactor;
    // Example: a = 2, b = 1, focal factor 1 and depth 4 give (0.5, 0.25).
    if (depth != 0.0) {
        *x /= depth;
        *y /= depth;
    }
}

void CParallaxisView::ProjectScene(int eye) {
    SetupEyeCamera(eye);

    const int n = m_pDoc ? m_pDoc->GetStarCount() : 0;
    std::vector<ProjectedPoint>& stars = m_projectedStars[eye];
    std::vector<ProjectedPoint>& feet = m_projectedFeet[eye];
    // The lists are appended to, not cleared; RecomputeProjection empties them first.
    stars.reserve(stars.size() + n);
    feet.reserve(feet.size() + n);
    for (int i = 0; i < n; ++i) {
        Vector3 p = m_pDoc->GetStarPosition(i, m_coordType);
        ProjectedPoint star;
        ProjectPoint(p, &star.x, &star.y);
        stars.push_back(star);
        // The foot keeps the star's x and y on the plane through the origin's z.
        p.z = m_origin.z;
        ProjectedPoint foot;
        ProjectPoint(p, &foot.x, &foot.y);
        feet.push_back(foot);
    }

    ProjectPoint(m_origin, &m_projectedOrigin[eye].x, &m_projectedOrigin[eye].y);

    for (int axis = 0; axis < 3; ++axis) {
        for (int end = 0; end < 2; ++end) {
            ProjectedPoint& out = m_projectedAxisEnd[axis][end][eye];
            ProjectPoint(m_axisEnd[axis][end][m_coordType], &out.x, &out.y);
        }
    }

    // Zero components take the origin's, so the planes pass through the origin.
    for (int plane = 0; plane < 3; ++plane) {
        for (int corner = 0; corner < 4; ++corner) {
            // With no document every corner is the zero vector, so all three components take the
            // origin's and each corner projects to the origin.
            Vector3 c = m_pDoc ? m_pDoc->m_planeCorner[plane][corner][m_coordType] : Vector3{};
            if (c.x == 0.0) {
                c.x = m_origin.x;
            }
            if (c.y == 0.0) {
                c.y = m_origin.y;
            }
            if (c.z == 0.0) {
                c.z = m_origin.z;
            }
            ProjectedPoint& out = m_projectedPlaneCorner[plane][corner][eye];
            ProjectPoint(c, &out.x, &out.y);
        }
    }
}

void CParallaxisView::RecomputeProjection() {
    // Cleared first because ProjectScene appends; without it each recompute would add another copy
    // of every star.
    ClearProjectedStars();
    ClearProjectedFeet();
    ProjectScene(0);
    ProjectScene(1);
}

void CParallaxisView::ClearProjectedStars() {
    m_projectedStars[0].clear();
    m_projectedStars[1].clear();
}

void CParallaxisView::ClearProjectedFeet() {
    m_projectedFeet[0].clear();
    m_projectedFeet[1].clear();
}

void CParallaxisView::ComputeAxisEnds() {
    if (!m_pDoc) {
        return;
    }
    const Vector3& o = m_origin;
    // Both coordinate types are filled from the document's corners of that type: x ends from xy
    // corners 2 and 0, y ends from xy corners 0 and 2, z ends from xz corners 0 and 2, other
    // components the origin's.
    for (int t = 0; t < 2; ++t) {
        const Vector3& xy0 = m_pDoc->m_planeCorner[0][0][t];
        const Vector3& xy2 = m_pDoc->m_planeCorner[0][2][t];
        const Vector3& xz0 = m_pDoc->m_planeCorner[1][0][t];
        const Vector3& xz2 = m_pDoc->m_planeCorner[1][2][t];
        m_axisEnd[0][0][t] = {xy2.x, 0.0 + o.y, 0.0 + o.z};
        m_axisEnd[0][1][t] = {xy0.x, 0.0 + o.y, 0.0 + o.z};
        m_axisEnd[1][0][t] = {0.0 + o.x, xy0.y, 0.0 + o.z};
        m_axisEnd[1][1][t] = {0.0 + o.x, xy2.y, 0.0 + o.z};
        m_axisEnd[2][0][t] = {0.0 + o.x, 0.0 + o.y, xz0.z};
        m_axisEnd[2][1][t] = {0.0 + o.x, 0.0 + o.y, xz2.z};
    }
}

// Distances use the current coordinate type and origin, so they are stale after either changes
// until this runs again.
void CParallaxisView::ComputeOriginDistances() {
    if (!m_pDoc) {
        return;
    }
    const int n = m_pDoc->GetStarCount();
    for (int i = 0; i < n; ++i) {
        m_pDoc->SetStarDistance(i,
                                PointDistance(m_pDoc->GetStarPosition(i, m_coordType), m_origin));
    }
}
