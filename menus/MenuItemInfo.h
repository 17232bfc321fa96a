#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

class QAction;
class QImage;
class QMenu;

// Menu item information over the actions of a QMenu: an item is an action, its position the
// action's place in the menu's list (hidden actions included), its id the command id the
// action carries, its item data and owner-drawn mark two properties of the action.
constexpr unsigned MIIM_STATE = 0x01;
constexpr unsigned MIIM_ID = 0x02;
constexpr unsigned MIIM_SUBMENU = 0x04;
constexpr unsigned MIIM_CHECKMARKS = 0x08;
constexpr unsigned MIIM_TYPE = 0x10;
constexpr unsigned MIIM_DATA = 0x20;

constexpr unsigned MFT_STRING = 0x0000;
constexpr unsigned MFT_OWNERDRAW = 0x0100;
constexpr unsigned MFT_SEPARATOR = 0x0800;

constexpr unsigned MFS_GRAYED = 0x0003;
constexpr unsigned MFS_CHECKED = 0x0008;
constexpr unsigned MFS_HILITE = 0x0080;

// Item texts pass through a buffer of this many characters, the terminating zero included.
constexpr int kMenuTextBuffer = 256;

struct MENUITEMINFO {
    unsigned fMask = 0;
    unsigned fType = 0;
    unsigned fState = 0;
    unsigned wID = 0;
    QMenu* hSubMenu = nullptr;
    QImage* hbmpChecked = nullptr;
    QImage* hbmpUnchecked = nullptr;
    QVariant dwItemData;  // invalid: no item data
    QString dwTypeData;   // the text of a string item
};

int GetMenuItemCount(const QMenu* menu);
// The item at a position, or with a command id when byPosition is false; false when none.
bool GetMenuItemInfo(const QMenu* menu, int item, bool byPosition, MENUITEMINFO& info);
// Writes the fields of the mask; a text is cut to the buffer.
bool SetMenuItemInfo(QMenu* menu, int item, bool byPosition, const MENUITEMINFO& info);
QAction* GetMenuItemAction(const QMenu* menu, int item, bool byPosition);
// The command id of an action (0 for a separator, a submenu or an action without one).
unsigned GetMenuItemId(const QAction* action);
// The item type and item data of an action.
unsigned GetMenuItemType(const QAction* action);
QVariant GetMenuItemData(const QAction* action);
