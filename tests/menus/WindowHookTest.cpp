/*
 * Checks the window-hook chain. A CWindowHook attached to a widget sees that widget's events
 * before the widget does, and a process-wide hook map records which hook belongs to each widget.
 * Each test attaches the fixture's two recording hooks and sends PingEvent messages through
 * QCoreApplication::sendEvent. It then compares the shared log against the expected order; hooks
 * write their names into it and the widget writes "widget". Hooks must be detached or destroyed
 * before the test ends, and the nested case also checks that GetCurrentMessage() is saved and
 * restored around each hooked event.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "menus/WindowHook.h"

namespace {

// Registered at start-up so neither type can clash with Qt's own; kPing is answered by Target,
// while kNested is acted on only by the hooks.
const QEvent::Type kPing = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kNested = static_cast<QEvent::Type>(QEvent::registerEventType());

class PingEvent : public CMessageEvent {
public:
    // The default type makes a plain ping; the nested test passes kNested to build its outer
    // event, which travels as the same class.
    explicit PingEvent(QEvent::Type type = kPing) : CMessageEvent(type) {}
};

// A widget whose own handling answers pings with 7 and counts them.
class Target : public QWidget {
public:
    int pings = 0;
    std::vector<std::string>* log = nullptr;

protected:
    // Returning true marks the ping accepted, and the tests expect the chain to report that as a
    // result of 1 (see Ping); other events fall through to QWidget.
    bool event(QEvent* e) override {
        if (e->type() == kPing) {
            ++pings;
            if (log) {
                log->push_back("widget");
            }
            return true;
        }
        return QWidget::event(e);
    }
};

class RecordingHook : public CWindowHook {
public:
    RecordingHook(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    // Logs kPing and kNested only, so the widget's ordinary show and resize events never reach the
    // log; anything not swallowed continues to the previous handler through the base WindowProc.
    LRESULT WindowProc(QEvent* event) override {
        if (event->type() == kPing || event->type() == kNested) {
            m_log.push_back(m_name);
        }
        if (event->type() == kNested && m_pHookedWnd) {
            // Sends a message to its own window from inside the handler.
            PingEvent inner;
            // The inner ping enters the chain again at the newest hook, so every hook runs once
            // more before this handler resumes.
            QCoreApplication::sendEvent(m_pHookedWnd, &inner);
            // Read after the inner send returns, so it is true only if the chain put the outer
            // kNested record back as current.
            innerWasCurrent = GetCurrentMessage().message == kNested;
        }
        // Returning before the base call means the widget never sees the ping and 42 becomes the
        // event's result.
        if (event->type() == kPing && m_swallow) {
            return 42;
        }
        return CWindowHook::WindowProc(event);
    }
    bool m_swallow = false;
    bool innerWasCurrent = false;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class WindowHookTest : public testing::Test {
protected:
    LRESULT Ping() {
        PingEvent ping;
        QCoreApplication::sendEvent(target.get(), &ping);
        // m_result is what the chain left on the event: 1 when the widget accepted it through the
        // hooks, the hook's own value when swallowed, and 0 when no hook is attached.
        return ping.m_result;
    }

    // Members are destroyed in reverse order, so at teardown b and a go before target.
    std::vector<std::string> log;
    std::unique_ptr<Target> target = std::make_unique<Target>();
    RecordingHook a{"A", log};
    RecordingHook b{"B", log};

    void SetUp() override { target->log = &log; }
};

TEST_F(WindowHookTest, OneHookSeesEveryEventAndPassesItOnOnce) {
    a.AttachHook(target.get());
    EXPECT_EQ(a.m_pHookedWnd, target.get());
    EXPECT_NE(a.m_prevWndProc, nullptr);
    // With one hook attached, the map answers a for this widget.
    EXPECT_EQ(HookMapInstance().FindHook(target.get()), &a);

    EXPECT_EQ(Ping(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "widget"}));
    EXPECT_EQ(target->pings, 1);

    a.m_swallow = true;
    EXPECT_EQ(Ping(), 42);
    EXPECT_EQ(target->pings, 1);
    // Detaching with AttachHook(nullptr) before the test ends leaves the map without an entry for
    // the next test.
    a.AttachHook(nullptr);
}

TEST_F(WindowHookTest, NewestHookFirstAndDetachingEitherKeepsTheChain) {
    a.AttachHook(target.get());
    b.AttachHook(target.get());
    // Both hooks record the same previous procedure, yet the log below still shows B passing on to
    // A before the widget.
    EXPECT_EQ(b.m_prevWndProc, a.m_prevWndProc);
    Ping();
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "widget"}));

    // The older one goes: the newer one passes straight to the widget.
    log.clear();
    a.AttachHook(nullptr);
    EXPECT_EQ(a.m_pHookedWnd, nullptr);
    EXPECT_EQ(a.m_prevWndProc, nullptr);
    Ping();
    EXPECT_EQ(log, (std::vector<std::string>{"B", "widget"}));

    // The newer one goes first: the older one is first again.
    a.AttachHook(target.get());
    log.clear();
    a.AttachHook(nullptr);
    b.AttachHook(nullptr);
    // Attaching a then b makes b newest; removing b must hand the widget back to a, which FindHook
    // then returns.
    a.AttachHook(target.get());
    b.AttachHook(target.get());
    b.AttachHook(nullptr);
    EXPECT_EQ(HookMapInstance().FindHook(target.get()), &a);
    Ping();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "widget"}));

    // The last one goes: the widget handles its events alone and the map forgets it.
    log.clear();
    a.AttachHook(nullptr);
    EXPECT_EQ(HookMapInstance().FindHook(target.get()), nullptr);
    EXPECT_EQ(Ping(), 0);  // a plain event carries no result
    EXPECT_EQ(log, (std::vector<std::string>{"widget"}));
}

TEST_F(WindowHookTest, DestroyedWidgetDetachesEveryHook) {
    a.AttachHook(target.get());
    b.AttachHook(target.get());
    const QObject* gone = target.get();
    // Destroying the widget while two hooks are attached must clear both hooks' fields and drop
    // the map entry; no ping is sent, so the log stays empty.
    target.reset();
    for (const RecordingHook* hook : {&a, &b}) {
        EXPECT_EQ(hook->m_pHookedWnd, nullptr);
        EXPECT_EQ(hook->m_prevWndProc, nullptr);
    }
    EXPECT_EQ(HookMapInstance().FindHook(gone), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowHookTest, HookGoingBeforeItsWidgetDetachesItself) {
    {
        // Destroyed at the closing brace while target still lives, so its destructor has to remove
        // it from the map and the chain, as the FindHook and log checks confirm.
        RecordingHook member{"M", log};
        member.AttachHook(target.get());
    }
    EXPECT_EQ(HookMapInstance().FindHook(target.get()), nullptr);
    Ping();
    EXPECT_EQ(log, (std::vector<std::string>{"widget"}));
}

TEST_F(WindowHookTest, NestedEventRunsTheChainAndLeavesTheOuterOneCurrent) {
    a.AttachHook(target.get());
    b.AttachHook(target.get());
    // A marker value in the current-message record, which must survive the whole nested dispatch.
    GetCurrentMessage().time = 1234;
    PingEvent outer(kNested);
    QCoreApplication::sendEvent(target.get(), &outer);
    // Trace: the outer kNested reaches B (B), and B's inner ping runs B, A, widget. B then passes
    // the outer event to A (A), whose inner ping runs B, A, widget again. The outer event finally
    // reaches Target, which ignores kNested.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "B", "A", "widget", "A", "B", "A", "widget"}));
    EXPECT_TRUE(a.innerWasCurrent);
    EXPECT_TRUE(b.innerWasCurrent);
    // Outside any hooked event the record is as it was, time included.
    EXPECT_EQ(GetCurrentMessage().message, QEvent::None);
    EXPECT_EQ(GetCurrentMessage().time, 1234u);
    a.AttachHook(nullptr);
    b.AttachHook(nullptr);
}

}  // namespace
