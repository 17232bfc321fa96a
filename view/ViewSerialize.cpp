#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/ViewFile.h"
#include "platform/Archive.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"
#include "view/ViewpointControls.h"

namespace {

// The members a view file holds, copied from the view to its saved settings or back: both
// name them alike. The label-length switch, the fonts and the eye colours are not among them.
template <typename To, typename From>
void CopySavedMembers(To& to, const From& from) {
    to.m_viewMode = from.m_viewMode;
    to.m_showNames = from.m_showNames;
    to.m_showLines = from.m_showLines;
    to.m_lineLimit = from.m_lineLimit;
    to.m_showLineLimit = from.m_showLineLimit;
    to.m_showLineClosest = from.m_showLineClosest;
    to.m_showCustomLines = from.m_showCustomLines;
    to.m_showXYZAxis = from.m_showXYZAxis;
    to.m_showXYPlane = from.m_showXYPlane;
    to.m_showXZPlane = from.m_showXZPlane;
    to.m_showYZPlane = from.m_showYZPlane;
    to.m_showLineAltXY = from.m_showLineAltXY;
    to.m_showLineAltXZ = from.m_showLineAltXZ;
    to.m_showLineAltYZ = from.m_showLineAltYZ;
    to.m_showLineShadow = from.m_showLineShadow;
    to.m_showRadials = from.m_showRadials;
    to.m_showCoords = from.m_showCoords;
    to.m_coordType = from.m_coordType;
    std::copy(std::begin(from.m_showClass), std::end(from.m_showClass), to.m_showClass);
    to.m_showBitmapStars = from.m_showBitmapStars;
    std::copy(std::begin(from.m_scale), std::end(from.m_scale), to.m_scale);
    to.m_scaleIndex = from.m_scaleIndex;
    to.m_viewAngle = from.m_viewAngle;
    to.m_eyeOffset = from.m_eyeOffset;
    to.m_bgColor = from.m_bgColor;
    to.m_lineColor = from.m_lineColor;
    to.m_nameColor = from.m_nameColor;
    to.m_coordColor = from.m_coordColor;
    to.m_altColor = from.m_altColor;
    std::copy(std::begin(from.m_classColor), std::end(from.m_classColor), to.m_classColor);
    to.m_planeXYColor = from.m_planeXYColor;
    to.m_planeXZColor = from.m_planeXZColor;
    to.m_planeYZColor = from.m_planeYZColor;
    to.m_axisColor = from.m_axisColor;
    to.m_showDecimalCoord = from.m_showDecimalCoord;
    to.m_azimuth = from.m_azimuth;
    to.m_polarAngle = from.m_polarAngle;
    to.m_distance = from.m_distance;
    to.m_distanceFilterLimit = from.m_distanceFilterLimit;
    to.m_distanceFilter = from.m_distanceFilter;
    to.m_origin = from.m_origin;
}

// A value read from a file as a spin position: NaN is 0 and the rest is kept within int,
// so that the conversion is defined; the spin then keeps it within its own range.
int SpinPosition(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, kLow, kHigh));
}

}  // namespace

void CParallaxisView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SavedViewSettings settings;
        CopySavedMembers(settings, *this);
        WriteViewPart(ar, settings, m_lineSet);
        return;
    }
    SavedViewPart part = ReadViewPart(ar);
    if (const CParallaxisDoc* doc = GetDocument()) {
        DropLinesBeyond(part.lines, doc->GetStarCount());
    }
    ApplyViewPart(std::move(part));
}

void CParallaxisView::ApplyViewPart(SavedViewPart part) {
    CopySavedMembers(*this, part.settings);
    ClearStarLines();
    m_lineSet = std::move(part.lines);

    m_pFrame = dynamic_cast<IViewpointControls*>(window());
    m_pDoc = GetDocument();
    SetViewpointSpins();
    ComputeAxisEnds();
    ComputeOriginDistances();
    SetViewAngle(m_viewAngle);
    ComputeEyePositions();
    RecomputeProjection();
    ResizeOffscreenBitmap();
    RenderImage();
    viewport()->update(m_clientRect);
}

void CParallaxisView::SetViewpointSpins() {
    if (!m_pFrame) {
        return;
    }
    const auto degrees = [](double radians) {
        return SpinPosition(std::round(radians / kRadiansPerDegree));
    };
    m_pFrame->SetSpinPos(IDC_AZIMUTH_SPIN, degrees(m_azimuth));
    m_pFrame->SetSpinPos(IDC_POLARANGLE_SPIN, degrees(m_polarAngle));
    m_pFrame->SetSpinPos(IDC_DISTANCE_SPIN, SpinPosition(m_distance));
    m_pFrame->SetSpinPos(IDC_SCALE_SPIN, SpinPosition(m_scale[m_scaleIndex]));
    m_pFrame->SetSpinPos(IDC_VIEWANGLE_SPIN, SpinPosition(m_viewAngle));
    m_pFrame->SetSpinPos(IDC_EYESEPARATION_SPIN, SpinPosition(m_eyeOffset * 10.0));
}
