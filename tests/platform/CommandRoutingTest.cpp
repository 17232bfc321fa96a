/*
 * Exercises command routing and the idle update pass. A Targets bundle gives the router one
 * command map per target. Tests register command, range and update handlers, call OnCommand,
 * DoUpdate or Execute, and check which handler ran and what the CCmdUI did to an action, tool
 * button, menu item or status pane. Handler exceptions must be reported through ReportCapture
 * without stopping later commands. The last two tests run a real event loop to check that
 * CIdleUpdateHook makes one pass after each burst of queued input and none while the program is
 * idle.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Archive.h"
#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/DataExchange.h"
#include "platform/SpinControl.h"
#include "tests/fixtures/IdleWakes.h"
#include "tests/fixtures/ReportCapture.h"

namespace {

// One empty map per target, installed in the router; each test fills only the maps it needs.
struct Targets {
    CCommandMap maps[CCommandRouter::kTargetCount];
    CCommandRouter router;
    Targets() {
        // The loop casts each index to a Target, taking the enumerators as 0 to kTargetCount-1.
        for (int t = 0; t < CCommandRouter::kTargetCount; ++t) {
            router.SetTarget(static_cast<CCommandRouter::Target>(t), &maps[t]);
        }
    }
};

}  // namespace

TEST(CommandRouting, TheFirstTargetInFrameworkOrderHandlesTheCommand) {
    // For each target that is the earliest one with a handler, that handler runs alone.
    for (int earliest = 0; earliest < CCommandRouter::kTargetCount; ++earliest) {
        Targets targets;
        std::string ran;
        // Every target from earliest onward has a handler, so only the router's first-handler-wins
        // order decides what lands in ran: a single digit, never several.
        for (int t = earliest; t < CCommandRouter::kTargetCount; ++t) {
            targets.maps[t].OnCommand(500, [&ran, t] { ran += std::to_string(t); });
        }
        EXPECT_TRUE(targets.router.OnCommand(500));
        EXPECT_EQ(ran, std::to_string(earliest));
    }
    Targets none;
    // With no handler anywhere, OnCommand returns false.
    EXPECT_FALSE(none.router.OnCommand(500));
}

TEST(CommandRouting, RangesPassTheIdAndTheFirstMatchingEntryWins) {
    Targets targets;
    int got = 0;
    // The range is registered before the exact entry for 15 and still wins, so entries are matched
    // in registration order. Both bounds are inclusive: 20 matches and 21 does not.
    targets.maps[CCommandRouter::kView].OnCommandRange(10, 20, [&got](int id) { got = id; });
    targets.maps[CCommandRouter::kView].OnCommand(15, [&got] { got = -1; });
    targets.router.OnCommand(15);
    EXPECT_EQ(got, 15);
    targets.router.OnCommand(20);
    EXPECT_EQ(got, 20);
    EXPECT_FALSE(targets.router.OnCommand(21));
}

TEST(CommandRouting, UpdateEnablesByHandlerWhenTheUpdateHandlerLeavesItAlone) {
    Targets targets;
    targets.maps[CCommandRouter::kFrame].OnCommand(1, [] {});
    targets.maps[CCommandRouter::kView].OnUpdate(2, [](CCmdUI* ui) { ui->SetCheck(1); });
    targets.maps[CCommandRouter::kView].OnUpdate(3, [](CCmdUI* ui) { ui->Enable(false); });
    targets.maps[CCommandRouter::kApplication].OnCommand(3, [] {});

    struct Case {
        int id;
        bool disableIfNoHandler;
        bool enabled;
    };
    // Case 3 shows an update handler's Enable(false) overriding a command handler that sits in a
    // later target.
    const Case cases[] = {
        {1, true, true},   // command handler only
        {2, true, false},  // update handler that does not enable, no command handler
        {3, true, false},  // update handler disables
        {4, true, false},  // nothing at all: disabled for want of a handler
        {4, false, true},  // a child control without handler is left as it was
    };
    for (const Case& c : cases) {
        QAction action;
        action.setEnabled(true);
        // Each case starts enabled so that a disable by DoUpdate is visible; the null button
        // leaves only the action to change.
        CToolButtonCmdUI ui(c.id, &action, nullptr);
        targets.router.DoUpdate(ui, c.disableIfNoHandler);
        EXPECT_EQ(action.isEnabled(), c.enabled) << "id " << c.id;
    }
}

TEST(CommandRouting, ExecuteRunsOnlyWhatTheUpdateLeavesEnabled) {
    Targets targets;
    int runs = 0;
    bool allow = false;
    targets.maps[CCommandRouter::kView].OnUpdate(7, [&allow](CCmdUI* ui) { ui->Enable(allow); });
    targets.maps[CCommandRouter::kView].OnCommand(7, [&runs] { ++runs; });
    // Execute runs the update handler first; while it disables the command, Execute returns false
    // without running the command.
    EXPECT_FALSE(targets.router.Execute(7));
    allow = true;
    EXPECT_TRUE(targets.router.Execute(7));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(targets.router.Execute(8));
}

TEST(CommandRouting, MenuItemsShowAnyStateAsCheckedAndButtonsTellIndeterminateApart) {
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("Item"));
    QToolBar bar;
    QAction* buttonAction = bar.addAction(QStringLiteral("Button"));
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(buttonAction));
    ASSERT_NE(button, nullptr);

    struct Case {
        int state;
        bool checked;
        bool indeterminate;
    };
    for (const Case& c :
         {Case{2, true, true}, Case{1, true, false}, Case{0, false, false}, Case{2, true, true}}) {
        CMenuItemCmdUI menuUi(1, item, &menu);
        menuUi.SetCheck(c.state);
        EXPECT_EQ(item->isChecked(), c.checked) << c.state;
        EXPECT_EQ(GetActionCheckState(item), c.state);

        CToolButtonCmdUI buttonUi(2, buttonAction, button);
        buttonUi.SetCheck(c.state);
        EXPECT_EQ(button->isChecked(), c.checked) << c.state;
        EXPECT_EQ(IsButtonIndeterminate(button), c.indeterminate) << c.state;
        // A button's indeterminate look is a graphics effect, present only for state 2.
        EXPECT_EQ(button->graphicsEffect() != nullptr, c.indeterminate) << c.state;
    }

    CMenuItemCmdUI textUi(1, item, &menu);
    textUi.SetText(QStringLiteral("New text"));
    EXPECT_EQ(item->text(), QStringLiteral("New text"));

    QLabel pane;
    // A pane UI wraps a label, and SetText and Enable act on the label itself.
    CPaneCmdUI paneUi(101, &pane);
    EXPECT_EQ(paneUi.m_kind, CmdUIKind::StatusPane);
    paneUi.SetText(QStringLiteral("GALACTIC"));
    paneUi.Enable(false);
    EXPECT_EQ(pane.text(), QStringLiteral("GALACTIC"));
    EXPECT_FALSE(pane.isEnabled());
}

TEST(CommandRouting, ARadioMarkClearsTheOthersOfItsGroupOnly) {
    QMenu menu;
    QAction* items[4];
    for (int i = 0; i < 4; ++i) {
        items[i] = menu.addAction(QString::number(i));
        // setData gives each action its id; 13 lies outside the range 10..12 used by SetRadio
        // below.
        items[i]->setData(10 + i);  // group 10..12, then 13 outside it
    }
    CMenuItemCmdUI outside(13, items[3], &menu);
    outside.SetCheck(1);
    for (int pick : {0, 2, 1}) {
        CMenuItemCmdUI ui(10 + pick, items[pick], &menu);
        // Marking one id in 10..12 must uncheck the others in that range, whichever was set before
        // (picks 0, 2, 1), and leave 13 checked and not radio.
        ui.SetRadio(true, 10, 12);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i]->isChecked(), i == pick) << pick << " " << i;
            EXPECT_TRUE(IsActionRadio(items[i]) || i != pick);
        }
        EXPECT_TRUE(items[3]->isChecked());
        EXPECT_FALSE(IsActionRadio(items[3]));
    }
}

TEST(CommandRouting, AThrowingHandlerIsReportedAndTheNextCommandStillRuns) {
    struct Case {
        std::function<void()> raise;
        QString message;
    };
    // Each exception kind maps to one message: CArchiveException and runtime_error show their own
    // text, bad_alloc shows a fixed out-of-memory text, and CUserException shows none.
    const Case cases[] = {
        {[] { throw CArchiveException(CArchiveException::endOfFile, "view.vew: unexpected end"); },
         QStringLiteral("view.vew: unexpected end")},
        {[] { throw std::bad_alloc(); }, QStringLiteral("Out of memory.")},
        {[] { throw std::runtime_error("stars.str: cannot be read"); },
         QStringLiteral("stars.str: cannot be read")},
        {[] { throw CUserException(); }, QString()},  // already told: nothing more
    };
    for (const Case& c : cases) {
        Targets targets;
        int next = 0;
        targets.maps[CCommandRouter::kView].OnCommand(1, c.raise);
        targets.maps[CCommandRouter::kView].OnCommand(2, [&next] { ++next; });
        ReportCapture capture;
        // Execute still returns true when the handler throws, because the exception is reported
        // rather than passed to the caller.
        EXPECT_TRUE(targets.router.Execute(1));
        ASSERT_EQ(capture.messages.size(), c.message.isEmpty() ? 0u : 1u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(capture.messages[0].text, c.message);
        }
        // A second command afterwards shows the router still works after the throw.
        EXPECT_TRUE(targets.router.Execute(2));
        EXPECT_EQ(next, 1);
    }
}

TEST(CommandRouting, AFailingUpdateHandlerIsToldOnceUntilItRunsCleanly) {
    Targets targets;
    bool fail = true;
    targets.maps[CCommandRouter::kView].OnUpdate(5, [&fail](CCmdUI* ui) {
        if (fail) {
            throw std::runtime_error("broken");
        }
        ui->SetCheck(1);
    });
    ReportCapture capture;
    // Three failing passes give one report, because the router remembers the failure until a pass
    // completes.
    for (int pass = 0; pass < 3; ++pass) {
        CCmdUI ui(5);
        targets.router.DoUpdate(ui, false);
    }
    EXPECT_EQ(capture.messages.size(), 1u);
    fail = false;
    CCmdUI clean(5);
    // A clean pass clears that memory, so the next failure is reported again.
    targets.router.DoUpdate(clean, false);
    EXPECT_EQ(clean.m_nCheck, 1);
    fail = true;
    CCmdUI again(5);
    targets.router.DoUpdate(again, false);
    EXPECT_EQ(capture.messages.size(), 2u);
}

namespace {

// A spin the user presses and a view that the idle pass brings up to the spin's position,
// repainting it as the viewpoint pollers do.
class PolledView : public QWidget {
public:
    int value = -1;
    int painted = -1;

protected:
    // Records the value actually drawn, so a test can tell a requested repaint from a completed
    // one.
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawText(rect(), Qt::AlignCenter, QString::number(value));
        painted = value;
    }
};

struct SpinAndView {
    QWidget window;
    // Both widgets are owned by window through Qt parenting and are deleted with it.
    CSpinButtonCtrl* spin = new CSpinButtonCtrl(Qt::Vertical, &window);
    PolledView* view = new PolledView;
    std::vector<int> passes;  // the position each pass found

    SpinAndView() {
        view->setParent(&window);
        // With a range of 0..359 and wrapping on, 60 presses from 330 pass 359 and land on 30.
        spin->SetRange(0, 359);
        spin->SetWrap(true);
        spin->SetPos(270);
        spin->setGeometry(0, 0, 16, 22);
        view->setGeometry(20, 0, 60, 22);
        window.resize(80, 22);
        window.show();
    }
    // One idle pass records the position it found and repaints the view only when that changed, so
    // a pass with nothing new schedules no paint.
    void Pass() {
        passes.push_back(spin->GetPos());
        if (view->value != spin->GetPos()) {
            view->value = spin->GetPos();
            view->update();
        }
    }
    // Events are posted rather than sent, so each burst sits whole in the queue before anything
    // handles it. Each press is a left-button press then release at the centre of the up arrow.
    void PostPresses(int count) {
        QToolButton* up = spin->UpButton();
        const QPointF at = QRectF(up->rect()).center();
        for (int i = 0; i < count; ++i) {
            for (const auto& [type, buttons] :
                 {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                  std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
                QCoreApplication::postEvent(
                    up, new QMouseEvent(type, at, up->mapToGlobal(at), Qt::LeftButton, buttons,
                                        Qt::NoModifier));
            }
        }
    }
};

}  // namespace

TEST(IdleUpdateHook, EachBurstOfSpinPressesGivesOnePassOnceTheQueueHasEmptied) {
    SpinAndView scene;
    CIdleUpdateHook hook([&scene] { scene.Pass(); });
    QEventLoop loop;
    // The user presses again each time the program has gone idle; the pass sees every burst
    // whole, and its repaint brings no further pass.
    int bursts = 3;
    QObject user;
    // aboutToBlock fires whenever the dispatcher is about to wait, that is, once the program has
    // gone idle. The handler adds the next burst, or ends the loop once the last paint has caught
    // up.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &user, [&] {
                         if (bursts > 0) {
                             --bursts;
                             scene.PostPresses(60);
                         } else if (scene.view->painted == scene.view->value) {
                             loop.quit();
                         }
                     });
    // A safety stop so the test finishes even if the loop never reaches the quit above.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // only if the hook never settles
    loop.exec();
    // One pass for the start-up state (270), then one per burst: 270+60=330, 330+60 wraps to 30,
    // and 30+60=90. A fifth entry would mean the repaint caused another pass.
    EXPECT_EQ(scene.passes, (std::vector<int>{270, 330, 30, 90}));
    EXPECT_EQ(scene.spin->GetPos(), 90);
    EXPECT_EQ(scene.view->painted, 90);
}

TEST(IdleUpdateHook, AnIdleProgramMakesNoPasses) {
    SpinAndView scene;
    QEventLoop loop;
    // The window's own start-up events, then the pass they call for.
    QCoreApplication::processEvents();
    // The hook is created only after the start-up events, and its first pass ends the loop.
    CIdleUpdateHook hook([&] {
        scene.Pass();
        loop.quit();
    });
    loop.exec();
    ASSERT_EQ(scene.passes.size(), 1u);

    // Long enough for many passes or wake-ups if the hook kept the loop busy by itself.
    EXPECT_LE(WakesWhileIdle(500), 4);
    // Still one pass, so waiting idle produced none.
    EXPECT_EQ(scene.passes.size(), 1u);
}
