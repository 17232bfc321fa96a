/*
 * Describes the main menu, the accelerators and four toolbars as constexpr tables. kMainMenu is a
 * flat list in which each entry's depth encodes the nesting. kAccelerators maps key text to
 * command ids. Each kToolbar array lists button ids, with 0 marking a gap. kToolbarResources ties
 * each array to a resource id and a button size, and FindToolbarResource looks an entry up by that
 * id.
 */
#pragma once

#include <span>

#include "res/ResourceIds.h"

// The main menu, the accelerator table and the toolbar resources, as data.
namespace px {

// One menu entry. A popup (id kMenuPopup) owns the entries that follow it one level deeper;
// a separator has id kMenuSeparator and no text.
inline constexpr int kMenuPopup = -1;
// Equal to ID_SEPARATOR; no other id in ResourceIds.h is 0, so separators are recognised by id
// rather than by empty text.
inline constexpr int kMenuSeparator = 0;

// One entry of the flattened menu tree; table order is the display order.
struct MenuItemDef {
    // Nesting level: 0 is a top-level popup, and each entry belongs to the nearest earlier popup
    // one level shallower.
    int depth;
    // A command id, kMenuPopup or kMenuSeparator.
    int id;
    // Display text: '&' comes before the mnemonic letter, and a tab separates the shortcut shown
    // at the right, as in "&Print...\tCtrl+P".
    const char* text;
};

// Worked: "Set Display Mode" at depth 1 owns the four depth-2 display entries, and the depth-1
// separator after them ends that popup and belongs to View again. Each depth-0 popup closes every
// open level, so each top-level block starts fresh.
inline constexpr MenuItemDef kMainMenu[] = {
    {0, kMenuPopup, "&File"},
    {1, ID_FILE_OPEN, "Load Star List..."},
    {1, ID_FILE_LOADVIEW, "Load View..."},
    {1, kMenuSeparator, ""},
    {1, ID_FILE_SAVEVIEW, "Save View..."},
    {1, ID_FILE_SAVESCREENASBMPFILE, "Save Screen as BMP File"},
    {1, kMenuSeparator, ""},
    {1, ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {1, ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {1, ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {1, kMenuSeparator, ""},
    {1, ID_FILE_MRU_FILE1, "Recent File"},
    {1, kMenuSeparator, ""},
    {1, ID_APP_EXIT, "E&xit"},

    {0, kMenuPopup, "Controls"},
    {1, ID_VIEW_TOOLBAR, "&Tool bar"},
    {1, ID_CONTROLS_MODEBAR, "Mode bar"},
    {1, ID_CONTROLS_SHOWBAR, "Show Bar"},
    {1, ID_VIEW_STATUS_BAR, "&Status Bar"},

    {0, kMenuPopup, "&View"},
    {1, kMenuPopup, "Set Display Mode"},
    {2, ID_VIEW_FLATVIEW, "Flat View"},
    {2, ID_VIEW_CROSSEYEDVIEW, "Cross-Eyed View"},
    {2, ID_VIEW_WIDEEYEDVIEW, "Wide-Eyed View"},
    {2, ID_VIEW_ANAGLYPHVIEW, "Anaglyph View"},
    {1, kMenuSeparator, ""},
    {1, ID_VIEW_SHOWNAMES, "Show Names"},
    {1, kMenuSeparator, ""},
    {1, ID_VIEW_SHOWLINES, "Show Lines"},
    {1, kMenuPopup, "Set Line Types"},
    {2, ID_VIEW_LINESWITHINSETLIMIT, "Lines Within Set Limit"},
    {2, ID_VIEW_SETTHELIMIT, "Set the Limit..."},
    {2, kMenuSeparator, ""},
    {2, ID_VIEW_LINESTOCLOSESTNEIGHBOR, "Lines to Closest Neighbor"},
    {2, kMenuSeparator, ""},
    {2, ID_VIEW_CUSTOMIZEDLINES, "Customized Lines"},
    {2, ID_VIEW_SETCUSTOMIZED, "Set Customized"},
    {2, kMenuSeparator, ""},
    {2, ID_VIEW_SHOWXYZAXIS, "Show XYZ Axis"},
    {2, ID_VIEW_SHOWXYPLANE, "Show X-Y plane"},
    {2, ID_VIEW_SHOWXZPLANE, "Show X-Z plane"},
    {2, ID_VIEW_SHOWYZPLANE, "Show Y-Z plane"},
    {2, ID_VIEW_ALTITUDEFROMXYPLANE, "Altitude from X-Y plane"},
    {2, ID_VIEW_ALTITUDEFROMXZPLANE, "Altitude from X-Z plane"},
    {2, ID_VIEW_ALTITUDEFROMYZPLANE, "Altitude from Y-Z plane"},
    {2, ID_VIEW_LINESHADOWONXYPLANE, "Line Shadow on X-Y plane"},
    {2, ID_VIEW_RADIALSONXYPLANE, "Radials on X-Y plane"},
    {1, ID_VIEW_LABELLINELENGTHS, "Label Line Lengths"},
    {1, kMenuSeparator, ""},
    {1, ID_VIEW_SHOWCOORDS, "Show Co-ords"},
    {1, ID_VIEW_SHOWCOORDDECIMALS, "Show Co-ord Decimals"},
    {1, kMenuPopup, "Set Co-ord Mode"},
    {2, ID_VIEW_EQUATORIALCOORDS, "Equitorial Co-ords"},
    {2, ID_VIEW_GALACTICCOORDS, "Galactic Co-ords"},
    {1, ID_VIEW_SETCOORDORIGIN, "Set Co-ord Origin"},
    {1, kMenuPopup, "Filter by Distance"},
    {2, ID_VIEW_EXCLUDESTARSTOODISTANT, "Exclude stars too distant"},
    {2, ID_VIEW_SETEXCLUSIONDISTANCE, "Set Exclusion Distance"},
    {1, kMenuSeparator, ""},
    {1, kMenuPopup, "Show Spectral Class"},
    {2, ID_VIEW_CLASSO, "Class O"},
    {2, ID_VIEW_CLASSB, "Class B"},
    {2, ID_VIEW_CLASSA, "Class A"},
    {2, ID_VIEW_CLASSF, "Class F"},
    {2, ID_VIEW_CLASSG, "Class G"},
    {2, ID_VIEW_CLASSK, "Class K"},
    {2, ID_VIEW_CLASSM, "Class M"},
    {2, ID_VIEW_CLASSUNKNOWN, "Class Unknown"},
    {1, kMenuPopup, "Set Star Image"},
    {2, ID_VIEW_PICTURES, "Pictures"},
    {2, ID_VIEW_CROSSHAIRS, "Cross-Hairs"},
    {1, kMenuSeparator, ""},
    {1, ID_VIEW_SETSCALEFACTOR, "Set Scale Factor..."},
    {1, ID_VIEW_SETVIEWANGLE, "Set View Angle..."},
    {1, ID_VIEW_SETEYESEPARATION, "Set Eye Separation..."},

    {0, kMenuPopup, "Color"},
    {1, ID_COLOR_SETBACKGROUNDCOLOR, "Set Background Color..."},
    {1, ID_COLOR_SETLINECOLOR, "Set Line Color..."},
    {1, ID_COLOR_SETNAMECOLOR, "Set Name Color..."},
    {1, ID_COLOR_SETCOORDCOLOR, "Set Co-ord Color..."},
    {1, ID_COLOR_SETALTITUDELINECOLOR, "Set Altitude Line Color..."},
    {1, kMenuPopup, "Set Spectral Colors"},
    {2, ID_COLOR_SETCLASSOCOLOR, "Set Class O Color..."},
    {2, ID_COLOR_SETCLASSBCOLOR, "Set Class B Color..."},
    {2, ID_COLOR_SETCLASSACOLOR, "Set Class A Color..."},
    {2, ID_COLOR_SETCLASSFCOLOR, "Set Class F Color..."},
    {2, ID_COLOR_SETCLASSGCOLOR, "Set Class G Color..."},
    {2, ID_COLOR_SETCLASSKCOLOR, "Set Class K Color..."},
    {2, ID_COLOR_SETCLASSMCOLOR, "Set Class M Color..."},
    {2, ID_COLOR_SETCLASSXCOLOR, "Set Class X Color..."},
    {1, ID_COLOR_SETXYPLANECOLOR, "Set X-Y Plane Color"},
    {1, ID_COLOR_SETXZPLANECOLOR, "Set X-Z Plane Color"},
    {1, ID_COLOR_SETYZPLANECOLOR, "Set Y-Z Plane Color"},
    {1, ID_COLOR_SETAXISCOLOR, "Set Axis Color"},
    {1, kMenuSeparator, ""},
    {1, ID_COLOR_RESETTODEFAULTCOLORS, "Reset to default colors"},

    {0, kMenuPopup, "Fonts"},
    {1, ID_FONTS_SETNAMEFONT, "Set Name Font"},
    {1, ID_FONTS_SETCOORDFONT, "Set Co-ord Font"},

    {0, kMenuPopup, "&Help"},
    {1, ID_HELP_FINDER, "&Help Topics"},
    {1, kMenuSeparator, ""},
    {1, ID_APP_ABOUT, "&About Parallaxis..."},
};

// Accelerator table 128; keys in QKeySequence's portable text.
struct AcceleratorDef {
    // Parsed as QKeySequence's portable text, for example "Alt+Backspace".
    const char* keys;
    // Command sent; one id may appear under several keys.
    int id;
};

// Undo, cut, copy and paste each have two bindings, so a lookup by id can find more than one key;
// the table holds 16 entries.
inline constexpr AcceleratorDef kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},       {"Ctrl+O", ID_FILE_OPEN},   {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},     {"Ctrl+Z", ID_EDIT_UNDO},   {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},       {"Shift+Del", ID_EDIT_CUT}, {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Ins", ID_EDIT_COPY},    {"Ctrl+V", ID_EDIT_PASTE},  {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},          {"Shift+F6", ID_PREV_PANE}, {"F1", ID_HELP},
    {"Shift+F1", ID_CONTEXT_HELP},
};

// Toolbar resources in the toolbar layout: version, button size, ids in order (0 separates).
// The bitmap ":/images/toolbar<id>.png" holds one picture per non-zero id, left to right.
inline constexpr int kToolbar128[] = {ID_TOOLBAR_SLOT_PLACEHOLDER, ID_VIEW_SETCOORDORIGIN,
                                      ID_VIEW_EXCLUDESTARSTOODISTANT, ID_VIEW_SETEXCLUSIONDISTANCE};

// Six pictures for seven entries: the 0 after the coordinate pair is a gap, so ID_MODEBAR_FLAT
// takes picture 2 and ID_MODEBAR_ANAGLYPH picture 5.
inline constexpr int kToolbar151[] = {
    ID_MODEBAR_EQUATORIAL, ID_MODEBAR_GALACTIC, 0, ID_MODEBAR_FLAT, ID_MODEBAR_CROSSEYED,
    ID_MODEBAR_WIDEEYED,   ID_MODEBAR_ANAGLYPH};

// 29 entries, five of them gaps, so toolbar153.png has to hold 24 pictures; ID_VIEW_CLASSO is the
// picture at index 16.
inline constexpr int kToolbar153[] = {
    ID_VIEW_SHOWNAMES,
    ID_VIEW_SHOWCOORDS,
    0,
    ID_VIEW_SHOWLINES,
    0,
    ID_VIEW_LINESWITHINSETLIMIT,
    ID_VIEW_SETTHELIMIT,
    ID_VIEW_LINESTOCLOSESTNEIGHBOR,
    ID_VIEW_CUSTOMIZEDLINES,
    ID_VIEW_SETCUSTOMIZED,
    0,
    ID_VIEW_ALTITUDEFROMXYPLANE,
    ID_VIEW_LINESHADOWONXYPLANE,
    ID_VIEW_RADIALSONXYPLANE,
    ID_VIEW_LABELLINELENGTHS,
    0,
    ID_VIEW_SHOWXYPLANE,
    ID_VIEW_SHOWXZPLANE,
    ID_VIEW_SHOWYZPLANE,
    ID_VIEW_SHOWXYZAXIS,
    0,
    ID_VIEW_CLASSO,
    ID_VIEW_CLASSB,
    ID_VIEW_CLASSA,
    ID_VIEW_CLASSF,
    ID_VIEW_CLASSG,
    ID_VIEW_CLASSK,
    ID_VIEW_CLASSM,
    ID_VIEW_CLASSUNKNOWN,
};

// No gaps, so each of the 41 ids takes the picture at its own index, and inserting an id shifts
// every later picture.
inline constexpr int kToolbar158[] = {
    ID_VIEW_EQUATORIALCOORDS,
    ID_VIEW_GALACTICCOORDS,
    ID_VIEW_FLATVIEW,
    ID_VIEW_CROSSEYEDVIEW,
    ID_VIEW_WIDEEYEDVIEW,
    ID_VIEW_ANAGLYPHVIEW,
    ID_VIEW_CROSSHAIRS,
    ID_VIEW_PICTURES,
    ID_VIEW_SETSCALEFACTOR,
    ID_VIEW_SETVIEWANGLE,
    ID_VIEW_SETEYESEPARATION,
    ID_VIEW_SHOWCOORDDECIMALS,
    ID_FONTS_SETNAMEFONT,
    ID_FONTS_SETCOORDFONT,
    ID_COLOR_SETBACKGROUNDCOLOR,
    ID_COLOR_SETLINECOLOR,
    ID_COLOR_SETNAMECOLOR,
    ID_COLOR_SETCOORDCOLOR,
    ID_COLOR_SETALTITUDELINECOLOR,
    ID_COLOR_SETXYPLANECOLOR,
    ID_COLOR_SETXZPLANECOLOR,
    ID_COLOR_SETYZPLANECOLOR,
    ID_COLOR_SETAXISCOLOR,
    ID_COLOR_SETCLASSOCOLOR,
    ID_COLOR_SETCLASSBCOLOR,
    ID_COLOR_SETCLASSACOLOR,
    ID_COLOR_SETCLASSFCOLOR,
    ID_COLOR_SETCLASSGCOLOR,
    ID_COLOR_SETCLASSKCOLOR,
    ID_COLOR_SETCLASSMCOLOR,
    ID_COLOR_SETCLASSXCOLOR,
    ID_FILE_PRINT,
    ID_FILE_PRINT_PREVIEW,
    ID_FILE_PRINT_SETUP,
    ID_FILE_OPEN,
    ID_FILE_LOADVIEW,
    ID_FILE_SAVEVIEW,
    ID_FILE_SAVESCREENASBMPFILE,
    ID_HELP_FINDER,
    ID_APP_ABOUT,
    ID_APP_EXIT,
};

// The toolbar header that goes with one button list.
struct ToolbarResource {
    int id;
    // Layout version; every entry here uses 1.
    int version;
    // Button size, 16 by 15 for all four toolbars.
    int width;
    int height;
    // A view of one of the static arrays above, so it stays valid for the program's lifetime.
    std::span<const int> ids;
};

// Ids 128, 151, 153 and 158 match the array suffixes and the toolbar<id>.png picture names.
inline constexpr ToolbarResource kToolbarResources[] = {
    {IDR_MAINFRAME, 1, 16, 15, kToolbar128},
    {IDR_MODEBAR, 1, 16, 15, kToolbar151},
    {IDR_SHOWBAR, 1, 16, 15, kToolbar153},
    {IDR_MENUIMAGES, 1, 16, 15, kToolbar158},
};

// The toolbar resource with this id, or nullptr.
inline const ToolbarResource* FindToolbarResource(int id) {
    // A linear scan over four entries; the first matching id wins.
    for (const ToolbarResource& toolbar : kToolbarResources) {
        if (toolbar.id == id) {
            // Points into the static table, so it stays valid for the program's lifetime.
            return &toolbar;
        }
    }
    // Unknown ids give nullptr, which callers have to check before using the result.
    return nullptr;
}

}  // namespace px
