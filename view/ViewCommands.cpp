/*
 * Turns the view's command tables into handlers in a CCommandMap, and after a handled command runs
 * the effects that command asks for. BindViewCommands binds the display commands first, then each
 * table in kCommandTables. BindViewCommandTable wraps each row so that a command returning true is
 * followed by RefreshView with that row's effects.
 */
#include "view/ViewCommands.h"

#include "platform/CommandRouting.h"
#include "view/CustomLines.h"
#include "view/DisplayCommands.h"
#include "view/ParallaxisView.h"
#include "view/PrintCommands.h"
#include "view/SettingsCommands.h"
#include "view/ViewpointPolls.h"

namespace {

// The view's tables besides the display commands, one per role, in binding order.
constexpr std::span<const ViewCommand> (*const kCommandTables[])() = {
    &ViewpointControlCommands,
    &SettingsDialogCommands,
    &CustomLineCommands,
    &PrintAndExportCommands,
};

}  // namespace

// The steps always run in this fixed order, however the bits were combined. For example, kEyes |
// kReproject | kRedraw runs ComputeEyePositions, then RecomputeProjection, then RenderImage, and
// then repaints the client rectangle.
void RefreshView(CParallaxisView& view, unsigned effects) {
    if (effects & kOriginMoved) {
        view.ComputeOriginDistances();
        view.ComputeAxisEnds();
    }
    if (effects & kRebuildLines) {
        view.TryRebuildStarLines();
    }
    if (effects & kResize) {
        view.ResizeOffscreenBitmap();
    }
    if (effects & kEyes) {
        view.ComputeEyePositions();
    }
    if (effects & kReproject) {
        view.RecomputeProjection();
    }
    if (effects & kRender) {
        view.RenderImage();
    }
    if (effects & kInvalidate) {
        view.viewport()->update(view.m_clientRect);
    }
}

std::span<std::span<const ViewCommand> (*const)()> ViewCommandTables() {
    return kCommandTables;
}

void BindViewCommandTable(CParallaxisView& view, CCommandMap& map,
                          std::span<const ViewCommand> table) {
    for (const ViewCommand& row : table) {
        if (row.command) {
            // The row is captured by value and the view by reference, so the view must outlive the
            // map's handlers. A false return skips the refresh.
            map.OnCommandRange(row.first, row.last, [&view, row](int id) {
                if (row.command(view, id)) {
                    RefreshView(view, row.effects);
                }
            });
        }
        if (row.update) {
            map.OnUpdateRange(row.first, row.last,
                              [&view, row](CCmdUI* cmdUI) { row.update(view, cmdUI); });
        }
    }
}

void BindViewCommands(CParallaxisView& view, CCommandMap& map) {
    BindDisplayCommands(view, map);
    for (auto table : ViewCommandTables()) {
        BindViewCommandTable(view, map, table());
    }
}
