/*
 * Drives the view's display switches and choices from one table of DisplayCommand rows. Each row
 * names a menu id and an optional bar button, the flag or value it sets, its profile key, its
 * refresh effects and its check rule. BindDisplayCommands registers the spectral-class and
 * display-mode ranges first. It then walks the table and adds a command and an update handler for
 * every id not already answered, so the ranges take precedence. Toggles flip a flag, while choices
 * set the star image, coordinate type or display mode; each writes its setting before refreshing
 * the view.
 */
#include "view/DisplayCommands.h"

#include <QString>

#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/ViewCommands.h"

namespace {

using enum DisplayChoice;
using enum CheckRule;

const QString kSettings = QStringLiteral("Settings");

// A template on the class index gives each spectral-class row its own plain function, which the
// table's function-pointer flag field can hold.
template <int Class>
int& ClassFlag(CParallaxisView& v) {
    return v.m_showClass[Class];
}

// A captureless lambda converts to the table's int& (*)(CParallaxisView&) field; the macro is
// undefined right after the table.
#define PX_FLAG(member) [](CParallaxisView& v) -> int& { return v.member; }

// Switches that change which lines are drawn ask for a rebuild. OnSwitch performs the
// kRebuildLines part itself and hands only the remaining bits to RefreshView.
constexpr unsigned kLines = kRebuildLines | kRedraw;
// A coordinate change moves the origin, resizes and reprojects, because OnCoordType resets the
// origin and positions depend on the coordinate type.
constexpr unsigned kCoordEffects = kOriginMoved | kResize | kReproject | kRedraw;
constexpr unsigned kModeEffects = kResize | kRedraw;  // the resize only into or out of flat

// clang-format off
constexpr DisplayCommand kDisplayCommands[] = {
    // id                               button  kind   flag                        value key                 effects  rule
    {ID_VIEW_SHOWNAMES,                 0, Toggle, PX_FLAG(m_showNames),        0, "ShowNames",        kRedraw, Flag},
    {ID_VIEW_SHOWCOORDS,                0, Toggle, PX_FLAG(m_showCoords),       0, "ShowCoords",       kRedraw, Flag},
    {ID_VIEW_SHOWCOORDDECIMALS,         0, Toggle, PX_FLAG(m_showDecimalCoord), 0, "ShowDecimalCoord", kRedraw, Flag},
    {ID_VIEW_SHOWLINES,                 0, Toggle, PX_FLAG(m_showLines),        0, "ShowLines",        kRedraw, Flag},
    {ID_VIEW_LINESWITHINSETLIMIT,       0, Toggle, PX_FLAG(m_showLineLimit),    0, "ShowLineLimit",    kLines,  LinesOffOrCustom},
    {ID_VIEW_LINESTOCLOSESTNEIGHBOR,    0, Toggle, PX_FLAG(m_showLineClosest),  0, "ShowLineClosest",  kLines,  LinesOffOrCustom},
    {ID_VIEW_SHOWXYZAXIS,               0, Toggle, PX_FLAG(m_showXYZAxis),      0, "ShowXYZAxis",      kRedraw, LinesOff},
    {ID_VIEW_SHOWXYPLANE,               0, Toggle, PX_FLAG(m_showXYPlane),      0, "ShowXYPlane",      kLines,  LinesOff},
    {ID_VIEW_SHOWXZPLANE,               0, Toggle, PX_FLAG(m_showXZPlane),      0, "ShowXZPlane",      kLines,  LinesOffOrFlat},
    {ID_VIEW_SHOWYZPLANE,               0, Toggle, PX_FLAG(m_showYZPlane),      0, "ShowYZPlane",      kLines,  LinesOffOrFlat},
    {ID_VIEW_ALTITUDEFROMXYPLANE,       0, Toggle, PX_FLAG(m_showLineAltXY),    0, "ShowLineAltXY",    kRedraw, LinesOffOrFlat},
    {ID_VIEW_LINESHADOWONXYPLANE,       0, Toggle, PX_FLAG(m_showLineShadow),   0, "ShowLineShadow",   kLines,  LinesOffOrFlat},
    {ID_VIEW_RADIALSONXYPLANE,          0, Toggle, PX_FLAG(m_showRadials),      0, "ShowRadials",      kLines,  LinesOffOrFlat},
    {ID_VIEW_LABELLINELENGTHS,          0, Toggle, PX_FLAG(m_labelLineLength),  0, "LabelLineLength",  kRedraw, Flag},
    {ID_VIEW_EXCLUDESTARSTOODISTANT,    0, Toggle, PX_FLAG(m_distanceFilter),   0, "DistanceFilter",   kLines,  Flag},
    {ID_VIEW_CLASSO,                    0, Toggle, &ClassFlag<0>,               0, "ShowClassO",       kLines,  Flag},
    {ID_VIEW_CLASSB,                    0, Toggle, &ClassFlag<1>,               0, "ShowClassB",       kLines,  Flag},
    {ID_VIEW_CLASSA,                    0, Toggle, &ClassFlag<2>,               0, "ShowClassA",       kLines,  Flag},
    {ID_VIEW_CLASSF,                    0, Toggle, &ClassFlag<3>,               0, "ShowClassF",       kLines,  Flag},
    {ID_VIEW_CLASSG,                    0, Toggle, &ClassFlag<4>,               0, "ShowClassG",       kLines,  Flag},
    {ID_VIEW_CLASSK,                    0, Toggle, &ClassFlag<5>,               0, "ShowClassK",       kLines,  Flag},
    {ID_VIEW_CLASSM,                    0, Toggle, &ClassFlag<6>,               0, "ShowClassM",       kLines,  Flag},
    {ID_VIEW_CLASSUNKNOWN,              0, Toggle, &ClassFlag<7>,               0, "ShowClassX",       kLines,  Flag},
    // Choices: the menu items carry a radio mark over their group, the buttons a check.
    {ID_VIEW_PICTURES,       0,                     StarImage,   nullptr, 1,         "ShowBitmapStars", kRedraw,       Flag, ID_VIEW_PICTURES, ID_VIEW_CROSSHAIRS},
    {ID_VIEW_CROSSHAIRS,     0,                     StarImage,   nullptr, 0,         "ShowBitmapStars", kRedraw,       Flag, ID_VIEW_PICTURES, ID_VIEW_CROSSHAIRS},
    {ID_VIEW_EQUATORIALCOORDS, ID_MODEBAR_EQUATORIAL, CoordType, nullptr, 0,         "CoordType",       kCoordEffects, Flag, ID_VIEW_EQUATORIALCOORDS, ID_VIEW_GALACTICCOORDS},
    {ID_VIEW_GALACTICCOORDS, ID_MODEBAR_GALACTIC,   CoordType,   nullptr, 1,         "CoordType",       kCoordEffects, Flag, ID_VIEW_EQUATORIALCOORDS, ID_VIEW_GALACTICCOORDS},
    {ID_VIEW_FLATVIEW,       ID_MODEBAR_FLAT,       DisplayMode, nullptr, kFlat,     "ViewMode",        kModeEffects,  Flag, ID_VIEW_FLATVIEW, ID_VIEW_ANAGLYPHVIEW},
    {ID_VIEW_CROSSEYEDVIEW,  ID_MODEBAR_CROSSEYED,  DisplayMode, nullptr, kCrossEyed, "ViewMode",       kModeEffects,  Flag, ID_VIEW_FLATVIEW, ID_VIEW_ANAGLYPHVIEW},
    {ID_VIEW_WIDEEYEDVIEW,   ID_MODEBAR_WIDEEYED,   DisplayMode, nullptr, kWideEyed, "ViewMode",        kModeEffects,  Flag, ID_VIEW_FLATVIEW, ID_VIEW_ANAGLYPHVIEW},
    {ID_VIEW_ANAGLYPHVIEW,   ID_MODEBAR_ANAGLYPH,   DisplayMode, nullptr, kAnaglyph, "ViewMode",        kModeEffects,  Flag, ID_VIEW_FLATVIEW, ID_VIEW_ANAGLYPHVIEW},
};
// clang-format on

#undef PX_FLAG

// Table keys are ASCII literals, read as Latin-1 into the "Settings" section.
void WriteSetting(const char* key, int value) {
    px::WriteProfileInt(kSettings, QString::fromLatin1(key), value);
}

// Whether the row's choice is the current one.
bool IsCurrent(const CParallaxisView& view, const DisplayCommand& row) {
    // StarImage compares only zero against non-zero, so any non-zero m_showBitmapStars makes the
    // pictures row (value 1) current. Toggle rows have no current value and give false.
    switch (row.kind) {
        case StarImage:
            return (view.m_showBitmapStars != 0) == (row.value != 0);
        case CoordType:
            return view.m_coordType == row.value;
        case DisplayMode:
            return view.m_viewMode == row.value;
        case Toggle:
            break;
    }
    return false;
}

// All or nothing: a switch whose lines cannot be held stays as it was, and so do the lines.
void OnSwitch(CParallaxisView& view, const DisplayCommand& row) {
    // The flag is flipped before the rebuild, so the rebuild works from the new state. On failure
    // it is flipped back, and neither the profile nor the view is touched.
    int& flag = row.flag(view);
    flag = !flag;
    if ((row.effects & kRebuildLines) && !view.TryRebuildStarLines()) {
        flag = !flag;
        return;
    }
    // The setting is written only after a successful rebuild. kRebuildLines is masked out because
    // the rebuild has already run.
    WriteSetting(row.key, flag);
    RefreshView(view, row.effects & ~kRebuildLines);
}

// The pictures row stores 1 and the crosshairs row 0, both under "ShowBitmapStars".
void OnStarImage(CParallaxisView& view, const DisplayCommand& row) {
    view.m_showBitmapStars = row.value;
    WriteSetting(row.key, row.value);
    RefreshView(view, row.effects);
}

// The filter's distances and the axes follow the reset origin (kOriginMoved).
void OnCoordType(CParallaxisView& view, const DisplayCommand& row) {
    view.m_coordType = static_cast<short>(row.value);
    WriteSetting(row.key, row.value);
    // The origin reset and filter switch-off happen even when the chosen type is already current,
    // and the filter's off state is written to the profile too.
    view.m_origin = {0.0, 0.0, 0.0};
    view.m_distanceFilter = 0;
    WriteSetting("DistanceFilter", 0);
    RefreshView(view, row.effects);
}

void OnChoiceUpdate(CParallaxisView& view, const DisplayCommand& row, CCmdUI* cmdUI) {
    // A bar button gets a plain check. For example, with m_coordType 1 the galactic button shows 1
    // and the equatorial button shows 0.
    if (cmdUI->m_nID == row.buttonId) {
        cmdUI->SetCheck(IsCurrent(view, row) ? 1 : 0);
        return;
    }
    // The enabled test before a command carries no menu: it is left alone, so the command
    // stays enabled and runs.
    if (cmdUI->m_pMenu && IsCurrent(view, row)) {
        cmdUI->SetRadio(true, row.groupFirst, row.groupLast);
    }
}

// A display-mode row goes through OnSetDisplayMode with its menu id, which looks the row up again
// by that id.
void OnChoice(CParallaxisView& view, const DisplayCommand& row) {
    switch (row.kind) {
        case StarImage:
            OnStarImage(view, row);
            break;
        case CoordType:
            OnCoordType(view, row);
            break;
        case DisplayMode:
            view.OnSetDisplayMode(row.id);
            break;
        case Toggle:
            OnSwitch(view, row);
            break;
    }
}

}  // namespace

std::span<const DisplayCommand> DisplayCommandTable() {
    return kDisplayCommands;
}

// This is a linear search in table order that matches the menu id or a non-zero button id. The
// first match wins, so a button resolves to the same row as its menu item.
const DisplayCommand* FindDisplayCommand(int id) {
    for (const DisplayCommand& row : kDisplayCommands) {
        if (row.id == id || (row.buttonId != 0 && row.buttonId == id)) {
            return &row;
        }
    }
    return nullptr;
}

// For example, Show XZ Plane with Show Lines on in the flat mode gives 2, while in the anaglyph
// mode with its flag set it gives 1.
int SwitchCheckState(CParallaxisView& view, const DisplayCommand& row) {
    const bool linesOff = view.m_showLines == 0;
    bool indeterminate = false;
    switch (row.rule) {
        case Flag:
            break;
        case LinesOffOrCustom:
            indeterminate = linesOff || view.m_showCustomLines != 0;
            break;
        case LinesOff:
            indeterminate = linesOff;
            break;
        case LinesOffOrFlat:
            indeterminate = linesOff || view.m_viewMode == kFlat;
            break;
    }
    return indeterminate ? 2 : (row.flag(view) != 0 ? 1 : 0);
}

// This is reached through the class range; an id without a Toggle row is ignored.
void CParallaxisView::OnShowSpectralClass(int id) {
    if (const DisplayCommand* row = FindDisplayCommand(id); row && row->kind == Toggle) {
        OnSwitch(*this, *row);
    }
}

// An id without a DisplayMode row leaves the mode unchanged but still resets the scale index,
// writes the setting and refreshes.
void CParallaxisView::OnSetDisplayMode(int id) {
    const short old = m_viewMode;
    const DisplayCommand* row = FindDisplayCommand(id);
    if (row && row->kind == DisplayMode) {
        m_viewMode = static_cast<short>(row->value);
    }
    // The flat mode uses scale entry 1 and the stereo modes use entry 0.
    m_scaleIndex = m_viewMode == kFlat ? 1 : 0;
    WriteSetting("ViewMode", m_viewMode);
    SetViewpointControl(IDC_SCALE_SPIN);
    // A resize is needed only when the flat mode is entered or left. For example, cross-eyed to
    // anaglyph drops kResize, while flat to cross-eyed keeps it.
    const bool resize = old == kFlat || m_viewMode == kFlat;
    RefreshView(*this, resize ? kModeEffects : kModeEffects & ~kResize);
}

void BindDisplayCommands(CParallaxisView& view, CCommandMap& map) {
    // The ranges are bound before the table loop, so the loop's FindCommand and FindUpdate checks
    // find them.
    map.OnCommandRange(ID_VIEW_CLASSO, ID_VIEW_CLASSUNKNOWN,
                       [&view](int id) { view.OnShowSpectralClass(id); });
    map.OnCommandRange(ID_VIEW_FLATVIEW, ID_VIEW_ANAGLYPHVIEW,
                       [&view](int id) { view.OnSetDisplayMode(id); });
    map.OnCommandRange(ID_MODEBAR_FLAT, ID_MODEBAR_ANAGLYPH,
                       [&view](int id) { view.OnSetDisplayMode(id); });
    // The mode buttons' range holds one id on no bar: it shows unchecked.
    map.OnUpdateRange(ID_MODEBAR_FLAT, ID_MODEBAR_ANAGLYPH, [&view](CCmdUI* cmdUI) {
        const DisplayCommand* row = FindDisplayCommand(cmdUI->m_nID);
        cmdUI->SetCheck(row && IsCurrent(view, *row) ? 1 : 0);
    });
    for (const DisplayCommand& row : kDisplayCommands) {
        // r points into the static table, so the handlers can keep it. The view is captured by
        // reference and has to outlive the map's handlers.
        const DisplayCommand* r = &row;
        // Both ids of a row get handlers; a button id of 0 means no button and is skipped.
        for (int id : {row.id, row.buttonId}) {
            if (id == 0) {
                continue;
            }
            // The ranges above answer for their ids already.
            if (!map.FindCommand(id)) {
                map.OnCommand(id, [&view, r] { OnChoice(view, *r); });
            }
            // The two checks are separate because a range may give an id a command without an
            // update. The class ids and the flat-to-anaglyph menu ids have command ranges only, so
            // they still get their update handlers here, while the mode buttons have both and are
            // skipped.
            if (map.FindUpdate(id)) {
                continue;
            }
            // Toggle rows show SwitchCheckState; choice rows show a check on their button or a
            // radio mark in their menu group.
            if (row.kind == Toggle) {
                map.OnUpdate(
                    id, [&view, r](CCmdUI* cmdUI) { cmdUI->SetCheck(SwitchCheckState(view, *r)); });
            } else {
                map.OnUpdate(id, [&view, r](CCmdUI* cmdUI) { OnChoiceUpdate(view, *r, cmdUI); });
            }
        }
    }
}
