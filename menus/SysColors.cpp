/*
 * Answers system colour queries from the application palette and menu metric queries from two
 * fixed values.
 */
#include "menus/SysColors.h"

#include <QApplication>
#include <QPalette>

namespace {

struct SysColorRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Grey text comes from the disabled group; every other role comes from the active group.
constexpr SysColorRole kSysColors[] = {
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::WindowText},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
};

// The values of a classic desktop at 96 dots per inch: a menu row of 19 pixels fits the
// 19-pixel picture box exactly.
constexpr int kMenuHeight = 19;
constexpr int kMenuCheckWidth = 13;

}  // namespace

// The palette is read anew on each call, so palette changes show at once. The table is searched in
// order, and an index not in it gives 0.
COLORREF GetSysColor(int index) {
    const QPalette palette = QApplication::palette();
    for (const SysColorRole& entry : kSysColors) {
        if (entry.index == index) {
            const QColor color = palette.color(entry.group, entry.role);
            return RGB(color.red(), color.green(), color.blue());
        }
    }
    return 0;
}

// Only the menu height and the check width are known; any other index gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CYMENU:
            return kMenuHeight;
        case SM_CXMENUCHECK:
            return kMenuCheckWidth;
        default:
            return 0;
    }
}
