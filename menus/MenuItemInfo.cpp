/*
 * Maps the menu-item information calls onto a QMenu's actions. An item is found either by its
 * place in the action list or by the command id stored in the action's data; separators and
 * submenu actions never match by id. The owner-drawn mark and the item data are dynamic properties
 * under two fixed names. GetMenuItemInfo fills only the fields its mask asks for, and
 * SetMenuItemInfo writes only the type and data fields.
 */
#include "menus/MenuItemInfo.h"

#include <QAction>
#include <QMenu>

#include "platform/CmdUI.h"

namespace {
const char* const kOwnerDrawProperty = "pxOwnerDraw";
const char* const kItemDataProperty = "pxMenuItemData";
}  // namespace

int GetMenuItemCount(const QMenu* menu) {
    // -1 for a null menu, unlike 0 for an empty one.
    return menu ? static_cast<int>(menu->actions().size()) : -1;
}

QAction* GetMenuItemAction(const QMenu* menu, int item, bool byPosition) {
    if (!menu) {
        return nullptr;
    }
    const QList<QAction*> actions = menu->actions();
    if (byPosition) {
        return item >= 0 && item < actions.size() ? actions[item] : nullptr;
    }
    for (QAction* action : actions) {
        // Separators and submenus are skipped, and the first matching action wins; an action whose
        // data holds no id answers to 0.
        if (!action->isSeparator() && !action->menu() && GetMenuItemId(action) == unsigned(item)) {
            return action;
        }
    }
    return nullptr;
}

unsigned GetMenuItemId(const QAction* action) {
    if (!action || action->isSeparator() || action->menu()) {
        return 0;
    }
    bool ok = false;
    // Data that can't be read as an int gives 0; a negative int wraps to a large unsigned value.
    const int id = action->data().toInt(&ok);
    return ok ? static_cast<unsigned>(id) : 0;
}

unsigned GetMenuItemType(const QAction* action) {
    // Every non-separator item, submenus included, reports itself as a string item.
    unsigned type = action->isSeparator() ? MFT_SEPARATOR : MFT_STRING;
    if (action->property(kOwnerDrawProperty).toBool()) {
        type |= MFT_OWNERDRAW;
    }
    return type;
}

QVariant GetMenuItemData(const QAction* action) {
    return action->property(kItemDataProperty);
}

bool GetMenuItemInfo(const QMenu* menu, int item, bool byPosition, MENUITEMINFO& info) {
    const QAction* action = GetMenuItemAction(menu, item, byPosition);
    if (!action) {
        return false;
    }
    if (info.fMask & MIIM_ID) {
        info.wID = GetMenuItemId(action);
    }
    if (info.fMask & MIIM_TYPE) {
        info.fType = GetMenuItemType(action);
        info.dwTypeData =
            (info.fType & MFT_SEPARATOR) ? QString() : action->text().left(kMenuTextBuffer - 1);
    }
    if (info.fMask & MIIM_SUBMENU) {
        info.hSubMenu = action->menu();
    }
    if (info.fMask & MIIM_DATA) {
        info.dwItemData = GetMenuItemData(action);
    }
    if (info.fMask & MIIM_STATE) {
        info.fState = 0;
        if (!action->isEnabled()) {
            info.fState |= MFS_GRAYED;
        }
        if (action->isChecked()) {
            info.fState |= MFS_CHECKED;
        }
        // Highlighted means the menu's current active action.
        if (menu->activeAction() == action) {
            info.fState |= MFS_HILITE;
        }
    }
    if (info.fMask & MIIM_CHECKMARKS) {
        info.hbmpChecked = GetCheckedBitmap(action);
        // An unchecked picture is never reported, so callers drawing from this info see only the
        // checked one.
        info.hbmpUnchecked = nullptr;
    }
    return true;
}

bool SetMenuItemInfo(QMenu* menu, int item, bool byPosition, const MENUITEMINFO& info) {
    QAction* action = GetMenuItemAction(menu, item, byPosition);
    if (!action) {
        return false;
    }
    if (info.fMask & MIIM_TYPE) {
        // Setting the type always rewrites the owner-drawn mark, and a separator keeps its empty
        // text.
        action->setProperty(kOwnerDrawProperty, (info.fType & MFT_OWNERDRAW) != 0);
        if (!action->isSeparator()) {
            action->setText(info.dwTypeData.left(kMenuTextBuffer - 1));
        }
    }
    if (info.fMask & MIIM_DATA) {
        action->setProperty(kItemDataProperty, info.dwItemData);
    }
    return true;
}
