#pragma once

#include <array>

#include "platform/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "res/VersionInfo.h"

// The program's dialog templates: each a table of controls in dialog units, in tab order.
namespace px::dialogs {

inline constexpr const char* kDialogFont = "MS Sans Serif";
inline constexpr int kDialogPointSize = 8;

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
inline constexpr DialogTemplate kAboutBox{
    IDD_ABOUTBOX, "About Parallaxis", 240, 234, kDialogFont, kDialogPointSize, kAboutBoxControls};

}  // namespace px::dialogs
