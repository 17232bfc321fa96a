#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <string>

#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"

namespace {

struct Targets {
    CCommandMap maps[CCommandRouter::kTargetCount];
    CCommandRouter router;
    Targets() {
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
        for (int t = earliest; t < CCommandRouter::kTargetCount; ++t) {
            targets.maps[t].OnCommand(500, [&ran, t] { ran += std::to_string(t); });
        }
        EXPECT_TRUE(targets.router.OnCommand(500));
        EXPECT_EQ(ran, std::to_string(earliest));
    }
    Targets none;
    EXPECT_FALSE(none.router.OnCommand(500));
}

TEST(CommandRouting, RangesPassTheIdAndTheFirstMatchingEntryWins) {
    Targets targets;
    int got = 0;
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
        CActionCmdUI ui(c.id, &action);
        ui.DoUpdate(targets.router, c.disableIfNoHandler);
        EXPECT_EQ(action.isEnabled(), c.enabled) << "id " << c.id;
    }
}

TEST(CommandRouting, ExecuteRunsOnlyWhatTheUpdateLeavesEnabled) {
    Targets targets;
    int runs = 0;
    bool allow = false;
    targets.maps[CCommandRouter::kView].OnUpdate(7, [&allow](CCmdUI* ui) { ui->Enable(allow); });
    targets.maps[CCommandRouter::kView].OnCommand(7, [&runs] { ++runs; });
    EXPECT_FALSE(targets.router.Execute(7));
    allow = true;
    EXPECT_TRUE(targets.router.Execute(7));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(targets.router.Execute(8));
}

TEST(CommandRouting, UpdateObjectsSetCheckStatesRadioAndText) {
    QAction action;
    CActionCmdUI ui(1, &action);
    ui.SetCheck(2);
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(GetActionCheckState(&action), 2);
    ui.SetCheck(0);
    EXPECT_FALSE(action.isChecked());
    ui.SetRadio(true);
    EXPECT_EQ(GetActionCheckState(&action), 1);
    ui.SetText(QStringLiteral("New text"));
    EXPECT_EQ(action.text(), QStringLiteral("New text"));

    QLabel pane;
    CPaneCmdUI paneUi(101, &pane);
    paneUi.SetText(QStringLiteral("GALACTIC"));
    paneUi.Enable(false);
    EXPECT_EQ(pane.text(), QStringLiteral("GALACTIC"));
    EXPECT_FALSE(pane.isEnabled());
}

TEST(IdleUpdateHook, RunsAfterActivityAndThenRestsUntilSomethingHappens) {
    int passes = 0;
    CIdleUpdateHook hook([&passes] { ++passes; });
    QEventLoop loop;
    // Long enough for many passes if the hook kept waking the loop by itself.
    QTimer::singleShot(20 * CIdleUpdateHook::kIntervalMs, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 2);
}
