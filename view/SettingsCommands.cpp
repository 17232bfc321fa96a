#include "view/SettingsCommands.h"

#include <cmath>
#include <limits>
#include <utility>

#include "catalogue/StarRecord.h"
#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/CommonDialogs.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/ViewDialogs.h"
#include "view/ViewpointControls.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

constexpr int kDegreesPerAngleStep = 5;

// The colour commands by id, with the name each colour is kept under in section "Color".
struct ColorCommand {
    int id;
    const char* name;
};

constexpr ColorCommand kColorCommands[] = {
    {ID_COLOR_SETBACKGROUNDCOLOR, "BGColor"},    {ID_COLOR_SETLINECOLOR, "LineColor"},
    {ID_COLOR_SETNAMECOLOR, "NameColor"},        {ID_COLOR_SETCOORDCOLOR, "CoordColor"},
    {ID_COLOR_SETALTITUDELINECOLOR, "AltColor"}, {ID_COLOR_SETXYPLANECOLOR, "PlaneXYColor"},
    {ID_COLOR_SETXZPLANECOLOR, "PlaneXZColor"},  {ID_COLOR_SETYZPLANECOLOR, "PlaneYZColor"},
    {ID_COLOR_SETAXISCOLOR, "AxisColor"},
};

// By spectral class index (O B A F G K M X), for the commands ID_COLOR_SETCLASSOCOLOR + k.
constexpr const char* kClassColorNames[] = {"OColor", "BColor", "AColor", "FColor",
                                            "GColor", "KColor", "MColor", "XColor"};

// Truncated toward zero, and held inside the int range where a value is beyond it.
int TruncatedInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(t);
}

void Redraw(CParallaxisView& view) {
    view.RenderImage();
    view.viewport()->update(view.m_clientRect);
}

void SetSpin(CParallaxisView& view, int spinId, int pos) {
    if (view.m_pFrame) {
        view.m_pFrame->SetSpinPos(spinId, pos);
    }
}

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ToColorRef(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

// What the user confirmed in one of the shell's dialogs; nothing after Cancel, and nothing
// while no dialogs are installed.
template <class Open>
auto Ask(Open open) -> decltype(open(std::declval<IViewDialogs&>())) {
    IViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs) {
        return {};
    }
    return open(*dialogs);
}

// Written and redrawn whether or not the colour dialog was confirmed.
void ChangeColor(CParallaxisView& view, const char* name) {
    if (COLORREF* color = view.FindColorSetting(name)) {
        *color = view.PickColor(*color);
        view.WriteColorSetting(*color, name);
        Redraw(view);
    }
}

}  // namespace

void CParallaxisView::OnSetTheLimit() {
    const std::optional<double> limit =
        Ask([&](IViewDialogs& d) { return d.EditLineLimit(m_lineLimit); });
    if (!limit) {
        return;
    }
    m_lineLimit = *limit;
    px::WriteProfileTenths(kSettings, QStringLiteral("LineLimit"), m_lineLimit);
    RebuildStarLines();
    Redraw(*this);
}

void CParallaxisView::OnUpdateSetTheLimit(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck((!m_showLines || m_showCustomLines) ? 2 : 0);
}

void CParallaxisView::OnSetScaleFactor() {
    const std::optional<int> scale =
        Ask([&](IViewDialogs& d) { return d.EditScale(TruncatedInt(m_scale[m_scaleIndex])); });
    if (!scale) {
        return;
    }
    SetScaleAndRedraw(static_cast<double>(*scale));
    SetSpin(*this, IDC_SCALE_SPIN, TruncatedInt(m_scale[m_scaleIndex]));
}

void CParallaxisView::OnSetViewAngle() {
    const std::optional<int> step = Ask([&](IViewDialogs& d) {
        return d.EditViewAngleStep(TruncatedInt(m_viewAngle / kDegreesPerAngleStep));
    });
    if (!step) {
        return;
    }
    SetViewAngle(static_cast<double>(*step * kDegreesPerAngleStep));
    RecomputeProjection();
    Redraw(*this);
    SetSpin(*this, IDC_VIEWANGLE_SPIN, TruncatedInt(m_viewAngle));
}

void CParallaxisView::OnUpdateSetViewAngle(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_viewMode != kFlat);
}

void CParallaxisView::OnSetEyeSeparation() {
    const std::optional<double> separation =
        Ask([&](IViewDialogs& d) { return d.EditEyeSeparation(m_eyeOffset); });
    if (!separation) {
        return;
    }
    m_eyeOffset = *separation;
    ComputeEyePositions();
    RecomputeProjection();
    Redraw(*this);
    SetSpin(*this, IDC_EYESEPARATION_SPIN, TruncatedInt(m_eyeOffset * 10.0));
}

void CParallaxisView::OnUpdateSetEyeSeparation(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_viewMode != kFlat);
}

void CParallaxisView::OnSetCoordOrigin() {
    const std::optional<Vector3> origin = Ask([&](IViewDialogs& d) {
        return d.EditOrigin(m_origin, m_pDoc ? m_pDoc : GetDocument(), m_coordType);
    });
    if (!origin) {
        return;
    }
    m_origin = *origin;
    ComputeOriginDistances();
    ComputeAxisEnds();
    RebuildStarLines();
    RecomputeProjection();
    Redraw(*this);
}

void CParallaxisView::OnSetExclusionDistance() {
    const std::optional<double> distance =
        Ask([&](IViewDialogs& d) { return d.EditMaxDistance(m_distanceFilterLimit); });
    if (!distance) {
        return;
    }
    m_distanceFilterLimit = *distance;
    px::WriteProfileTenths(kSettings, QStringLiteral("DistanceFilterLimit"), m_distanceFilterLimit);
    ComputeOriginDistances();
    // Lines follow the stars the filter shows; hand-picked lines stay as they were picked.
    if (m_distanceFilter && !m_showCustomLines) {
        RebuildStarLines();
    }
    Redraw(*this);
}

void CParallaxisView::OnSetColor(int id) {
    for (const ColorCommand& command : kColorCommands) {
        if (command.id == id) {
            ChangeColor(*this, command.name);
        }
    }
}

void CParallaxisView::OnSetClassColor(int id) {
    const int k = id - ID_COLOR_SETCLASSOCOLOR;
    if (k >= 0 && k < kClassCount) {
        ChangeColor(*this, kClassColorNames[k]);
    }
}

void CParallaxisView::OnResetToDefaultColors() {
    if (!Ask([](IViewDialogs& d) { return d.ConfirmResetColors(); })) {
        return;
    }
    SetDefaultColors();
    WriteColorSettings();
    Redraw(*this);
}

void CParallaxisView::OnSetNameFont() {
    PickFont(m_pNameFont, &m_nameColor);
    Redraw(*this);
}

void CParallaxisView::OnSetCoordFont() {
    PickFont(m_pCoordFont, &m_coordColor);
    Redraw(*this);
}

COLORREF CParallaxisView::PickColor(COLORREF initial) {
    const std::optional<QColor> chosen = px::PickColorDialog(ToQColor(initial), nullptr);
    return chosen ? ToColorRef(*chosen) : initial;
}

// The colour is shown in the dialog's effects only; the label keeps its own colour.
void CParallaxisView::PickFont(std::unique_ptr<QFont>& font, const COLORREF* color) {
    const std::optional<QFont> chosen = px::PickFontDialog(font ? *font : QFont(), nullptr);
    if (chosen) {
        font = std::make_unique<QFont>(*chosen);
    }
}

void BindSettingsCommands(CParallaxisView& view, CCommandMap& map) {
    CParallaxisView* v = &view;
    map.OnCommand(ID_VIEW_SETTHELIMIT, [v] { v->OnSetTheLimit(); });
    map.OnUpdate(ID_VIEW_SETTHELIMIT, [v](CCmdUI* ui) { v->OnUpdateSetTheLimit(ui); });
    map.OnCommand(ID_VIEW_SETSCALEFACTOR, [v] { v->OnSetScaleFactor(); });
    map.OnCommand(ID_VIEW_SETVIEWANGLE, [v] { v->OnSetViewAngle(); });
    map.OnUpdate(ID_VIEW_SETVIEWANGLE, [v](CCmdUI* ui) { v->OnUpdateSetViewAngle(ui); });
    map.OnCommand(ID_VIEW_SETEYESEPARATION, [v] { v->OnSetEyeSeparation(); });
    map.OnUpdate(ID_VIEW_SETEYESEPARATION, [v](CCmdUI* ui) { v->OnUpdateSetEyeSeparation(ui); });
    map.OnCommand(ID_VIEW_SETCOORDORIGIN, [v] { v->OnSetCoordOrigin(); });
    map.OnCommand(ID_VIEW_SETEXCLUSIONDISTANCE, [v] { v->OnSetExclusionDistance(); });
    for (const ColorCommand& command : kColorCommands) {
        map.OnCommand(command.id, [v, id = command.id] { v->OnSetColor(id); });
    }
    map.OnCommandRange(ID_COLOR_SETCLASSOCOLOR, ID_COLOR_SETCLASSXCOLOR,
                       [v](int id) { v->OnSetClassColor(id); });
    map.OnCommand(ID_COLOR_RESETTODEFAULTCOLORS, [v] { v->OnResetToDefaultColors(); });
    map.OnCommand(ID_FONTS_SETNAMEFONT, [v] { v->OnSetNameFont(); });
    map.OnCommand(ID_FONTS_SETCOORDFONT, [v] { v->OnSetCoordFont(); });
}
