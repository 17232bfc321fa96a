/*
 * A proxy style sends owner-drawn menu items to the owner window as measure and draw events and
 * paints every other item through the base style. When measuring, Qt gives only the item's style
 * option, so the action is found by matching its text or its separator type. When drawing, the
 * action is the one under the item's centre. The owner paints into an offscreen image of the
 * item's size, prefilled with the menu colour, which is then drawn onto the menu with a submenu
 * arrow on top. Menu panels get the menu colour inside a raised frame two rings wide.
 */
#include "menus/MenuItemStyle.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "menus/MenuItemInfo.h"
#include "menus/MenuMessages.h"
#include "menus/SysColors.h"
#include "platform/DrawingSurface.h"

namespace {

// Equal to the two rings that DrawRaisedFrame paints.
constexpr int kPanelWidth = 2;
constexpr int kMenuMargin = 1;
constexpr int kArrowWidth = 12;

QColor ToColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

bool IsOwnerDrawn(const QAction* action) {
    return action && (GetMenuItemType(action) & MFT_OWNERDRAW);
}

// A raised edge two pixels wide, as the system frames a menu.
void DrawRaisedFrame(QPainter* painter, const QRect& rect) {
    struct Ring {
        int inset;
        int topLeft;
        int bottomRight;
    };
    // The outer ring is light top-left and darkest bottom-right; the inner ring, one pixel in,
    // uses highlight and shadow.
    constexpr Ring kRings[] = {{0, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                               {1, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
    for (const Ring& ring : kRings) {
        const QRect r = rect.adjusted(ring.inset, ring.inset, -ring.inset, -ring.inset);
        const QColor light = ToColor(GetSysColor(ring.topLeft));
        const QColor dark = ToColor(GetSysColor(ring.bottomRight));
        // The light strokes stop one pixel short so the dark strokes own the corners: in a 10 by
        // 10 ring, top and left are 9 long and right and bottom are 10.
        painter->fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), light);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), light);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    }
}

}  // namespace

CMenuItemStyle::CMenuItemStyle(QWidget* owner) : m_owner(owner) {}

int CMenuItemStyle::ShortcutColumnWidth(const QMenu* menu) {
    const QFontMetrics metrics = menu->fontMetrics();
    int width = 0;
    for (const QAction* action : menu->actions()) {
        // Hidden items and separators don't count toward the column.
        if (!action->isVisible() || action->isSeparator()) {
            continue;
        }
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        // Text after a tab stands for the key text; otherwise the action's shortcut, spelt in the
        // platform's way, is measured.
        if (tab >= 0) {
            width = std::max(width, metrics.horizontalAdvance(text.mid(tab + 1)));
        } else if (!action->shortcut().isEmpty()) {
            width = std::max(width, metrics.horizontalAdvance(
                                        action->shortcut().toString(QKeySequence::NativeText)));
        }
    }
    return width;
}

QAction* CMenuItemStyle::MeasuredAction(const QMenu* menu, const QStyleOptionMenuItem& item) {
    const bool separator = item.menuItemType == QStyleOptionMenuItem::Separator;
    // For a separator, the first visible owner-drawn separator stands for all of them.
    for (QAction* action : menu->actions()) {
        if (!IsOwnerDrawn(action) || !action->isVisible() || action->isSeparator() != separator) {
            continue;
        }
        if (separator) {
            return action;
        }
        const QString text = action->text();
        // The option's text may carry the key text after a tab, so a prefix match on the text plus
        // a tab also counts. Two items with the same text resolve to the first.
        if (item.text == text || item.text.startsWith(text + QLatin1Char('\t'))) {
            return action;
        }
    }
    return nullptr;
}

QSize CMenuItemStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !menu || !item || !m_owner) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    const QAction* action = MeasuredAction(menu, *item);
    if (!action) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    MEASUREITEMSTRUCT measure;
    measure.itemID = GetMenuItemId(action);
    measure.itemData = GetMenuItemData(action);
    // sendEvent is synchronous, so measure has been filled in once it returns.
    CMeasureItemEvent message(&measure);
    QCoreApplication::sendEvent(m_owner, &message);
    // An item the owner didn't handle is given zero size.
    if (!message.m_result) {
        return QSize(0, 0);
    }
    // The system adds a check-mark width less one to every owner-drawn item; Qt's menu adds
    // its key column to every item afterwards, which the owner's text already holds.
    const int width =
        measure.itemWidth + (GetSystemMetrics(SM_CXMENUCHECK) - 1) - ShortcutColumnWidth(menu);
    // The width is never below 1: an itemWidth of 113 with check mark 13 and key column 40 gives
    // 113 + 12 - 40 = 85.
    return QSize(std::max(width, 1), measure.itemHeight);
}

void CMenuItemStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuEmptyArea && menu) {
        painter->fillRect(option->rect, ToColor(GetSysColor(COLOR_MENU)));
        return;
    }
    // The action is found by hit-testing the centre of the item, so an item with an empty rect is
    // drawn by the base style.
    QAction* action = (element == CE_MenuItem && menu && item && !item->rect.isEmpty())
                          ? menu->actionAt(item->rect.center())
                          : nullptr;
    if (!IsOwnerDrawn(action) || !m_owner) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    // The owner draws on an image whose rect starts at 0, 0, so its coordinates are item-relative;
    // the image is then placed at the item's position.
    QImage image = CDrawingSurface::CreateColorBitmap(item->rect.width(), item->rect.height());
    CDrawingSurface dc(&image);
    dc.FillSolidRect(image.rect(), GetSysColor(COLOR_MENU));
    dc.SetTextColor(GetSysColor(COLOR_MENUTEXT));
    dc.SelectFont(menu->font());

    DRAWITEMSTRUCT draw;
    draw.itemID = GetMenuItemId(action);
    draw.itemAction = ODA_DRAWENTIRE;
    // Selection follows the menu's active action; a disabled action is marked both grayed and
    // disabled.
    if (menu->activeAction() == action) {
        draw.itemState |= ODS_SELECTED;
    }
    if (!action->isEnabled()) {
        draw.itemState |= ODS_GRAYED | ODS_DISABLED;
    }
    if (action->isChecked()) {
        draw.itemState |= ODS_CHECKED;
    }
    draw.hwndItem = const_cast<QMenu*>(menu);
    draw.hDC = &dc;
    draw.rcItem = image.rect();
    draw.itemData = GetMenuItemData(action);
    CDrawItemEvent message(&draw);
    QCoreApplication::sendEvent(m_owner, &message);
    painter->drawImage(item->rect.topLeft(), image);

    if (action->menu()) {
        QStyleOption arrow = *option;
        // The arrow box is 10 pixels wide and starts 12 pixels left of the item's right edge, so
        // it ends three pixels short of that edge.
        arrow.rect = QRect(item->rect.right() - kArrowWidth, item->rect.top(), kArrowWidth - 2,
                           item->rect.height());
        const QColor color = ToColor(
            GetSysColor((draw.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        arrow.palette.setColor(QPalette::ButtonText, color);
        arrow.palette.setColor(QPalette::WindowText, color);
        arrow.palette.setColor(QPalette::Text, color);
        // The arrow is always drawn enabled, and the chosen colour goes into all three palette
        // roles the base style might use for it.
        arrow.state = State_Enabled;
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

void CMenuItemStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    // Only menus are restyled; other widgets using this style pass straight through.
    if (qobject_cast<const QMenu*>(widget)) {
        if (element == PE_PanelMenu) {
            painter->fillRect(option->rect, ToColor(GetSysColor(COLOR_MENU)));
            DrawRaisedFrame(painter, option->rect);
            return;
        }
        if (element == PE_FrameMenu) {
            DrawRaisedFrame(painter, option->rect);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CMenuItemStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    if (qobject_cast<const QMenu*>(widget)) {
        switch (metric) {
            case PM_MenuPanelWidth:
                return kPanelWidth;
            case PM_MenuHMargin:
            case PM_MenuVMargin:
                return kMenuMargin;
            default:
                break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CMenuItemStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    switch (hint) {
        // Disabled items can still be highlighted. Keyboard search and the flash after a click are
        // off, which leaves letter keys to the owner's character handling.
        case SH_Menu_AllowActiveAndDisabled:
            return 1;
        case SH_Menu_KeyboardSearch:
        case SH_Menu_FlashTriggeredItem:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}
