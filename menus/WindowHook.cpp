/*
 * Runs a chain of hooks over a widget's events. The first hook attached to a widget installs the
 * map as its event filter and watches for its destruction. Each event then goes through
 * SharedHookProc, which records it as the current message and calls the newest hook; each hook
 * passes on to the next, and the last passes on to the widget's own handling. Removing the last
 * hook takes the filter off again, except while the widget is being destroyed.
 */
#include "menus/WindowHook.h"

#include <QWidget>

namespace {

// Event delivery calls the widget's own handler through QObject, where it is public.
LRESULT CallOwnEventHandling(QWidget* window, QEvent* event) {
    return static_cast<QObject*>(window)->event(event) ? 1 : 0;
}

// Set while a destroyed widget's hooks are removed, so RemoveHook leaves that widget's filter and
// connection alone.
bool g_removingForDestroyedWindow = false;

}  // namespace

CurrentMessageRecord& GetCurrentMessage() {
    thread_local CurrentMessageRecord record;
    return record;
}

CWindowHook::~CWindowHook() {
    if (m_pHookedWnd) {
        AttachHook(nullptr);
    }
}

// Attaching asserts that the hook is free, and detaching asserts that it is attached. Detaching
// clears the end procedure, so a detached hook must not be asked to pass an event on.
bool CWindowHook::AttachHook(QWidget* window) {
    if (window) {
        Q_ASSERT(!m_pHookedWnd);
        HookMapInstance().AddHook(window, this);
        m_pHookedWnd = window;
    } else {
        Q_ASSERT(m_pHookedWnd);
        HookMapInstance().RemoveHook(this);
        m_prevWndProc = nullptr;
        m_pHookedWnd = nullptr;
    }
    return true;
}

LRESULT CWindowHook::WindowProc(QEvent* event) {
    Q_ASSERT(m_prevWndProc);
    if (m_pNextHook) {
        return m_pNextHook->WindowProc(event);
    }
    return m_prevWndProc(m_pHookedWnd, event);
}

// The new hook goes in front and points to the former first.
void CWindowHookMap::AddHook(QWidget* window, CWindowHook* hook) {
    Q_ASSERT(window);
    CWindowHook* first = FindHook(window);
    hook->m_pNextHook = first;
    m_firstHook[window] = hook;
    if (first) {
        // Later hooks copy the end procedure from the current first, so every hook of a widget
        // ends in the same place.
        hook->m_prevWndProc = first->m_prevWndProc;
    } else {
        hook->m_prevWndProc = CallOwnEventHandling;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &CWindowHookMap::OnWindowDestroyed);
    }
    Q_ASSERT(hook->m_prevWndProc);
}

void CWindowHookMap::RemoveHook(CWindowHook* hook) {
    QWidget* window = hook->m_pHookedWnd;
    Q_ASSERT(window);
    CWindowHook* first = FindHook(window);
    Q_ASSERT(first);
    if (first == hook) {
        if (hook->m_pNextHook) {
            m_firstHook[window] = hook->m_pNextHook;
        } else {
            m_firstHook.erase(window);
            if (!g_removingForDestroyedWindow) {
                window->removeEventFilter(this);
                disconnect(window, &QObject::destroyed, this, &CWindowHookMap::OnWindowDestroyed);
            }
        }
        return;
    }
    // A hook further down is unlinked from its predecessor, and the widget's entry stays.
    CWindowHook* previous = first;
    while (previous && previous->m_pNextHook != hook) {
        previous = previous->m_pNextHook;
    }
    Q_ASSERT(previous);
    if (previous) {
        previous->m_pNextHook = hook->m_pNextHook;
    }
}

void CWindowHookMap::RemoveAllHooks(QObject* window) {
    // Each detach removes the current first hook, so the loop ends when the widget has none left.
    while (CWindowHook* hook = FindHook(window)) {
        hook->AttachHook(nullptr);
    }
}

CWindowHook* CWindowHookMap::FindHook(const QObject* window) const {
    const auto found = m_firstHook.find(window);
    return found == m_firstHook.end() ? nullptr : found->second;
}

bool CWindowHookMap::eventFilter(QObject* watched, QEvent* event) {
    // Events of widgets without hooks pass through untouched, while a hooked widget's event is
    // always reported as handled.
    if (!watched->isWidgetType() || !FindHook(watched)) {
        return false;
    }
    // The chain ends in the widget's own handling, so Qt must not deliver the event again.
    SharedHookProc(static_cast<QWidget*>(watched), event);
    return true;
}

// Qt tells of a widget's end only once it is past its own handling, so no hook sees the
// widget's last moments; the hooks are let go without touching the dying widget.
void CWindowHookMap::OnWindowDestroyed(QObject* window) {
    g_removingForDestroyedWindow = true;
    RemoveAllHooks(window);
    g_removingForDestroyedWindow = false;
}

CWindowHookMap& HookMapInstance() {
    static CWindowHookMap map;
    return map;
}

LRESULT SharedHookProc(QWidget* window, QEvent* event) {
    CurrentMessageRecord& current = GetCurrentMessage();
    // The previous record is saved and restored, so a message sent while another is being handled
    // leaves the outer one as it was.
    const CurrentMessageRecord saved = current;
    current.window = window;
    current.message = event->type();
    current.event = event;

    CWindowHook* first = HookMapInstance().FindHook(window);
    Q_ASSERT(first);
    const LRESULT result = first ? first->WindowProc(event) : CallOwnEventHandling(window, event);
    // Only message events keep the result; any other event gives it only as the return value.
    if (auto* message = dynamic_cast<CMessageEvent*>(event)) {
        message->m_result = result;
    }

    current = saved;
    return result;
}
