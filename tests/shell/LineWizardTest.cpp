/*
 * Drives the view's OnSetCustomized with the real CLineWizardDialog, using a script instead of a
 * modal loop. The fixture installs a CViewDialogs and places stars at x 0, 1, 3 and 7, with view
 * limit 2.0 and stored limit 20. Its DialogHookScope replaces the dialog's run: it records the
 * limit edit's text as first shown, runs the test's script on the dialog, and returns the dialog's
 * result, or IDCANCEL if the script closed nothing. Tests then check m_lineSet, m_lineLimit, the
 * stored profile value and the messages caught by ReportCapture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "shell/LineWizardDialog.h"
#include "shell/ViewDialogs.h"
#include "tests/fixtures/DialogHookScope.h"
#include "tests/fixtures/DialogKeys.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CustomLines.h"
#include "view/LineSetLimit.h"

namespace {

// The view's "Set Customized" with the real dialog, driven by a script instead of a modal loop.
class LineWizard : public testing::Test {
protected:
    // With stars at 0, 1, 3 and 7, the pair distances are 0-1 1, 0-2 3, 0-3 7, 1-2 2, 1-3 6 and
    // 2-3 4. The expected CStarLine values carry these as their third field.
    LineWizard() {
        previousDialogs = SetViewDialogs(&dialogs);
        for (double x : {0.0, 1.0, 3.0, 7.0}) {
            v.AddStar({x, 0, 0});
        }
        // The stored setting holds tenths, so 20 stands for the same 2.0 as m_lineLimit. Tests
        // compare against this pair to show that nothing was written.
        v.view.m_lineLimit = 2.0;
        px::WriteProfileInt("Settings", "LineLimit", 20);
    }
    ~LineWizard() override { SetViewDialogs(previousDialogs); }

    // A cell holding 1.0 counts as checked, and setting it to 0.0 unchecks it, as one test below
    // does.
    static void Check(CLineWizardDialog& d, int col, int row) {
        CUGCell cell;
        d.m_grid.GetCell(col, row, &cell);
        cell.SetNumber(1.0);
        d.m_grid.SetCell(col, row, &cell);
    }
    // Sets the edit's text directly, with no key events, so it replaces whatever was shown.
    static void Type(CLineWizardDialog& d, const QString& text) {
        d.Item<QLineEdit>(IDC_LINE_LIMIT_EDIT)->setText(text);
    }
    // click() runs the button's handler synchronously while the script still holds the dialog.
    static void Press(CLineWizardDialog& d, int id) { d.Item<QPushButton>(id)->click(); }
    static int CheckedCount(const CLineWizardDialog& d) {
        return static_cast<int>(d.CheckedCells().size());
    }

    ViewWithDoc v;
    std::function<void(CLineWizardDialog&)> script;
    QString shownText;
    CViewDialogs dialogs;
    IViewDialogs* previousDialogs = nullptr;
    // The script runs inside the hook, so its EXPECTs on the dialog happen before OnSetCustomized
    // returns.
    DialogHookScope hook{[this](CDialog& dialog) {
        auto& wizard = dynamic_cast<CLineWizardDialog&>(dialog);
        shownText = wizard.Item<QLineEdit>(IDC_LINE_LIMIT_EDIT)->text();
        script(wizard);
        return wizard.Result() ? wizard.Result() : IDCANCEL;
    }};
};

// By the script's notes, cell (0,1) is stars 1-3, (1,0) is 0-2 and (0,0) is 0-3. Reading by row
// and then by column gives row 0 as 0-3 (7) then 0-2 (3), and row 1 as 1-3 (6). The edit first
// shows the limit 2.0 as "2".
TEST_F(LineWizard, OkReadsTheCheckedCellsBackByRowThenColumn) {
    script = [](CLineWizardDialog& d) {
        Check(d, 0, 1);  // stars 1 and 3
        Check(d, 1, 0);  // stars 0 and 2
        Check(d, 0, 0);  // stars 0 and 3
        d.OnOK();
    };
    v.view.OnSetCustomized();
    EXPECT_EQ(shownText, "2");
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 7.0}, {0, 2, 3.0}, {1, 3, 6.0}}));
}

// Star 4 at x 9 belongs to class 0, which is hidden. Of the pre-set lines, 3-1 returns as 1-3 with
// the lower star first, 0-2 stays, and the line to star 4 and the star-2-to-itself line do not
// come back.
TEST_F(LineWizard, PreCheckedLinesComeBackLowerStarFirstAndLinesToHiddenStarsAreDropped) {
    v.AddStar({9, 0, 0}, 0);  // star 4, of a hidden class
    v.view.m_showClass[0] = 0;
    v.view.m_lineSet = {{3, 1, 6.0}, {0, 2, 3.0}, {4, 0, 9.0}, {2, 2, 0.0}};
    script = [](CLineWizardDialog& d) { d.OnOK(); };
    v.view.OnSetCustomized();
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 2, 3.0}, {1, 3, 6.0}}));
}

// A limit of 2 checks 0-1 (1) and 1-2 (2) alongside the pre-checked 0-3, giving 3. Clear All
// empties the grid. Closest Neighbor pairs each star with its nearest, 0-1, 1-0, 2-1 and 3-2, of
// which 3 are distinct pairs. Neither of those two buttons parses "letters", so no message
// appears, and Cancel leaves the view and the stored limit untouched.
TEST_F(LineWizard, TheButtonsFillAndClearTheGrid) {
    v.view.m_lineSet = {{0, 3, 7.0}};
    script = [](CLineWizardDialog& d) {
        Type(d, "2");
        Press(d, IDC_ADD_LINE_LIMIT);  // 0-1 and 1-2 are 1 and 2 apart; 0-3 stays
        EXPECT_EQ(CheckedCount(d), 3);
        Type(d, "letters");  // the other two buttons do not read the edit
        Press(d, IDC_CLEAR_ALL);
        EXPECT_EQ(CheckedCount(d), 0);
        Press(d, IDC_ADD_CLOSEST_NEIGHBOR);  // 0-1, 1-0, 2-1, 3-2
        EXPECT_EQ(CheckedCount(d), 3);
        d.OnCancel();
    };
    ReportCapture reports;
    v.view.OnSetCustomized();
    EXPECT_TRUE(reports.messages.empty());
    // Cancel discards it all.
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 7.0}}));
    EXPECT_EQ(v.view.m_lineLimit, 2.0);
    EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", -1), 20);
}

// With 2.5 typed, Return on Cancel closes with IDCANCEL. On Add Line Limit it checks 0-1 and 1-2
// (3 in all). On Closest Neighbor it adds 0-1, 1-2 and 2-3 (4). On Clear All it empties the grid.
// Only in the edit does it act as OK.
TEST_F(LineWizard, EnterPressesTheFocusedButtonAndOkOnlyFromTheEdit) {
    struct Case {
        int controlId;
        int endsWith;  // 0: the button's action keeps the wizard open
        int checkedAfter;
    };
    // Pre-checked 0-3; a limit of 2.5 adds 0-1 and 1-2.
    const Case cases[] = {
        {IDCANCEL, IDCANCEL, 1}, {IDC_ADD_LINE_LIMIT, 0, 3},     {IDC_ADD_CLOSEST_NEIGHBOR, 0, 4},
        {IDC_CLEAR_ALL, 0, 0},   {IDC_LINE_LIMIT_EDIT, IDOK, 1},
    };
    for (const Case& c : cases) {
        // The fixture sets the baseline once, so each case resets the lines here and resets the
        // limits at its end.
        v.view.m_lineSet = {{0, 3, 7.0}};
        int result = -1;
        int checked = -1;
        script = [&](CLineWizardDialog& d) {
            EXPECT_TRUE(dialog_keys::ShowActive(d));
            Type(d, "2.5");
            EXPECT_TRUE(dialog_keys::TabTo(d, d.GetDlgItem(c.controlId))) << c.controlId;
            dialog_keys::Press(d, Qt::Key_Return);
            result = d.Result();
            checked = CheckedCount(d);
        };
        v.view.OnSetCustomized();
        EXPECT_EQ(result, c.endsWith) << c.controlId;
        EXPECT_EQ(checked, c.checkedAfter) << c.controlId;
        // Only OK takes the typed limit; no other button reaches the view.
        const bool ok = c.endsWith == IDOK;
        // OK stores 2.5 in the view and 25 tenths in the profile. The lines still equal 0-3
        // because OK came with only that cell checked.
        EXPECT_EQ(v.view.m_lineLimit, ok ? 2.5 : 2.0) << c.controlId;
        EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", -1), ok ? 25 : 20) << c.controlId;
        EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 7.0}})) << c.controlId;
        v.view.m_lineLimit = 2.0;
        px::WriteProfileInt("Settings", "LineLimit", 20);
    }
}

// Focus starts on OK. Tabbing into the edit selects its "2", so typing "3" gives 3.0 rather than
// 23.
TEST_F(LineWizard, TheLimitReachedByTabIsReplacedByWhatIsTyped) {
    script = [](CLineWizardDialog& d) {
        EXPECT_TRUE(dialog_keys::ShowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(IDOK));
        EXPECT_TRUE(dialog_keys::TabTo(d, d.GetDlgItem(IDC_LINE_LIMIT_EDIT)));
        dialog_keys::Type(d, "3");
        dialog_keys::Press(d, Qt::Key_Return);
    };
    v.view.OnSetCustomized();
    EXPECT_EQ(v.view.m_lineLimit, 3.0);
}

// Closest Neighbor checks 0-1, 1-2 and 2-3. The limit of 2 checks 0-1 and 1-2 again without adding
// cells. 0-3 is checked by hand and 1-2 is unchecked, so OK yields 0-3, 0-1 and 2-3.
TEST_F(LineWizard, OkGivesTheLinesOfTheButtonsAndSingleChecks) {
    script = [](CLineWizardDialog& d) {
        Press(d, IDC_ADD_CLOSEST_NEIGHBOR);  // 0-1, 1-2, 2-3
        Type(d, "2");
        Press(d, IDC_ADD_LINE_LIMIT);  // 0-1, 1-2
        Check(d, 0, 0);                // stars 0 and 3
        CUGCell cell;
        d.m_grid.GetCell(1, 1, &cell);  // stars 1 and 2, unchecked again
        cell.SetNumber(0.0);
        d.m_grid.SetCell(1, 1, &cell);
        d.OnOK();
    };
    v.view.OnSetCustomized();
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 7.0}, {0, 1, 1.0}, {2, 3, 4.0}}));
}

// The lines of the largest limit on a list have a line for every pair: more than the view
// takes at once (here lowered to fit a small list) are refused and the old lines stay.
TEST_F(LineWizard, LinesBeyondWhatCanBeHeldAreRefusedWithAMessage) {
    // Eight stars with a limit of 10000 check every pair, 8 × 7 / 2 = 28 lines. A held limit of 27
    // refuses them and 28 takes them.
    for (double x : {15.0, 31.0, 63.0, 127.0}) {
        v.AddStar({x, 0, 0});
    }
    struct Case {
        std::uint64_t held;
        bool taken;
    };
    for (const Case c : {Case{27, false}, Case{28, true}}) {
        v.view.m_lineSet = {{0, 3, 7.0}};
        v.view.m_lineLimit = 2.0;
        const std::uint64_t previous = SetHeldLineLimit(c.held);
        script = [](CLineWizardDialog& d) {
            Type(d, "10000");
            Press(d, IDC_ADD_LINE_LIMIT);
            EXPECT_EQ(CheckedCount(d), 28);
            d.OnOK();
        };
        ReportCapture reports;
        v.view.OnSetCustomized();
        // The held limit is restored before any ASSERT, so a failed assertion that ends the test
        // early cannot leave it lowered for other tests.
        SetHeldLineLimit(previous);
        if (c.taken) {
            EXPECT_TRUE(reports.messages.empty());
            EXPECT_EQ(v.view.m_lineSet.size(), 28u);
            EXPECT_EQ(v.view.m_lineLimit, 10000.0);
            continue;
        }
        ASSERT_EQ(reports.messages.size(), 1u);
        EXPECT_EQ(reports.messages[0].text,
                  "The 28 lines checked are more than can be held; the lines stay as they were.");
        EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 7.0}}));
        EXPECT_EQ(v.view.m_lineLimit, 2.0);
        EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", -1), 20);
    }
}

TEST_F(LineWizard, AListTooLargeForTheChecksOpensNoWizard) {
    // A byte limit of 0 is too small even for four stars, so OnSetCustomized returns false before
    // the script runs, reports once, and changes neither the lines nor the stored limit.
    const std::uint64_t previous = CStarPairGrid::SetCheckByteLimit(0);
    v.view.m_lineSet = {{0, 3, 7.0}};
    bool ran = false;
    script = [&](CLineWizardDialog& d) {
        ran = true;
        d.OnOK();
    };
    ReportCapture reports;
    EXPECT_FALSE(v.view.OnSetCustomized());
    CStarPairGrid::SetCheckByteLimit(previous);
    EXPECT_FALSE(ran);
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_EQ(reports.messages[0].text, "The Line Wizard cannot hold the pairs of 4 stars.");
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 7.0}}));
    EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", -1), 20);
}

// Surrounding spaces and tabs are ignored. The view keeps 2.55 exactly as typed, while the profile
// gets 25, the limit in whole tenths.
TEST_F(LineWizard, ALimitIsKeptAsTypedAndWrittenInTenths) {
    script = [](CLineWizardDialog& d) {
        Type(d, " 2.55\t");
        d.OnOK();
    };
    v.view.OnSetCustomized();
    EXPECT_EQ(v.view.m_lineLimit, 2.55);
    EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", -1), 25);
}

// Each bad text gives the same message twice, once from Add Line Limit and once from OK. No cell
// changes (only 0-1 stays checked), and Result stays 0, so the dialog is still open until the
// script cancels it. Accepted values run from 0 to 10000, so 10000.5 and -1 are out of range,
// while "abc" and the empty text are not numbers.
TEST_F(LineWizard, RefusedLimitsShowTheMessageChangeNoCellAndKeepTheDialogOpen) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case c :
         {Case{"10000.5", "Please enter a number between 0 and 10000."},
          Case{"-1", "Please enter a number between 0 and 10000."},
          Case{"abc", "Please enter a number."}, Case{"", "Please enter a number."}}) {
        v.view.m_lineSet = {{0, 1, 1.0}};
        int stillOpen = -1;
        int checkedAfter = -1;
        script = [&](CLineWizardDialog& d) {
            Type(d, c.text);
            Press(d, IDC_ADD_LINE_LIMIT);
            checkedAfter = CheckedCount(d);
            d.OnOK();
            stillOpen = d.Result() == 0;
            d.OnCancel();
        };
        ReportCapture reports;
        v.view.OnSetCustomized();
        ASSERT_EQ(reports.messages.size(), 2u) << c.text;
        EXPECT_EQ(reports.messages[0].text, c.message);
        EXPECT_EQ(reports.messages[1].text, c.message);
        EXPECT_EQ(checkedAfter, 1) << c.text;
        EXPECT_EQ(stillOpen, 1) << c.text;
        EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 1, 1.0}}));
        EXPECT_EQ(v.view.m_lineLimit, 2.0);
        EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", -1), 20);
    }
}

TEST_F(LineWizard, TheLimitShowsWithFifteenDigitsAndOutOfRangeWithoutAMessage) {
    for (const auto& [limit, text] : {std::pair{2.5, "2.5"}, {0.1, "0.1"}, {12345.0, "12345"}}) {
        v.view.m_lineLimit = limit;
        script = [](CLineWizardDialog& d) { d.OnCancel(); };
        v.view.OnSetCustomized();
        EXPECT_EQ(shownText, text);
    }
}

}  // namespace
