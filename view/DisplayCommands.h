#pragma once

#include <span>

class CCmdUI;
class CCommandMap;
class CParallaxisView;

// The display switches and choices, one row per command: the switches toggle a flag, the
// choices set the star image, the coordinate type or the display mode to the row's value.
enum class DisplayChoice { Toggle, StarImage, CoordType, DisplayMode };

// When a switch's item shows the indeterminate state 2 instead of its flag.
enum class CheckRule {
    Flag,              // never
    LinesOffOrCustom,  // "Show Lines" off or customized lines on
    LinesOff,          // "Show Lines" off
    LinesOffOrFlat,    // "Show Lines" off or the flat mode
};

struct DisplayCommand {
    int id;        // the menu item's command
    int buttonId;  // a bar's button for the same choice, 0 when none
    DisplayChoice kind;
    int& (*flag)(CParallaxisView& view);  // the switch a toggle flips
    int value;                            // the value a choice sets
    const char* key;                      // written to "Settings"
    unsigned effects;                     // after the profile write (ViewCommands.h)
    CheckRule rule;                       // a switch's update state
    int groupFirst = 0;                   // a choice's radio group of menu items
    int groupLast = 0;
};

std::span<const DisplayCommand> DisplayCommandTable();
// The row of a menu or button id, or nullptr.
const DisplayCommand* FindDisplayCommand(int id);

// The check state a switch's items show: its flag, or 2 when its rule says so.
int SwitchCheckState(CParallaxisView& view, const DisplayCommand& row);

void BindDisplayCommands(CParallaxisView& view, CCommandMap& map);
