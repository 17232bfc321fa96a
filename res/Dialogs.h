#pragma once

#include <array>

#include "platform/DialogTemplate.h"
#include "res/ResourceIds.h"

// The program's dialog templates: each a table of controls in dialog units, in tab order.
namespace px::dialogs {

inline constexpr const char* kDialogFont = "MS Sans Serif";
inline constexpr int kDialogPointSize = 8;

// Line Wizard: OK comes first in tab order, so it takes the focus when the dialog opens.
inline constexpr ControlTemplate kLineWizardControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 320, 11, 40, 24},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 363, 11, 40, 24},
    {IDC_ADD_LINE_LIMIT, ControlKind::PushButton, "Add Line Limit", 34, 11, 76, 24},
    {IDC_LINE_LIMIT_EDIT, ControlKind::Edit, "", 114, 13, 28, 12},
    {-1, ControlKind::Static, "Line Limit", 113, 26, 30, 8},
    {IDC_ADD_CLOSEST_NEIGHBOR, ControlKind::PushButton, "Add Closest Neighbor", 148, 11, 81, 24},
    {IDC_CLEAR_ALL, ControlKind::PushButton, "Clear All", 234, 11, 60, 24},
    {-1, ControlKind::Icon, ":/images/icon128.png", 3, 10, 18, 20, kStyleSunken},
    {IDC_GRID_PLACEHOLDER, ControlKind::Static, "Static", 5, 41, 398, 258, kStyleSunken},
};
inline constexpr DialogTemplate kLineWizard = {
    IDD_LINEWIZARD, "Line Wizard", 410, 305, kDialogFont, kDialogPointSize, kLineWizardControls};

}  // namespace px::dialogs
