/*
 * Exercises CDialog built from a dialog template: where controls land once dialog units are
 * converted, when data exchange loads and saves, how the ways of closing end the dialog, and how
 * Enter and Tab act on buttons and the edit. Each test builds a CountingDialog from the same
 * five-control template and installs a DialogHookScope. That scope's callback receives the dialog
 * during DoModal, drives it with clicks, keys or OnOK, and its return value is what the test
 * checks as DoModal's result. The dialog's load, save and click counters are read afterwards to
 * show which steps ran.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <array>
#include <utility>

#include "platform/Dialog.h"
#include "platform/DialogUnits.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/DialogHookScope.h"
#include "tests/fixtures/DialogKeys.h"

namespace {

// Ids of the three controls that are not standard buttons; every test finds controls by these ids
// or by IDOK and IDCANCEL.
constexpr int kEditId = 1000;
constexpr int kLabelId = 1001;
constexpr int kOtherId = 1002;

// Positions and sizes are in dialog units, in the order x, y, cx, cy after the text; the placement
// test converts each one with DialogUnits::Rect. OK is the only DefPushButton, which makes it the
// button the Enter tests expect to be pressed from the edit.
constexpr std::array kControls{
    px::ControlTemplate{kLabelId, px::ControlKind::Static, "Value", 7, 9, 40, 8},
    px::ControlTemplate{kEditId, px::ControlKind::Edit, "", 50, 7, 60, 12},
    px::ControlTemplate{IDOK, px::ControlKind::DefPushButton, "OK", 120, 7, 50, 14},
    px::ControlTemplate{IDCANCEL, px::ControlKind::PushButton, "Cancel", 120, 24, 50, 14},
    px::ControlTemplate{kOtherId, px::ControlKind::PushButton, "Other", 7, 24, 50, 14},
};

// Counts its exchanges; on OK refuses the text "bad".
class CountingDialog : public CDialog {
public:
    // Clicking Other only bumps the counter, so in the Enter tests a count of one with the dialog
    // still open shows that Enter pressed Other.
    explicit CountingDialog(const px::DialogTemplate& t) : CDialog(t) {
        connect(Item<QPushButton>(kOtherId), &QPushButton::clicked, this, [this] { ++others; });
    }
    // Runs with m_bSaveAndValidate false to load value into the edit and true to read it back.
    // saves counts every save attempt, refused ones included, which is why the refused-field test
    // expects two.
    void DoDataExchange(CDataExchange* pDX) override {
        auto* edit = qobject_cast<QLineEdit*>(pDX->PrepareEditCtrl(kEditId));
        if (!pDX->m_bSaveAndValidate) {
            ++loads;
            edit->setText(value);
        } else {
            ++saves;
            if (edit->text() == QLatin1String("bad")) {
                pDX->Fail();
            }
            value = edit->text();
        }
    }
    // value starts as "start", so the cancel tests can see that a changed edit was never read
    // back.
    QString value = QStringLiteral("start");
    int loads = 0;
    int saves = 0;
    int others = 0;
};

// Only the font size varies: dialog id 100, a 180 by 45 dialog-unit size and the same controls, so
// one unit layout yields different pixel geometry per font.
px::DialogTemplate Template(int pointSize) {
    return {100, "Test Dialog", 180, 45, "Sans Serif", pointSize, kControls};
}

}  // namespace

// The expected rectangles come from DialogUnits built on the dialog's own font(), so the check
// follows whatever font was actually chosen rather than assuming pixel sizes.
TEST(Dialog, ControlsSitAtTheirConvertedRectanglesInEitherFont) {
    for (int pointSize : {8, 14}) {
        CountingDialog dialog(Template(pointSize));
        const px::DialogUnits units(dialog.font());
        EXPECT_EQ(dialog.size(), units.Size(180, 45)) << pointSize;
        for (const px::ControlTemplate& control : kControls) {
            QWidget* widget = dialog.GetDlgItem(control.id);
            ASSERT_NE(widget, nullptr) << control.id;
            EXPECT_EQ(widget->geometry(), units.Rect(control.x, control.y, control.cx, control.cy))
                << "control " << control.id << " at " << pointSize << " points";
        }
        EXPECT_EQ(dialog.Item<QLabel>(kLabelId)->text(), QStringLiteral("Value"));
        EXPECT_TRUE(dialog.Item<QPushButton>(IDOK)->isDefault());
        EXPECT_FALSE(dialog.Item<QPushButton>(IDCANCEL)->isDefault());
    }
    // A 14-point dialog must come out wider than an 8-point one, which would fail if the unit
    // conversion ignored the font.
    CountingDialog small(Template(8));
    CountingDialog large(Template(14));
    EXPECT_GT(large.width(), small.width());
}

// The trace is one load at start, then a save that fails on "bad" with Result still 0 and the
// edit's text selected, then a save of "good" that ends the dialog with IDOK, giving loads 1 and
// saves 2.
TEST(Dialog, ExchangesOnStartAndOnOkAndARefusedFieldKeepsItOpen) {
    CountingDialog dialog(Template(8));
    DialogHookScope hook([](CDialog& d) {
        auto* edit = d.Item<QLineEdit>(kEditId);
        EXPECT_EQ(edit->text(), QStringLiteral("start"));
        edit->setText(QStringLiteral("bad"));
        d.OnOK();
        EXPECT_EQ(d.Result(), 0) << "a refused field must keep the dialog open";
        EXPECT_EQ(edit->selectedText(), QStringLiteral("bad"));
        edit->setText(QStringLiteral("good"));
        d.OnOK();
        return d.Result();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.loads, 1);
    EXPECT_EQ(dialog.saves, 2);
    EXPECT_EQ(dialog.value, QStringLiteral("good"));
}

// Escape, closing the window and clicking Cancel each must end with IDCANCEL and no save, leaving
// value as "start" even though the edit was changed to "changed".
TEST(Dialog, EscapeTheCloseBoxAndCancelEndWithoutReadingBack) {
    const std::pair<const char*, std::function<void(CDialog&)>> ways[] = {
        {"Escape", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CDialog& d) { d.close(); }},
        {"Cancel", [](CDialog& d) { d.Item<QPushButton>(IDCANCEL)->click(); }},
    };
    for (const auto& [name, way] : ways) {
        const auto& act = way;  // clang 14 cannot capture a structured binding
        CountingDialog dialog(Template(8));
        DialogHookScope hook([&act](CDialog& d) {
            d.show();
            d.Item<QLineEdit>(kEditId)->setText(QStringLiteral("changed"));
            act(d);
            return d.Result();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << name;
        EXPECT_EQ(dialog.saves, 0) << name;
        EXPECT_EQ(dialog.value, QStringLiteral("start")) << name;
    }
}

// Return in the edit presses the default OK button, so the save reads "entered" back into value.
TEST(Dialog, EnterPressesTheDefaultButton) {
    CountingDialog dialog(Template(8));
    DialogHookScope hook([](CDialog& d) {
        d.show();
        d.Item<QLineEdit>(kEditId)->setFocus();
        d.Item<QLineEdit>(kEditId)->setText(QStringLiteral("entered"));
        QTest::keyClick(d.Item<QLineEdit>(kEditId), Qt::Key_Return);
        return d.Result();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.value, QStringLiteral("entered"));
}

// Enter presses a focused push button, whichever it is; from the edit it presses OK, even after
// the focus has visited Other. For example the "Other" case expects Result 0 and others 1, since
// Other's click leaves the dialog open.
TEST(Dialog, EnterPressesThePushButtonWithTheFocusAndOkFromAnyOtherControl) {
    struct Case {
        const char* name;
        int viaId;  // a control the focus passes first, or 0
        int focusId;
        Qt::Key key;
        int result;  // 0: the dialog stays open
        int others;
    };
    const Case cases[] = {
        {"Cancel", 0, IDCANCEL, Qt::Key_Return, IDCANCEL, 0},
        {"Other", 0, kOtherId, Qt::Key_Return, 0, 1},
        {"Other by the keypad Enter", 0, kOtherId, Qt::Key_Enter, 0, 1},
        {"OK", 0, IDOK, Qt::Key_Return, IDOK, 0},
        {"the edit", 0, kEditId, Qt::Key_Return, IDOK, 0},
        {"the edit after Other", kOtherId, kEditId, Qt::Key_Return, IDOK, 0},
    };
    for (const Case& c : cases) {
        CountingDialog dialog(Template(8));
        DialogHookScope hook([&c](CDialog& d) {
            EXPECT_TRUE(dialog_keys::ShowActive(d));
            d.Item<QLineEdit>(kEditId)->setText(QStringLiteral("changed"));
            if (c.viaId) {
                EXPECT_TRUE(dialog_keys::TabTo(d, d.GetDlgItem(c.viaId))) << c.name;
            }
            EXPECT_TRUE(dialog_keys::TabTo(d, d.GetDlgItem(c.focusId))) << c.name;
            dialog_keys::Press(d, c.key);
            EXPECT_EQ(d.Result(), c.result) << c.name;
            // A dialog still open returns IDCANCEL from the hook so that DoModal has a result to
            // end with; the case's own expected result was checked on the line above.
            return d.Result() ? d.Result() : IDCANCEL;
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.others, c.others) << c.name;
        // Only an end by OK saves, and then exactly once.
        EXPECT_EQ(dialog.saves, c.result == IDOK ? 1 : 0) << c.name;
    }
}

// Tabbing onto the edit, forward from OK or backward with Shift, selects its text, so typing
// replaces "start" and value becomes exactly "typed" rather than text appended to it.
TEST(Dialog, AnEditReachedByTheKeyboardIsReplacedByWhatIsTyped) {
    for (Qt::KeyboardModifiers way : {Qt::NoModifier, Qt::ShiftModifier}) {
        CountingDialog dialog(Template(8));
        DialogHookScope hook([way](CDialog& d) {
            EXPECT_TRUE(dialog_keys::ShowActive(d));
            EXPECT_TRUE(dialog_keys::TabTo(d, d.GetDlgItem(IDOK)));
            EXPECT_TRUE(dialog_keys::TabTo(d, d.GetDlgItem(kEditId), way));
            dialog_keys::Type(d, "typed");
            dialog_keys::Press(d, Qt::Key_Return);
            return d.Result();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.value.toStdString(), "typed")
            << (way == Qt::ShiftModifier ? "Shift+Tab" : "Tab");
    }
}

// Nothing sets the focus here: on show the edit must already have it with "start" selected, which
// the typed result "typed" proves.
TEST(Dialog, TheFirstEditTakesTheFocusWithItsTextSelected) {
    CountingDialog dialog(Template(8));
    DialogHookScope hook([](CDialog& d) {
        EXPECT_TRUE(dialog_keys::ShowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(kEditId));
        dialog_keys::Type(d, "typed");
        dialog_keys::Press(d, Qt::Key_Return);
        return d.Result();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.value.toStdString(), "typed");
}
