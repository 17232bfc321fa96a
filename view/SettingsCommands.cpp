/*
 * Handles the commands that change view settings through dialogs. Each handler asks through Ask,
 * which yields nothing when the dialogs are absent or cancelled, applies what was confirmed to the
 * view, writes some values to the profile, and returns true only when something changed. The table
 * at the end binds each command id or id range to its handler, an optional update handler and the
 * effect flags applied on true. Colour commands find their setting by the profile name tied to
 * their id.
 */
#include "view/SettingsCommands.h"

#include <cmath>
#include <limits>
#include <utility>

#include "catalogue/StarRecord.h"
#include "platform/CmdUI.h"
#include "platform/CommonDialogs.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/ViewDialogs.h"

namespace {

// Profile section for the line limit and the distance filter limit.
const QString kSettings = QStringLiteral("Settings");

// The view angle is edited in 5-degree steps: 30 degrees shows as step 6.
constexpr int kDegreesPerAngleStep = 5;

// The colour commands by id, with the name each colour is kept under in section "Color".
struct ColorCommand {
    int id;
    const char* name;
};

// Searched in order by OnSetColor; an id missing here changes nothing and returns false.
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
    // NaN gives 0 and infinities clamp: 1e12 gives INT_MAX, −3.7 gives −3.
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

// Only red, green and blue pass across; the QColor made is opaque.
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
        // A value-initialised result: an empty optional, or false for the reset confirmation.
        return {};
    }
    return open(*dialogs);
}

// Written, and so redrawn, whether or not the colour dialog was confirmed.
bool ChangeColor(CParallaxisView& view, const char* name) {
    COLORREF* color = view.FindColorSetting(name);
    // An unknown name leaves every colour alone and reports no change.
    if (!color) {
        return false;
    }
    *color = view.PickColor(*color);
    view.WriteColorSetting(*color, name);
    return true;
}

}  // namespace

bool CParallaxisView::OnSetTheLimit() {
    const std::optional<double> limit =
        Ask([&](IViewDialogs& d) { return d.EditLineLimit(m_lineLimit); });
    if (!limit) {
        return false;
    }
    // All or nothing: a limit whose lines cannot be held leaves the limit and the lines.
    const double previous = std::exchange(m_lineLimit, *limit);
    if (!TryRebuildStarLines()) {
        m_lineLimit = previous;
        return false;
    }
    // Written in tenths, and only once the lines were rebuilt.
    px::WriteProfileTenths(kSettings, QStringLiteral("LineLimit"), m_lineLimit);
    return true;
}

void CParallaxisView::OnUpdateSetTheLimit(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck((!m_showLines || m_showCustomLines) ? 2 : 0);
}

bool CParallaxisView::OnSetScaleFactor() {
    const std::optional<int> scale =
        Ask([&](IViewDialogs& d) { return d.EditScale(TruncatedInt(m_scale[m_scaleIndex])); });
    if (!scale) {
        return false;
    }
    // In flat mode the image follows the scale, which it may lower; the spin shows the result.
    SetScale(static_cast<double>(*scale));
    SetViewpointControl(IDC_SCALE_SPIN);
    return true;
}

bool CParallaxisView::OnSetViewAngle() {
    const std::optional<int> step = Ask([&](IViewDialogs& d) {
        // A 37-degree angle shows as step 7; confirming it sets 35 degrees.
        return d.EditViewAngleStep(TruncatedInt(m_viewAngle / kDegreesPerAngleStep));
    });
    if (!step) {
        return false;
    }
    SetViewAngle(static_cast<double>(*step) * kDegreesPerAngleStep);
    SetViewpointControl(IDC_VIEWANGLE_SPIN);
    return true;
}

void CParallaxisView::OnUpdateSetViewAngle(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_viewMode != kFlat);
}

bool CParallaxisView::OnSetEyeSeparation() {
    const std::optional<double> separation =
        Ask([&](IViewDialogs& d) { return d.EditEyeSeparation(m_eyeOffset); });
    if (!separation) {
        return false;
    }
    // Not written to the profile here; the table's kEyes and kReproject flags follow the true
    // return.
    m_eyeOffset = *separation;
    SetViewpointControl(IDC_EYESEPARATION_SPIN);
    return true;
}

void CParallaxisView::OnUpdateSetEyeSeparation(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_viewMode != kFlat);
}

bool CParallaxisView::OnSetCoordOrigin() {
    const std::optional<Vector3> origin = Ask([&](IViewDialogs& d) {
        // m_pDoc is set when rendering and may still be null, so the document is then fetched
        // directly.
        return d.EditOrigin(m_origin, m_pDoc ? m_pDoc : GetDocument(), m_coordType);
    });
    if (!origin) {
        return false;
    }
    // The origin is not saved; the table's flags move the origin, rebuild lines and reproject.
    m_origin = *origin;
    return true;
}

bool CParallaxisView::OnSetExclusionDistance() {
    const std::optional<double> distance =
        Ask([&](IViewDialogs& d) { return d.EditMaxDistance(m_distanceFilterLimit); });
    if (!distance) {
        return false;
    }
    m_distanceFilterLimit = *distance;
    px::WriteProfileTenths(kSettings, QStringLiteral("DistanceFilterLimit"), m_distanceFilterLimit);
    // The filter compares these distances and the table asks only for a redraw, so distances and
    // lines are updated here; a failed rebuild still reports a change.
    ComputeOriginDistances();
    // Lines follow the stars the filter shows; hand-picked lines stay as they were picked.
    if (m_distanceFilter && !m_showCustomLines) {
        TryRebuildStarLines();
    }
    return true;
}

bool CParallaxisView::OnSetColor(int id) {
    for (const ColorCommand& command : kColorCommands) {
        if (command.id == id) {
            return ChangeColor(*this, command.name);
        }
    }
    return false;
}

bool CParallaxisView::OnSetClassColor(int id) {
    // Class commands are taken as consecutive ids from the O class; anything outside
    // 0..kClassCount−1 returns false before the names are indexed.
    const int k = id - ID_COLOR_SETCLASSOCOLOR;
    return k >= 0 && k < kClassCount && ChangeColor(*this, kClassColorNames[k]);
}

bool CParallaxisView::OnResetToDefaultColors() {
    // With no dialogs Ask returns false, so nothing is reset.
    if (!Ask([](IViewDialogs& d) { return d.ConfirmResetColors(); })) {
        return false;
    }
    SetDefaultColors();
    WriteColorSettings();
    return true;
}

// Redrawn whether or not the font dialog was confirmed.
bool CParallaxisView::OnSetNameFont() {
    PickFont(m_pNameFont, &m_nameColor);
    return true;
}

bool CParallaxisView::OnSetCoordFont() {
    PickFont(m_pCoordFont, &m_coordColor);
    return true;
}

COLORREF CParallaxisView::PickColor(COLORREF initial) {
    const std::optional<QColor> chosen = px::PickColorDialog(ToQColor(initial), nullptr);
    return chosen ? ToColorRef(*chosen) : initial;
}

// The colour is shown in the dialog's effects only; the label keeps its own colour.
void CParallaxisView::PickFont(std::unique_ptr<QFont>& font, const COLORREF* color) {
    // With no font yet the dialog starts from a default QFont; the font is replaced only when the
    // dialog is confirmed.
    const std::optional<QFont> chosen = px::PickFontDialog(font ? *font : QFont(), nullptr);
    if (chosen) {
        font = std::make_unique<QFont>(*chosen);
    }
}

namespace {

// Capture-free lambdas, so they convert to the plain function pointers the constexpr table holds;
// id is the command id that was run.
#define PX_COMMAND(call) [](CParallaxisView& v, int id) { return v.call; }
#define PX_UPDATE(call) [](CParallaxisView& v, CCmdUI* ui) { v.call; }

// clang-format off
constexpr ViewCommand kSettingsCommands[] = {
    {ID_VIEW_SETTHELIMIT,          ID_VIEW_SETTHELIMIT,          PX_COMMAND(OnSetTheLimit()),          PX_UPDATE(OnUpdateSetTheLimit(ui)),      kRedraw},
    {ID_VIEW_SETSCALEFACTOR,       ID_VIEW_SETSCALEFACTOR,       PX_COMMAND(OnSetScaleFactor()),       nullptr,                                 kRedraw},
    {ID_VIEW_SETVIEWANGLE,         ID_VIEW_SETVIEWANGLE,         PX_COMMAND(OnSetViewAngle()),         PX_UPDATE(OnUpdateSetViewAngle(ui)),     kReproject | kRedraw},
    {ID_VIEW_SETEYESEPARATION,     ID_VIEW_SETEYESEPARATION,     PX_COMMAND(OnSetEyeSeparation()),     PX_UPDATE(OnUpdateSetEyeSeparation(ui)), kEyes | kReproject | kRedraw},
    {ID_VIEW_SETCOORDORIGIN,       ID_VIEW_SETCOORDORIGIN,       PX_COMMAND(OnSetCoordOrigin()),       nullptr,                                 kOriginMoved | kRebuildLines | kReproject | kRedraw},
    {ID_VIEW_SETEXCLUSIONDISTANCE, ID_VIEW_SETEXCLUSIONDISTANCE, PX_COMMAND(OnSetExclusionDistance()), nullptr,                                 kRedraw},
    {ID_COLOR_SETLINECOLOR,        ID_COLOR_SETBACKGROUNDCOLOR,  PX_COMMAND(OnSetColor(id)),           nullptr,                                 kRedraw},
    {ID_COLOR_SETCLASSOCOLOR,      ID_COLOR_SETCLASSXCOLOR,      PX_COMMAND(OnSetClassColor(id)),      nullptr,                                 kRedraw},
    {ID_COLOR_SETXYPLANECOLOR,     ID_COLOR_SETXYPLANECOLOR,     PX_COMMAND(OnSetColor(id)),           nullptr,                                 kRedraw},
    {ID_COLOR_SETAXISCOLOR,        ID_COLOR_SETAXISCOLOR,        PX_COMMAND(OnSetColor(id)),           nullptr,                                 kRedraw},
    {ID_COLOR_SETXZPLANECOLOR,     ID_COLOR_SETYZPLANECOLOR,     PX_COMMAND(OnSetColor(id)),           nullptr,                                 kRedraw},
    {ID_COLOR_RESETTODEFAULTCOLORS, ID_COLOR_RESETTODEFAULTCOLORS, PX_COMMAND(OnResetToDefaultColors()), nullptr,                              kRedraw},
    {ID_FONTS_SETNAMEFONT,         ID_FONTS_SETNAMEFONT,         PX_COMMAND(OnSetNameFont()),          nullptr,                                 kRedraw},
    {ID_FONTS_SETCOORDFONT,        ID_FONTS_SETCOORDFONT,        PX_COMMAND(OnSetCoordFont()),         nullptr,                                 kRedraw},
};
// clang-format on

#undef PX_COMMAND
#undef PX_UPDATE

}  // namespace

// A view over the static table, valid for the program's whole run.
std::span<const ViewCommand> SettingsDialogCommands() {
    return kSettingsCommands;
}
