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

// Copies one member between the view and its saved settings.
struct AssignMember {
    template <typename T, std::size_t N>
    void operator()(T (&to)[N], const T (&from)[N]) const {
        std::copy(std::begin(from), std::end(from), to);
    }
    template <typename T>
    void operator()(T& to, const T& from) const {
        to = from;
    }
};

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
        ForEachSavedMember(settings, *this, AssignMember{});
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
    ForEachSavedMember(*this, part.settings, AssignMember{});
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
