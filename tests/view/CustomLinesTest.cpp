/*
 * Tests the view's custom-line commands: OnSetCustomized runs the Line Wizard through the
 * installed IViewDialogs and replaces the line set, and OnCustomizedLines switches custom lines on
 * and off; their update handlers and command routing are checked too. The fixture installs
 * ScriptedWizard with SetViewDialogs and restores the previous dialogs when it ends. Each test
 * starts from four stars, one line from star 2 to star 0, a limit of 4.0 and a profile LineLimit
 * of 40, the limit times ten.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "tests/view/ViewTestSupport.h"
#include "view/ViewCommands.h"
#include "view/ViewDialogs.h"

namespace {

// Stands in for the shell's Line Wizard: answers with a limit and checked cells, or cancels.
// No other dialog opens here.
class ScriptedWizard : public IViewDialogs {
public:
    // Every other dialog answers as cancelled.
    std::optional<double> EditLineLimit(double) override { return std::nullopt; }
    std::optional<int> EditScale(int) override { return std::nullopt; }
    std::optional<int> EditViewAngleStep(int) override { return std::nullopt; }
    std::optional<double> EditEyeSeparation(double) override { return std::nullopt; }
    std::optional<double> EditMaxDistance(double) override { return std::nullopt; }
    std::optional<Vector3> EditOrigin(const Vector3&, const CParallaxisDoc*, short) override {
        return std::nullopt;
    }
    bool ConfirmResetColors() override { return false; }
    std::optional<LineWizardChoice> RunLineWizard(CParallaxisDoc* doc, CParallaxisView* v,
                                                  const std::vector<CStarLine>* lines,
                                                  double lineLimit) override {
        // Recorded before the ok check, so a cancelled run still shows what the view passed.
        view = v;
        lineList = lines;
        givenLimit = lineLimit;
        if (!ok) {
            return std::nullopt;
        }
        // Row r is star r, column c star n - 1 - c.
        const int n = doc->GetStarCount();
        // Cells come as (column, row) and column c stands for star n - 1 - c: with 4 stars, cell
        // (0, 1) sets the pair of stars 1 and 3.
        LineWizardChoice choice{limit, CPairChecks(n)};
        for (const auto& [col, row] : cells) {
            choice.checks.Set(row, n - 1 - col, true);
        }
        return choice;
    }

    bool ok = true;
    double limit = 0.0;
    std::vector<std::pair<int, int>> cells;  // (column, row)
    // What the view handed over.
    const std::vector<CStarLine>* lineList = nullptr;
    double givenLimit = -1.0;
    CParallaxisView* view = nullptr;
};

class CustomLines : public testing::Test {
protected:
    // SetViewDialogs returns the dialogs it replaces; the destructor puts them back so no other
    // test sees the script.
    CustomLines() {
        previous = SetViewDialogs(&script);
        // Equatorial and galactic positions differ, so the coordinate type shows in lengths.
        for (int i = 0; i < 4; ++i) {
            // With coordinate type 1, lengths follow the second vector, 3 apart per index; with
            // the default type they follow the first, 1 apart. So star 0 to star 3 is 3.0 by
            // default, and star 1 to star 3 is 6.0 with type 1.
            v.AddStar({double(i), 0, 0}, 4, {0, double(3 * i), 0});
        }
        // A line that no wizard answer here builds, so a replacement is visible.
        v.view.m_lineSet = {{2, 0, 2.0}};
        v.view.m_lineLimit = 4.0;
        px::WriteProfileInt("Settings", "LineLimit", 40);
    }
    ~CustomLines() override { SetViewDialogs(previous); }

    // Gives -1 when the key is absent.
    static int Profile(const char* key) { return px::GetProfileInt("Settings", key, -1); }

    ScriptedWizard script;
    ViewWithDoc v;
    IViewDialogs* previous = nullptr;
};

TEST_F(CustomLines, OkReplacesTheSetWithOneLinePerCheckedCellAndWritesTheLimit) {
    v.view.m_coordType = 1;
    script.limit = 2.55;
    // Cell (1, 0) is row 0, column 1: star 0 to star 2, also 6 apart with type 1.
    script.cells = {{0, 1}, {1, 0}};
    v.view.OnSetCustomized();
    EXPECT_EQ(script.view, &v.view);
    EXPECT_EQ(script.lineList, &v.view.m_lineSet);
    EXPECT_EQ(script.givenLimit, 4.0);
    // Row 1, column 0: star 1 to star 3, 6 apart in galactic positions; by ascending from.
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 2, 6.0}, {1, 3, 6.0}}));
    EXPECT_EQ(v.view.m_lineLimit, 2.55);
    // The limit goes to the profile times ten as an integer: 2.55 becomes 25.
    EXPECT_EQ(Profile("LineLimit"), 25);
}

TEST_F(CustomLines, OkWithNothingCheckedEmptiesTheSetAndStillWritesTheLimit) {
    script.limit = 4.0;
    px::WriteProfileInt("Settings", "LineLimit", 7);
    // Nothing is checked, and the limit is written even though it equals the view's, replacing 7
    // with 40.
    v.view.OnSetCustomized();
    EXPECT_TRUE(v.view.m_lineSet.empty());
    EXPECT_EQ(Profile("LineLimit"), 40);
}

TEST_F(CustomLines, CancelLeavesLinesLimitAndProfileAsTheyWere) {
    script.ok = false;
    script.limit = 9.0;
    script.cells = {{0, 0}};
    v.view.OnSetCustomized();
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{2, 0, 2.0}}));
    EXPECT_EQ(v.view.m_lineLimit, 4.0);
    EXPECT_EQ(Profile("LineLimit"), 40);
}

TEST_F(CustomLines, SwitchingOnKeepsTheLinesAndTurnsBothBuildersOffSwitchingOffEmpties) {
    v.view.m_showCustomLines = 0;
    v.view.m_showLineClosest = 1;
    v.view.m_showLineLimit = 1;
    v.view.OnCustomizedLines();
    EXPECT_EQ(v.view.m_showCustomLines, 1);
    EXPECT_EQ(v.view.m_showLineClosest, 0);
    EXPECT_EQ(v.view.m_showLineLimit, 0);
    EXPECT_EQ(Profile("ShowCustomLines"), 1);
    EXPECT_EQ(Profile("ShowLineClosest"), 0);
    EXPECT_EQ(Profile("ShowLineLimit"), 0);
    // Switching on leaves the existing lines in place.
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{2, 0, 2.0}}));

    v.view.OnCustomizedLines();
    EXPECT_EQ(v.view.m_showCustomLines, 0);
    EXPECT_EQ(Profile("ShowCustomLines"), 0);
    // Switching off clears the set.
    EXPECT_TRUE(v.view.m_lineSet.empty());
    EXPECT_EQ(v.view.m_showLineClosest, 0);  // not turned back on
}

class CheckRecorder : public CCmdUI {
public:
    CheckRecorder() : CCmdUI(0) {}
    void SetCheck(int state) override { check = state; }
    int check = -1;
};

TEST_F(CustomLines, UpdateHandlersShowTheStateAndNeverDisable) {
    struct Case {
        int showLines, showCustom, setCustomized, customizedLines;
    };
    // Each case is (m_showLines, m_showCustomLines, expected check from each handler). With
    // m_showLines 0 both report 2; otherwise OnUpdateSetCustomized reports 0 when custom lines are
    // on and 2 when off, and OnUpdateCustomizedLines reports m_showCustomLines.
    for (const Case c : {Case{1, 1, 0, 1}, Case{1, 0, 2, 0}, Case{0, 1, 2, 2}, Case{0, 0, 2, 2}}) {
        v.view.m_showLines = c.showLines;
        v.view.m_showCustomLines = c.showCustom;
        CheckRecorder set;
        CheckRecorder lines;
        v.view.OnUpdateSetCustomized(&set);
        v.view.OnUpdateCustomizedLines(&lines);
        EXPECT_EQ(set.check, c.setCustomized) << c.showLines << c.showCustom;
        EXPECT_EQ(lines.check, c.customizedLines) << c.showLines << c.showCustom;
        EXPECT_TRUE(set.m_bEnabled && lines.m_bEnabled);
    }
}

TEST_F(CustomLines, BothCommandsAreRoutedToTheView) {
    CCommandMap map;
    BindViewCommands(v.view, map);
    for (int id : {ID_VIEW_SETCUSTOMIZED, ID_VIEW_CUSTOMIZEDLINES}) {
        ASSERT_NE(map.FindCommand(id), nullptr) << id;
        ASSERT_NE(map.FindUpdate(id), nullptr) << id;
    }
    // Cell (0, 0) is star 0 to star 3, 3.0 apart by the first vector under the default coordinate
    // type; script.limit stays 0.0.
    script.cells = {{0, 0}};
    (*map.FindCommand(ID_VIEW_SETCUSTOMIZED))(ID_VIEW_SETCUSTOMIZED);
    EXPECT_EQ(v.view.m_lineSet, (std::vector<CStarLine>{{0, 3, 3.0}}));
    // Turned off first so the routed call is seen switching it on.
    v.view.m_showCustomLines = 0;
    (*map.FindCommand(ID_VIEW_CUSTOMIZEDLINES))(ID_VIEW_CUSTOMIZEDLINES);
    EXPECT_EQ(v.view.m_showCustomLines, 1);
}

}  // namespace
