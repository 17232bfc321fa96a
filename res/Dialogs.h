/*
 * Defines each dialog as constexpr data: a ControlTemplate array of its controls and a
 * DialogTemplate that ties the array to a dialog id, title, size, font name and point size. Order
 * within each array is the tab order, so moving an entry changes keyboard navigation and, in Line
 * Wizard, which control gets the focus first. Most settings dialogs share one shape: a sunken
 * icon, a group box, one input, and OK and Cancel stacked on the right. Ids come from
 * ResourceIds.h, and -1 marks controls given no named id.
 */
#pragma once

#include <array>

#include "platform/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "res/VersionInfo.h"

// The program's dialog templates: each a table of controls in dialog units, in tab order.
namespace px::dialogs {

// Shared by every one of the nine DialogTemplate values here, so changing either value changes
// them all.
inline constexpr const char* kDialogFont = "MS Sans Serif";
inline constexpr int kDialogPointSize = 8;

// The settings dialogs: the program's icon in a sunken frame at the left, one setting, OK (the
// default button) and Cancel.
inline constexpr const char* kMainIcon = ":/images/icon128.png";

// Worked layout: OK at x 129 with width 50 ends at 179, inside the dialog's width of 190, and
// Cancel at y 20 sits 3 units below OK's bottom edge at 17.
inline constexpr ControlTemplate kSetLineLimitControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 3, 10, 18, 20, kStyleSunken},
    {-1, ControlKind::GroupBox, "Input line limit", 35, 7, 87, 28},
    {IDC_VALUE_EDIT, ControlKind::Edit, "", 41, 18, 78, 13},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 3, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 20, 50, 14},
};
// Fields in order: dialog id, title, width, height, font, point size and control table.
inline constexpr DialogTemplate kSetLineLimit{
    IDD_SETLINELIMIT, "Set Line Limit",     190, 41, kDialogFont,
    kDialogPointSize, kSetLineLimitControls};

// Same geometry as the eye-separation dialog, 163 by 41; only the group label and the edit's id
// differ.
inline constexpr ControlTemplate kScaleFactorControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 4, 8, 18, 20, kStyleSunken},
    {-1, ControlKind::GroupBox, "Input scale factor", 34, 6, 65, 28},
    {IDC_VALUE_EDIT, ControlKind::Edit, "", 55, 17, 22, 14},
    {IDOK, ControlKind::DefPushButton, "OK", 106, 2, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 106, 19, 50, 14},
};
// Its edit carries IDC_VALUE_EDIT, the same id as the edit in the line-limit dialog.
inline constexpr DialogTemplate kScaleFactor{
    IDD_SCALEFACTOR,  "Set the Scale Factor", 163, 41, kDialogFont,
    kDialogPointSize, kScaleFactorControls};

// The labels carry a degree sign in the Latin-1 form the tables are read in.
inline constexpr ControlTemplate kViewAngleControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 4, 8, 18, 20, kStyleSunken},
    {-1, ControlKind::GroupBox, "Input view angle", 34, 0, 193, 37},
    {-1, ControlKind::Static, "0\xB0", 45, 10, 8, 8},
    {-1, ControlKind::Static, "45\xB0", 126, 10, 16, 8},
    {-1, ControlKind::Static, "90\xB0", 208, 10, 18, 8},
    {IDC_VIEWANGLE_SLIDER, ControlKind::Slider, "", 40, 17, 180, 20, kStyleAutoTicks},
    {IDOK, ControlKind::DefPushButton, "OK", 233, 4, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 233, 22, 50, 14},
};
// The three degree labels sit at x 45, 126 and 208, over a slider that spans x 40 to 220, near its
// start, middle and end; the slider takes kStyleAutoTicks.
inline constexpr DialogTemplate kViewAngle{
    IDD_VIEWANGLE,     "Set the Field of View Angle", 290, 42, kDialogFont, kDialogPointSize,
    kViewAngleControls};

inline constexpr ControlTemplate kEyeSeparationControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 4, 8, 18, 20, kStyleSunken},
    {-1, ControlKind::GroupBox, "Input eye sep", 34, 6, 65, 28},
    {IDC_EYESEPARATION_EDIT, ControlKind::Edit, "", 55, 17, 22, 14},
    {IDOK, ControlKind::DefPushButton, "OK", 106, 2, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 106, 19, 50, 14},
};
// Its edit has its own id, IDC_EYESEPARATION_EDIT, though the layout repeats the scale-factor
// dialog.
inline constexpr DialogTemplate kEyeSeparation{
    IDD_EYESEPARATION, "Set Distance between Eyes", 163, 41, kDialogFont,
    kDialogPointSize,  kEyeSeparationControls};

inline constexpr ControlTemplate kSetOriginDistanceControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 3, 10, 18, 20, kStyleSunken},
    {-1, ControlKind::GroupBox, "Input Max Distance", 35, 7, 87, 28},
    {IDC_MAXDISTANCE_EDIT, ControlKind::Edit, "", 41, 18, 78, 13},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 7, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 24, 50, 14},
};
// Follows the line-limit layout, except that OK and Cancel start at y 7 and 24 in a dialog 46
// units tall.
inline constexpr DialogTemplate kSetOriginDistance{
    IDD_SETORIGINDISTANCE, "Set Max Distance from Origin", 186, 46, kDialogFont,
    kDialogPointSize,      kSetOriginDistanceControls};

// The star combo's height takes in its dropped list.
inline constexpr ControlTemplate kSetOriginControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 3, 10, 18, 20, kStyleSunken},
    {-1, ControlKind::GroupBox, "Input Origin Co-ordinates", 33, 6, 93, 30},
    {IDC_ORIGIN_X, ControlKind::Edit, "", 37, 17, 26, 13},
    {IDC_ORIGIN_Y, ControlKind::Edit, "", 66, 17, 26, 13},
    {IDC_ORIGIN_Z, ControlKind::Edit, "", 95, 17, 26, 13},
    {-1, ControlKind::GroupBox, "OR Select a star for the origin", 4, 41, 176, 33},
    {IDC_STAR_COMBO, ControlKind::ComboBox, "", 35, 54, 110, 122, kStyleSort},
    {-1, ControlKind::GroupBox, "OR Reset to Sol at the origin", 4, 76, 176, 33},
    {IDC_DEFAULT_SOL, ControlKind::PushButton, "Default (Sol)", 50, 85, 72, 19},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 7, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 22, 50, 14},
};
// Offers three ways to set the origin, each in its own group box: three coordinate edits, a sorted
// star list, or the Sol button. The height of 116 holds the last group, which ends at y 76 + 33 =
// 109.
inline constexpr DialogTemplate kSetOrigin{
    IDD_SETORIGIN, "Set Origin", 186, 116, kDialogFont, kDialogPointSize, kSetOriginControls};

// The reset button is the OK and default button; both buttons are 100 by 27 at y 65, side by side.
inline constexpr ControlTemplate kResetColorControls[] = {
    {-1, ControlKind::Icon, kMainIcon, 3, 10, 18, 20, kStyleSunken},
    {-1, ControlKind::Static,
     "This will throw away all the customized colors and reset them to the colors the program "
     "came with. ",
     53, 11, 136, 27, kStyleCenter},
    {-1, ControlKind::Static, "Are you sure you wish to do this?", 53, 44, 136, 12, kStyleCenter},
    {IDOK, ControlKind::DefPushButton, "YES, reset the colors", 12, 65, 100, 27},
    {IDCANCEL, ControlKind::PushButton, "NO, keep the custom colors", 120, 65, 100, 27},
};
inline constexpr DialogTemplate kResetColor{
    IDD_RESETCOLOR, "Are You Sure?", 234, 96, kDialogFont, kDialogPointSize, kResetColorControls};

// Line Wizard: OK comes first in tab order, so it takes the focus when the dialog opens.
inline constexpr ControlTemplate kLineWizardControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 320, 11, 40, 24},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 363, 11, 40, 24},
    {IDC_ADD_LINE_LIMIT, ControlKind::PushButton, "Add Line Limit", 34, 11, 76, 24},
    {IDC_LINE_LIMIT_EDIT, ControlKind::Edit, "", 114, 13, 28, 12},
    {-1, ControlKind::Static, "Line Limit", 113, 26, 30, 8},
    {IDC_ADD_CLOSEST_NEIGHBOR, ControlKind::PushButton, "Add Closest Neighbor", 148, 11, 81, 24},
    {IDC_CLEAR_ALL, ControlKind::PushButton, "Clear All", 234, 11, 60, 24},
    {-1, ControlKind::Icon, kMainIcon, 3, 10, 18, 20, kStyleSunken},
    {IDC_GRID_PLACEHOLDER, ControlKind::Static, "Static", 5, 41, 398, 258, kStyleSunken},
};
// The icon and the grid placeholder come last, after Clear All, in tab order; the placeholder is a
// sunken static 398 by 258 at y 41, below the button row that ends at y 35.
inline constexpr DialogTemplate kLineWizard = {
    IDD_LINEWIZARD, "Line Wizard", 410, 305, kDialogFont, kDialogPointSize, kLineWizardControls};

// About box: the splash picture with the program's icon on it, the version and legal lines
// (filled from the version resource when it can be read), OK and the two links.
inline constexpr ControlTemplate kAboutBoxControls[] = {
    {-1, ControlKind::Icon, ":/images/splash146.png", 4, 4, 232, 185},
    {-1, ControlKind::Icon, ":/images/icon128.png", 8, 9, 18, 20, kStyleSunken},
    {IDC_VERSION_TEXT, ControlKind::Static, "Parallaxis Version 1.0", 7, 193, 119, 8,
     kStyleNoPrefix},
    {IDC_COPYRIGHT_TEXT, ControlKind::Static, "Copyright (C) 2026 Larkspire", 7, 203, 141, 8},
    {IDOK, ControlKind::DefPushButton, "OK", 177, 192, 59, 39},
    {IDC_MAIL_LINK, ControlKind::Static, res::kMailAddress, 7, 213, 55, 8},
    {IDC_WEB_LINK, ControlKind::Static, res::kWebPageAddress, 7, 223, 148, 8},
};
// The splash picture, 232 by 185 at (4,4), comes first and the icon at (8,9) lies inside it. The
// version line takes kStyleNoPrefix, and the link lines take their text from res::kMailAddress and
// res::kWebPageAddress. OK spans y 192 to 231, the same rows as the four text lines.
inline constexpr DialogTemplate kAboutBox{
    IDD_ABOUTBOX, "About Parallaxis", 240, 234, kDialogFont, kDialogPointSize, kAboutBoxControls};

}  // namespace px::dialogs
