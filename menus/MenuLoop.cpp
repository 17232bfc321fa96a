/*
 * Tracks the frame's menus for the owner window and reports the menu loop to it as events. Each
 * menu and submenu found is given the shared owner-drawing style and an event filter, once only.
 * Opening a menu sends an init event with its place in its parent. The close report is deferred
 * until no tracked menu is visible. A printable key pressed in a menu is offered to the owner,
 * whose answer can select or run an item.
 */
#include "menus/MenuLoop.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "menus/MenuItemStyle.h"
#include "menus/MenuMessages.h"

namespace {

// Menu flags of a popup's character report.
constexpr unsigned MF_POPUP = 0x0010;

// -1 when the menu has no parent widget, or when its action is not among the parent's actions.
int PopupIndex(const QMenu* menu) {
    const QWidget* parent = menu->parentWidget();
    return parent ? static_cast<int>(parent->actions().indexOf(menu->menuAction())) : -1;
}

}  // namespace

CMenuLoop::CMenuLoop(QWidget* owner)
    : m_owner(owner), m_style(std::make_unique<CMenuItemStyle>(owner)) {
    if (auto* frame = qobject_cast<QMainWindow*>(owner)) {
        if (auto* bar = qobject_cast<QMenuBar*>(frame->menuWidget())) {
            // findChildren searches recursively, so nested menus under the bar are found too;
            // AddMenu also follows submenu actions.
            for (QMenu* menu : bar->findChildren<QMenu*>()) {
                AddMenu(menu);
            }
        }
    }
}

CMenuLoop::~CMenuLoop() {
    for (const QPointer<QMenu>& menu : m_menus) {
        if (menu) {
            menu->removeEventFilter(this);
            // The menu goes back to the application style before m_style is destroyed along with
            // this object.
            menu->setStyle(nullptr);
        }
    }
}

void CMenuLoop::AddMenu(QMenu* menu) {
    // The check stops a second connection and ends recursion on a menu reachable twice.
    if (!menu || m_menus.contains(menu)) {
        return;
    }
    m_menus.push_back(menu);
    menu->setStyle(m_style.get());
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnAboutToShow(menu); });
    connect(menu, &QMenu::aboutToHide, this, &CMenuLoop::OnAboutToHide);
    for (QAction* action : menu->actions()) {
        AddMenu(action->menu());
    }
}

void CMenuLoop::OnAboutToShow(QMenu* menu) {
    // Submenus added after construction are picked up when their parent opens.
    for (QAction* action : menu->actions()) {
        AddMenu(action->menu());
    }
    m_open = true;
    CInitMenuPopupEvent message(menu, PopupIndex(menu), false);
    QCoreApplication::sendEvent(m_owner, &message);
}

void CMenuLoop::OnAboutToHide() {
    // The menu is still up while it says it hides; another may be opening in its place.
    QTimer::singleShot(0, this, &CMenuLoop::CheckClosed);
}

void CMenuLoop::CheckClosed() {
    // Only one close report per open: later deferred checks find m_open false.
    if (!m_open) {
        return;
    }
    for (const QPointer<QMenu>& menu : m_menus) {
        if (menu && menu->isVisible()) {
            return;
        }
    }
    m_open = false;
    CMenuSelectEvent message(0, kMenuClosedFlags, nullptr);
    QCoreApplication::sendEvent(m_owner, &message);
}

bool CMenuLoop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* menu = qobject_cast<QMenu*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored so keypad digits count as characters.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Only a single printable, non-space character without Control or Meta is offered; arrows,
        // Enter and shortcuts reach the menu as usual.
        if (menu && key->text().size() == 1 && key->text()[0].isPrint() &&
            !key->text()[0].isSpace() && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
            return OnCharacter(menu, key->text()[0]);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CMenuLoop::OnCharacter(QMenu* menu, QChar typed) {
    CMenuCharEvent message(typed, MF_POPUP, menu);
    QCoreApplication::sendEvent(m_owner, &message);
    const LRESULT result = message.m_result;
    // Zero means the owner didn't handle the key, so it passes on to the menu.
    if (result == 0) {
        return false;
    }
    // The low word is the item's position and the high word the action: high word MNC_EXECUTE and
    // low word 3 select the fourth action and run it.
    const int position = static_cast<int>(result & 0xFFFF);
    const int action = static_cast<int>((result >> 16) & 0xFFFF);
    const QList<QAction*> actions = menu->actions();
    if (position < 0 || position >= actions.size()) {
        return false;
    }
    menu->setActiveAction(actions[position]);
    if (action == MNC_EXECUTE) {
        // The item runs through a synthetic Return press sent to the menu, which now has that
        // action active.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    }
    // True consumes the key so the menu does no handling of its own.
    return true;
}
