#pragma once

#include "platform/WinTypes.h"

// The system colours the menus draw with, by the system's indices; they are read from the
// application palette.
constexpr int COLOR_MENU = 4;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;

COLORREF GetSysColor(int index);

// System metrics of the menus: the menu height and the width of a check mark.
constexpr int SM_CYMENU = 15;
constexpr int SM_CXMENUCHECK = 71;

int GetSystemMetrics(int index);
