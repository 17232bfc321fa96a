/*
 * Places the stereo camera from the view's spherical coordinates and keeps the values derived from
 * the view angle in step.
 */
#include <cmath>

#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

// The focal factor needs a finite, positive cos(a / 2) / sin(a / 2); an angle outside
// (0, 180) degrees, or not a number, uses this one instead.
constexpr double kSmallestFocalAngle = 1.0;

}  // namespace

void CParallaxisView::ComputeEyePositions() {
    const double th = m_polarAngle;
    const double ph = m_azimuth;
    const double d = m_distance;
    const double s = m_eyeOffset;

    // The polar angle is measured from +z and the azimuth from +x. With th = 90 degrees, ph = 0
    // and d = 10, the centre is (10, 0, 0), the eyes are (10, -s, 0) and (10, s, 0), the look-at
    // point is (-1000, 0, 0) and up is about (0, 0, 10).
    m_eyeCenter.x = std::cos(ph) * (std::sin(th) * d);
    m_eyeCenter.y = std::sin(ph) * (std::sin(th) * d);
    m_eyeCenter.z = std::cos(th) * d;

    const Vector3 side{std::sin(ph), -std::cos(ph), 0.0};
    m_eye[0] = {m_eyeCenter.x + s * side.x, m_eyeCenter.y + s * side.y, m_eyeCenter.z};
    m_eye[1] = {m_eyeCenter.x - s * side.x, m_eyeCenter.y - s * side.y, m_eyeCenter.z};

    m_lookAt = {-m_eyeCenter.x * 100.0, -m_eyeCenter.y * 100.0, -m_eyeCenter.z * 100.0};

    const double t = std::cos(th) * 10.0;
    m_up = {-(std::cos(ph) * t), -(std::sin(ph) * t), std::sin(th) * 10.0};
}

void CParallaxisView::SetViewAngle(double degrees) {
    m_viewAngle = degrees;
    m_viewAngleRad = DegreesToRadians(degrees);
    // m_viewAngleRad keeps the angle as given; only the focal factor uses the fallback. At 90
    // degrees the factor is cos 45 / sin 45 = 1.
    const double focalDegrees = (degrees > 0.0 && degrees < 180.0) ? degrees : kSmallestFocalAngle;
    const double a = DegreesToRadians(focalDegrees);
    m_focalFactor = std::cos(a / 2.0) / std::sin(a / 2.0);
}

void CParallaxisView::SetScale(double scale) {
    m_scale[m_scaleIndex] = scale;
    if (m_viewMode == kFlat) {
        ResizeOffscreenBitmap();
    }
}

void CParallaxisView::SetScaleAndRedraw(double scale) {
    SetScale(scale);
    RenderImage();
    viewport()->update(m_clientRect);
}
