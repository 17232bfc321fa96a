/*
 * Checks CSpinButtonCtrl, a pair of arrow buttons over an integer range. Step moves the position
 * by one, and passes from one end to the other only when wrap is on. It emits PositionChanged only
 * when the position actually moves. SetPos and SetRange clamp the position into the range without
 * any signal, and a buddy label always shows the position. Clicks on the arrows step the position,
 * but keys do not.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <limits>

#include "platform/SpinControl.h"

namespace {

struct Group {
    const char* name;
    int lower;
    int upper;
    // Whether a step past one end comes back at the other end instead of stopping there.
    bool wrap;
};

// The six viewpoint groups of the main toolbar.
constexpr Group kGroups[] = {
    {"azimuth", 0, 359, true}, {"polar", 0, 359, true},     {"distance", 0, 999, false},
    {"scale", 0, 999, false},  {"view angle", 0, 90, true}, {"eye sep", 0, 1000, false},
};

// One step within the group that group numbers in kGroups: it starts at start, moves in direction
// +1 or -1, and should end at expected.
struct StepCase {
    int group;
    int start;
    int direction;
    int expected;
};

}  // namespace

TEST(SpinControl, StepsWrapOrStopAtTheEnds) {
    // For example, {4, 90, +1, 0}: the view angle runs from 0 to 90 with wrap, so a step up from
    // 90 lands on 0. In {2, 999, +1, 999}, distance has no wrap and stays at 999.
    const StepCase cases[] = {
        {0, 359, +1, 0},   {0, 0, -1, 359}, {0, 270, +1, 271},   {1, 359, +1, 0},   {1, 0, -1, 359},
        {2, 999, +1, 999}, {2, 0, -1, 0},   {2, 6, -1, 5},       {3, 999, +1, 999}, {3, 0, -1, 0},
        {4, 90, +1, 0},    {4, 0, -1, 90},  {5, 1000, +1, 1000}, {5, 0, -1, 0},     {5, 5, +1, 6},
    };
    for (const StepCase& c : cases) {
        const Group& g = kGroups[c.group];
        CSpinButtonCtrl spin;
        spin.SetRange(g.lower, g.upper);
        spin.SetWrap(g.wrap);
        spin.SetPos(c.start);
        QSignalSpy changed(&spin, &CSpinButtonCtrl::PositionChanged);
        spin.Step(c.direction);
        EXPECT_EQ(spin.GetPos(), c.expected) << g.name << " from " << c.start;
        // A step that cannot move (an end without wrap) tells nobody.
        EXPECT_EQ(changed.count(), c.start == c.expected ? 0 : 1) << g.name;
    }
}

TEST(SpinControl, StepsAtTheEndsOfTheWholeIntegerRange) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    CSpinButtonCtrl spin;
    spin.SetRange(kMin, kMax);
    spin.SetPos(kMax);
    spin.Step(+1);
    EXPECT_EQ(spin.GetPos(), kMax);
    spin.SetPos(kMin);
    spin.Step(-1);
    EXPECT_EQ(spin.GetPos(), kMin);
    // With wrap on, a step down from the lowest int comes back at the highest, and a step up from
    // the highest at the lowest, without overflowing.
    spin.SetWrap(true);
    spin.Step(-1);
    EXPECT_EQ(spin.GetPos(), kMax);
    spin.Step(+1);
    EXPECT_EQ(spin.GetPos(), kMin);
}

TEST(SpinControl, SetPosClampsAndIsSilent) {
    CSpinButtonCtrl spin;
    spin.SetRange(0, 999);
    QSignalSpy changed(&spin, &CSpinButtonCtrl::PositionChanged);
    spin.SetPos(1500);
    EXPECT_EQ(spin.GetPos(), 999);
    spin.SetPos(-3);
    EXPECT_EQ(spin.GetPos(), 0);
    // SetPos returns 0 here, which is the position the clamp above left.
    EXPECT_EQ(spin.SetPos(42), 0);
    EXPECT_EQ(spin.GetPos(), 42);
    // Narrowing the range pulls the position of 42 down to the new upper end, 10.
    spin.SetRange(0, 10);
    EXPECT_EQ(spin.GetPos(), 10);
    EXPECT_EQ(changed.count(), 0);
}

TEST(SpinControl, BuddyAlwaysShowsThePosition) {
    CSpinButtonCtrl spin;
    QLabel label;
    spin.SetRange(0, 1000);
    spin.SetPos(5);
    spin.SetBuddy(&label);
    EXPECT_EQ(label.text(), "5");
    spin.SetPos(1000);
    EXPECT_EQ(label.text(), "1000");  // no thousands separator
    spin.Step(+1);
    EXPECT_EQ(label.text(), "1000");
    spin.Step(-1);
    EXPECT_EQ(label.text(), "999");
    // 5000 is clamped to 1000, and the label follows the clamped position.
    spin.SetPos(5000);
    EXPECT_EQ(label.text(), "1000");
}

TEST(SpinControl, AClickOnAnArrowStepsOnce) {
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        CSpinButtonCtrl spin(orientation);
        spin.SetRange(0, 359);
        spin.SetWrap(true);
        spin.SetPos(270);
        spin.resize(22, 18);
        spin.show();
        QSignalSpy changed(&spin, &CSpinButtonCtrl::PositionChanged);

        QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
        EXPECT_EQ(spin.GetPos(), 271);
        QTest::mouseClick(spin.DownButton(), Qt::LeftButton);
        QTest::mouseClick(spin.DownButton(), Qt::LeftButton);
        EXPECT_EQ(spin.GetPos(), 269);
        // The position goes from 270 up to 271, then down twice to 269: three signals, the last
        // carrying 269.
        ASSERT_EQ(changed.count(), 3);
        EXPECT_EQ(changed.at(2).at(0).toInt(), 269);

        // Up is to the right (or on top) of down.
        if (orientation == Qt::Horizontal) {
            EXPECT_GT(spin.UpButton()->x(), spin.DownButton()->x());
            EXPECT_EQ(spin.UpButton()->arrowType(), Qt::RightArrow);
        } else {
            EXPECT_LT(spin.UpButton()->y(), spin.DownButton()->y());
            EXPECT_EQ(spin.UpButton()->arrowType(), Qt::UpArrow);
        }
    }
}

TEST(SpinControl, IgnoresArrowKeys) {
    CSpinButtonCtrl spin;
    spin.SetRange(0, 100);
    spin.SetPos(50);
    spin.show();
    QTest::keyClick(&spin, Qt::Key_Up);
    QTest::keyClick(spin.UpButton(), Qt::Key_Up);
    // Space, which presses a plain QAbstractButton, does not step these arrows either.
    QTest::keyClick(spin.UpButton(), Qt::Key_Space);
    EXPECT_EQ(spin.GetPos(), 50);
}

TEST(SpinControl, HoldingRepeatsAtAConstantRate) {
    CSpinButtonCtrl spin;
    // Both buttons repeat while held: first after kRepeatDelayMs, then every kRepeatIntervalMs.
    EXPECT_TRUE(spin.UpButton()->autoRepeat());
    EXPECT_EQ(spin.UpButton()->autoRepeatDelay(), CSpinButtonCtrl::kRepeatDelayMs);
    EXPECT_EQ(spin.UpButton()->autoRepeatInterval(), CSpinButtonCtrl::kRepeatIntervalMs);
    EXPECT_EQ(spin.DownButton()->autoRepeatInterval(), CSpinButtonCtrl::kRepeatIntervalMs);
}
