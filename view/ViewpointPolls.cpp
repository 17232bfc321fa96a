/*
 * Keeps the view in step with the frame's six viewpoint spins and feeds the status panes. Each
 * label's update handler reads its spin through kSpinPolls and converts the position. When the
 * result differs from the view's member, the handler stores it and runs RefreshView with that
 * row's effects. SetViewpointControl works the other way, writing a member back as a spin
 * position.
 */
#include "view/ViewpointPolls.h"

#include <QString>
#include <cmath>
#include <limits>

#include "platform/CmdUI.h"
#include "platform/PrintfText.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"
#include "view/ViewpointControls.h"

namespace {

// This is the same factor as kRadiansPerDegree, so one spin step of an angle is one degree.
constexpr double kDegree = 0.017453293;

// One quantity the frame's spins hold the master copy of: the label id its poller is
// registered under (the view-angle and eye-separation labels are crossed), the spin it reads,
// the value a position gives, the member it is compared with, and what follows a change.
struct SpinPoll {
    int labelId;
    int spinId;
    double (*derive)(int pos);
    double& (*value)(CParallaxisView& view);
    void (*store)(CParallaxisView& view, double v);  // null: the member takes the value
    unsigned effects;
    // Adds kResize to the effects, but only while the view is in flat mode.
    bool resizeInFlat;
    // The spin position of the view's value: rounded for the angles, else truncated.
    bool rounded;
    double (*position)(double value);
};

double Degrees(int pos) {
    return pos * kDegree;
}
double Plain(int pos) {
    return pos;
}
double Tenths(int pos) {
    return pos / 10.0;
}
double FromRadians(double v) {
    return v / kDegree;
}
double Same(double v) {
    return v;
}
double TimesTen(double v) {
    return v * 10.0;
}

void StoreViewAngle(CParallaxisView& view, double v) {
    // The focal factor stays finite at 0 degrees; the view keeps the angle it was given.
    view.SetViewAngle(v);
}

// Builds the row's accessor as a captureless lambda, which converts to the plain function pointer
// the row holds.
#define PX_VALUE(expr) [](CParallaxisView& v) -> double& { return expr; }

// Moving the viewpoint rebuilds the eyes, the projection and the picture, in RefreshView's order.
constexpr unsigned kMove = kEyes | kReproject | kRedraw;

// clang-format off
constexpr SpinPoll kSpinPolls[] = {
    {IDC_AZIMUTH_LABEL,       IDC_AZIMUTH_SPIN,       Degrees, PX_VALUE(v.m_azimuth),                nullptr,        kMove,              false, true,  FromRadians},
    {IDC_POLARANGLE_LABEL,    IDC_POLARANGLE_SPIN,    Degrees, PX_VALUE(v.m_polarAngle),             nullptr,        kMove,              false, true,  FromRadians},
    {IDC_DISTANCE_LABEL,      IDC_DISTANCE_SPIN,      Plain,   PX_VALUE(v.m_distance),               nullptr,        kMove,              false, false, Same},
    {IDC_SCALE_LABEL,         IDC_SCALE_SPIN,         Plain,   PX_VALUE(v.m_scale[v.m_scaleIndex]),  nullptr,        kMove,              true,  false, Same},
    {IDC_VIEWANGLE_LABEL,     IDC_EYESEPARATION_SPIN, Tenths,  PX_VALUE(v.m_eyeOffset),              nullptr,        kMove,              false, false, TimesTen},
    {IDC_EYESEPARATION_LABEL, IDC_VIEWANGLE_SPIN,     Plain,   PX_VALUE(v.m_viewAngle),              StoreViewAngle, kReproject | kRedraw, false, false, Same},
};
// clang-format on

#undef PX_VALUE

void PollSpin(CParallaxisView& view, const SpinPoll& poll) {
    if (!view.m_pFrame) {
        return;
    }
    // For example, azimuth position 30 gives 30 * 0.017453293 = 0.5236 radians. An exactly equal
    // member leaves the view untouched, so an unchanged spin causes no redraw.
    const double v = poll.derive(view.m_pFrame->GetSpinPos(poll.spinId));
    double& member = poll.value(view);
    if (v == member) {
        return;
    }
    // The view angle goes through SetViewAngle so that its radians and focal factor follow it.
    if (poll.store) {
        poll.store(view, v);
    } else {
        member = v;
    }
    // For example, changing the scale in flat mode adds kResize, so the steps run as resize, eyes,
    // reproject, render, repaint.
    const bool resize = poll.resizeInFlat && view.m_viewMode == kFlat;
    RefreshView(view, poll.effects | (resize ? unsigned{kResize} : 0u));
}

// There is one instantiation per row, because an update handler is a plain function pointer with
// no room for the row. Row must be the row's index in kSpinPolls.
template <int Row>
void OnUpdateSpinLabel(CParallaxisView& view, CCmdUI*) {
    PollSpin(view, kSpinPolls[Row]);
}

// A spin position from a value: in range of an int, so that any value gives a position the
// spin then clamps to its own range.
int SpinPosition(double v, bool rounded) {
    // For example, 28.6 degrees rounds to 29 for an angle, and an eye offset of 0.35 becomes 3.5
    // and truncates to 3.
    const double p = rounded ? std::round(v) : std::trunc(v);
    // The comparisons are negated so that NaN fails both and returns INT_MIN. Values past either
    // end of int are clamped before the cast, which would otherwise be undefined.
    if (!(p > std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (!(p < std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(p);
}

// The five viewpoint spins do nothing for the flat map; the scale spin always does.
void OnUpdateStereoSpin(CParallaxisView& view, CCmdUI* cmdUI) {
    cmdUI->Enable(view.m_viewMode != kFlat);
}

void OnUpdateScaleSpin(CParallaxisView&, CCmdUI* cmdUI) {
    cmdUI->Enable(true);
}

void SetPane(CCmdUI* cmdUI, const QString& text) {
    cmdUI->Enable(true);
    cmdUI->SetText(text);
}

void OnUpdateCoordTypePane(CParallaxisView& view, CCmdUI* cmdUI) {
    const char* const names[] = {"EQUITORIAL", "GALACTIC"};
    const int t = view.m_coordType;
    // Any coordinate type other than 0 or 1 shows "none" rather than indexing past the array.
    SetPane(cmdUI, QString::fromLatin1(t == 0 || t == 1 ? names[t] : "none"));
}

void OnUpdateModePane(CParallaxisView& view, CCmdUI* cmdUI) {
    const char* const names[] = {"Cross-Eyed", "Wide-Eyed", "Anaglyph", "No 3D"};
    const int m = view.m_viewMode;
    SetPane(cmdUI, QString::fromLatin1(m >= kCrossEyed && m <= kFlat ? names[m] : "none"));
}

void OnUpdateScalePane(CParallaxisView& view, CCmdUI* cmdUI) {
    SetPane(cmdUI, px::PrintfText("Scale: %.0f", view.m_scale[view.m_scaleIndex]));
}

void OnUpdateAnglePane(CParallaxisView& view, CCmdUI* cmdUI) {
    // The angle, separation and eye panes go blank for the flat map.
    SetPane(cmdUI,
            view.m_viewMode == kFlat ? QString() : px::PrintfText("Angle: %.0f", view.m_viewAngle));
}

void OnUpdateSepPane(CParallaxisView& view, CCmdUI* cmdUI) {
    SetPane(cmdUI, view.m_viewMode == kFlat ? QString()
                                            : px::PrintfText("Sep: %.1f", view.m_eyeOffset * 10.0));
}

void OnUpdateLimitPane(CParallaxisView& view, CCmdUI* cmdUI) {
    // The limit shows only while both the limit and the lines are shown.
    const bool shown = view.m_showLineLimit && view.m_showLines;
    SetPane(cmdUI, shown ? px::PrintfText("Lim: %.1f", view.m_lineLimit) : QString());
}

void OnUpdateEyePane(CParallaxisView& view, CCmdUI* cmdUI) {
    const Vector3& e = view.m_eyeCenter;
    SetPane(cmdUI, view.m_viewMode == kFlat
                       ? QString()
                       : px::PrintfText("Eye: %3.1f/%3.1f/%3.1f", e.x, e.y, e.z));
}

// Builds a row with only an update handler: one id, no command and no effects.
constexpr ViewCommand Update(int id, void (*update)(CParallaxisView&, CCmdUI*)) {
    return {id, id, nullptr, update, kNoEffect};
}

// Each label id here must use the index of the kSpinPolls row that carries the same labelId.
constexpr ViewCommand kViewpointControlCommands[] = {
    Update(IDC_AZIMUTH_LABEL, &OnUpdateSpinLabel<0>),
    Update(IDC_POLARANGLE_LABEL, &OnUpdateSpinLabel<1>),
    Update(IDC_DISTANCE_LABEL, &OnUpdateSpinLabel<2>),
    Update(IDC_SCALE_LABEL, &OnUpdateSpinLabel<3>),
    Update(IDC_VIEWANGLE_LABEL, &OnUpdateSpinLabel<4>),
    Update(IDC_EYESEPARATION_LABEL, &OnUpdateSpinLabel<5>),
    Update(IDC_AZIMUTH_SPIN, &OnUpdateStereoSpin),
    Update(IDC_POLARANGLE_SPIN, &OnUpdateStereoSpin),
    Update(IDC_DISTANCE_SPIN, &OnUpdateStereoSpin),
    Update(IDC_SCALE_SPIN, &OnUpdateScaleSpin),
    Update(IDC_VIEWANGLE_SPIN, &OnUpdateStereoSpin),
    Update(IDC_EYESEPARATION_SPIN, &OnUpdateStereoSpin),
    Update(ID_INDICATOR_COORDTYPE, &OnUpdateCoordTypePane),
    Update(ID_INDICATOR_MODE, &OnUpdateModePane),
    Update(ID_INDICATOR_SCALE, &OnUpdateScalePane),
    Update(ID_INDICATOR_LIMIT, &OnUpdateLimitPane),
    Update(ID_INDICATOR_EYE, &OnUpdateEyePane),
    Update(ID_INDICATOR_ANGLE, &OnUpdateAnglePane),
    Update(ID_INDICATOR_SEP, &OnUpdateSepPane),
};

}  // namespace

std::span<const ViewCommand> ViewpointControlCommands() {
    return kViewpointControlCommands;
}

void CParallaxisView::SetViewpointControl(int spinId) {
    if (!m_pFrame) {
        return;
    }
    // Each spin id appears in exactly one row, so exactly one position is written for a listed
    // spin.
    for (const SpinPoll& poll : kSpinPolls) {
        if (poll.spinId == spinId) {
            m_pFrame->SetSpinPos(spinId,
                                 SpinPosition(poll.position(poll.value(*this)), poll.rounded));
        }
    }
}

// Pushes every spin from the view, as ApplyViewPart does after loading. Without a frame, each call
// returns at once.
void CParallaxisView::SetViewpointControls() {
    for (const SpinPoll& poll : kSpinPolls) {
        SetViewpointControl(poll.spinId);
    }
}

// Hides names, lines and coordinates while keeping their settings. Calls must pair with
// RestoreDetail, because a second call made first would save the already-zeroed flags.
void CParallaxisView::SuspendDetail() {
    m_savedShowNames = m_showNames;
    m_savedShowLines = m_showLines;
    m_savedShowCoords = m_showCoords;
    m_showNames = 0;
    m_showLines = 0;
    m_showCoords = 0;
}

void CParallaxisView::RestoreDetail() {
    m_showNames = m_savedShowNames;
    m_showLines = m_savedShowLines;
    m_showCoords = m_savedShowCoords;
}
