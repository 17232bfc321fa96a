/*
 * Declares the menu messages as Qt event types of their own, the owner-draw flags and structures
 * they carry, and one event class per message. A sender builds the event with its values and sends
 * it to the owning window, where the hooks handle it, then reads the answer from m_result. Measure
 * and draw events hold a pointer to a structure the sender owns, for the handler to fill in or
 * draw from.
 */
#pragma once

#include <QChar>
#include <QRect>
#include <QVariant>
#include <cstdint>

#include "menus/WindowHook.h"

class CDrawingSurface;
class QMenu;

// The messages a menu sends the window that owns it, as events of their own.
enum class MenuMessage { InitMenuPopup, MenuSelect, MenuChar, MeasureItem, DrawItem };
// Each message keeps the same registered type for the whole run, so senders and receivers agree on
// it.
QEvent::Type MenuMessageType(MenuMessage message);

// The values within each group are distinct bits, so states and actions combine with |.
constexpr unsigned ODT_MENU = 1;
constexpr unsigned ODA_DRAWENTIRE = 0x1;
constexpr unsigned ODA_SELECT = 0x2;
constexpr unsigned ODA_FOCUS = 0x4;
constexpr unsigned ODS_SELECTED = 0x1;
constexpr unsigned ODS_GRAYED = 0x2;
constexpr unsigned ODS_DISABLED = 0x4;
constexpr unsigned ODS_CHECKED = 0x8;

// Menu-character answers: the high word says what to do with the item in the low word.
constexpr int MNC_EXECUTE = 2;
constexpr int MNC_SELECT = 3;
// Only the low 16 bits of the position are kept. For example, position 2 with MNC_EXECUTE gives
// 0x20002.
constexpr LRESULT MakeMenuCharResult(int position, int action) {
    return static_cast<LRESULT>((static_cast<std::uint32_t>(action) << 16) |
                                (static_cast<std::uint32_t>(position) & 0xFFFF));
}

// The flags of a menu selection that reports the whole menu closed.
constexpr unsigned kMenuClosedFlags = 0xFFFF;

// itemWidth and itemHeight start at 0 for the handler to set.
struct MEASUREITEMSTRUCT {
    unsigned CtlType = ODT_MENU;
    unsigned itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    QVariant itemData;
};

struct DRAWITEMSTRUCT {
    unsigned CtlType = ODT_MENU;
    unsigned itemID = 0;
    unsigned itemAction = ODA_DRAWENTIRE;
    unsigned itemState = 0;
    QMenu* hwndItem = nullptr;  // the menu
    CDrawingSurface* hDC = nullptr;
    QRect rcItem;
    QVariant itemData;
};

class CInitMenuPopupEvent : public CMessageEvent {
public:
    CInitMenuPopupEvent(QMenu* popup, int index, bool systemMenu)
        : CMessageEvent(MenuMessageType(MenuMessage::InitMenuPopup)),
          m_popup(popup),
          m_index(index),
          m_systemMenu(systemMenu) {}
    QMenu* m_popup;
    int m_index;
    bool m_systemMenu;
};

class CMenuSelectEvent : public CMessageEvent {
public:
    CMenuSelectEvent(unsigned item, unsigned flags, QMenu* menu)
        : CMessageEvent(MenuMessageType(MenuMessage::MenuSelect)),
          m_item(item),
          m_flags(flags),
          m_menu(menu) {}
    unsigned m_item;
    unsigned m_flags;
    QMenu* m_menu;
};

class CMenuCharEvent : public CMessageEvent {
public:
    CMenuCharEvent(QChar character, unsigned flags, QMenu* menu)
        : CMessageEvent(MenuMessageType(MenuMessage::MenuChar)),
          m_char(character),
          m_flags(flags),
          m_menu(menu) {}
    QChar m_char;
    unsigned m_flags;
    QMenu* m_menu;
};

class CMeasureItemEvent : public CMessageEvent {
public:
    explicit CMeasureItemEvent(MEASUREITEMSTRUCT* measure)
        : CMessageEvent(MenuMessageType(MenuMessage::MeasureItem)), m_measure(measure) {}
    MEASUREITEMSTRUCT* m_measure;
};

class CDrawItemEvent : public CMessageEvent {
public:
    explicit CDrawItemEvent(DRAWITEMSTRUCT* draw)
        : CMessageEvent(MenuMessageType(MenuMessage::DrawItem)), m_draw(draw) {}
    DRAWITEMSTRUCT* m_draw;
};
