#pragma once

#include <span>

class CCmdUI;
class CCommandMap;
class CParallaxisView;

// What a view command does to the picture once it changed the view. RefreshView runs the
// effects in this order, the one place that order is kept.
enum ViewEffect : unsigned {
    kNoEffect = 0,
    kOriginMoved = 1u << 0,   // ComputeOriginDistances, then ComputeAxisEnds
    kRebuildLines = 1u << 1,  // TryRebuildStarLines
    kResize = 1u << 2,        // ResizeOffscreenBitmap
    kEyes = 1u << 3,          // ComputeEyePositions
    kReproject = 1u << 4,     // RecomputeProjection
    kRender = 1u << 5,        // RenderImage
    kInvalidate = 1u << 6,    // the window is repainted from the image
};
// Every command ends this way.
inline constexpr unsigned kRedraw = kRender | kInvalidate;

void RefreshView(CParallaxisView& view, unsigned effects);

// One row of a table of view commands: an id or a range of ids, the command handler (given
// the id; it returns whether the view changed, so that the effects follow: a cancelled
// dialog returns false), the update handler and the effects. Either handler may be null.
struct ViewCommand {
    int first;
    int last;
    bool (*command)(CParallaxisView& view, int id);
    void (*update)(CParallaxisView& view, CCmdUI* cmdUI);
    unsigned effects;
};

// The view's command map: its command and update handlers by id, the first target the frame
// routes commands and update requests to. Binds the display commands, the viewpoint controls
// and status panes, then every table of ViewCommandTables().
void BindViewCommands(CParallaxisView& view, CCommandMap& map);

// The tables of the view's other roles (dialogs, files, printing), bound in this order. A role
// adds its commands as a function returning its table, listed in ViewCommands.cpp.
std::span<std::span<const ViewCommand> (*const)()> ViewCommandTables();

// Binds one table's rows into the map.
void BindViewCommandTable(CParallaxisView& view, CCommandMap& map,
                          std::span<const ViewCommand> table);
