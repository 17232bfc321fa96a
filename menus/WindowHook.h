#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <map>

class QWidget;

// The result of handling one message; events that carry no result of their own give 1 when
// the receiver handled them and 0 when it did not.
using LRESULT = std::intptr_t;

// An event that stands for a window message Qt has no event of its own for; whoever sends it
// reads the handling's result from it afterwards.
class CMessageEvent : public QEvent {
public:
    explicit CMessageEvent(Type type) : QEvent(type) {}
    LRESULT m_result = 0;
};

// The framework's per-thread record of the message being handled.
struct CurrentMessageRecord {
    QObject* window = nullptr;
    int message = QEvent::None;
    QEvent* event = nullptr;  // the message's parameters
    unsigned long time = 0;
    QPoint point;
};
CurrentMessageRecord& GetCurrentMessage();

// The window's own event handling, reached after the last hook.
using WindowProcFn = LRESULT (*)(QWidget* window, QEvent* event);

// A hook sees every event of the widget it is attached to before the widget does; what it
// passes on goes to the hook attached before it, and after the last one to the widget's own
// event handling. The newest hook is first.
class CWindowHook {
public:
    CWindowHook() = default;
    // A hook still attached when it goes (a member of the widget it hooks dies before the
    // widget) detaches itself.
    virtual ~CWindowHook();
    CWindowHook(const CWindowHook&) = delete;
    CWindowHook& operator=(const CWindowHook&) = delete;

    // Attaches to the widget, or detaches with null. Always true.
    bool AttachHook(QWidget* window);
    bool IsHooked() const { return m_pHookedWnd != nullptr; }

    // Handles one event; the base passes it on down the chain.
    virtual LRESULT WindowProc(QEvent* event);

    QWidget* m_pHookedWnd = nullptr;
    WindowProcFn m_prevWndProc = nullptr;
    CWindowHook* m_pNextHook = nullptr;
};

// The process-wide map from widget to the first hook of its chain, and the one event filter
// (the shared hook procedure) installed on every hooked widget. The chain ends in the widget's
// own handling, so event filters put on the widget before its first hook no longer see its
// events; filters put on later, and application-wide ones, still see them first.
class CWindowHookMap : public QObject {
    Q_OBJECT
public:
    void AddHook(QWidget* window, CWindowHook* hook);
    void RemoveHook(CWindowHook* hook);
    void RemoveAllHooks(QObject* window);
    CWindowHook* FindHook(const QObject* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnWindowDestroyed(QObject* window);
    std::map<const QObject*, CWindowHook*> m_firstHook;
};

CWindowHookMap& HookMapInstance();

// The shared hook procedure: runs the widget's chain for one event, with the event recorded
// as the current message meanwhile. A message event gets the result.
LRESULT SharedHookProc(QWidget* window, QEvent* event);
