/*
 * Tests run each settings dialog of CViewDialogs under DialogHookScope, whose callback gets the
 * dialog in place of a user and returns its result code. They cover the single-value dialogs
 * (shown text, parsing, refusal, cancel) and the layouts built from dialog tables. They also cover
 * the view-angle slider, the Set Origin dialog with its star combo filled from a document, Enter
 * and Tab behaviour, and the reset-colors question. The code the hook returns decides the outcome:
 * the OK path gives a value or true, anything else nullopt or false.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DDX.h"
#include "platform/DialogUnits.h"
#include "res/Dialogs.h"
#include "res/ResourceIds.h"
#include "shell/SettingsDialogs.h"
#include "shell/ViewDialogs.h"
#include "tests/fixtures/DialogHookScope.h"
#include "tests/fixtures/DialogKeys.h"
#include "tests/fixtures/ReportCapture.h"

namespace {

QString EditText(CDialog& dialog, int id) {
    return dialog.Item<QLineEdit>(id)->text();
}
// Sets the text directly rather than through keystrokes, so focus and selection are left as they
// were.
void Type(CDialog& dialog, int id, const QString& text) {
    dialog.Item<QLineEdit>(id)->setText(text);
}

using Run = std::function<std::optional<double>(CViewDialogs&, double)>;

// One row per single-value dialog: its title and edit ID, a call that runs it, the starting value,
// the text it should show, the text typed in, and the value OK should return.
struct ValueDialogCase {
    const char* title;
    int editId;
    Run run;
    double initial;
    const char* shown;
    const char* typed;
    double result;
};

// 2.0 is shown as "2"; scale accepts the negative integer "-3"; eye separation ignores surrounding
// space and tab in " 0.25\t"; max distance reads the exponent "1e3" as 1000.
const ValueDialogCase kValueDialogs[] = {
    {"Set Line Limit", IDC_VALUE_EDIT, [](CViewDialogs& d, double v) { return d.EditLineLimit(v); },
     2.0, "2", "2.5", 2.5},
    {"Set the Scale Factor", IDC_VALUE_EDIT,
     [](CViewDialogs& d, double v) -> std::optional<double> {
         // EditScale works in int, so this lambda converts to and from double, letting all rows
         // share the Run type.
         const std::optional<int> scale = d.EditScale(static_cast<int>(v));
         return scale ? std::optional<double>(*scale) : std::nullopt;
     },
     100, "100", "-3", -3},
    {"Set Distance between Eyes", IDC_EYESEPARATION_EDIT,
     [](CViewDialogs& d, double v) { return d.EditEyeSeparation(v); }, 0.5, "0.5", " 0.25\t", 0.25},
    {"Set Max Distance from Origin", IDC_MAXDISTANCE_EDIT,
     [](CViewDialogs& d, double v) { return d.EditMaxDistance(v); }, 100.0, "100", "1e3", 1000},
};

TEST(SettingsDialogs, OneValueDialogsShowTheValueAndReturnWhatOkReads) {
    CViewDialogs dialogs;
    for (const ValueDialogCase& c : kValueDialogs) {
        DialogHookScope driver([&](CDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), c.title);
            EXPECT_EQ(EditText(dialog, c.editId), c.shown) << c.title;
            Type(dialog, c.editId, c.typed);
            dialog.OnOK();
            return dialog.Result();
        });
        // Comparing optional<double> with a double is true only when the optional holds exactly
        // that value.
        EXPECT_EQ(c.run(dialogs, c.initial), c.result) << c.title;
    }
}

TEST(SettingsDialogs, CancelReadsNothingBack) {
    CViewDialogs dialogs;
    for (const ValueDialogCase& c : kValueDialogs) {
        DialogHookScope driver([&](CDialog& dialog) {
            // Cancel does not parse the text, so "abc" raises no message; no ReportCapture is
            // needed here.
            Type(dialog, c.editId, "abc");  // not even checked
            dialog.OnCancel();
            return dialog.Result();
        });
        EXPECT_EQ(c.run(dialogs, c.initial), std::nullopt) << c.title;
    }
}

// Empty text, letters and trailing junk ("2 x") each raise a message and leave Result at 0,
// meaning the dialog stays open; "7" then succeeds. The scale dialog refuses "12.5" with its own
// integer message.
TEST(SettingsDialogs, RefusedTextKeepsTheDialogOpenUntilItParses) {
    CViewDialogs dialogs;
    ReportCapture capture;
    DialogHookScope driver([](CDialog& dialog) {
        for (const char* text : {"", "abc", "2 x"}) {
            Type(dialog, IDC_VALUE_EDIT, text);
            dialog.OnOK();
            EXPECT_EQ(dialog.Result(), 0) << text;
        }
        Type(dialog, IDC_VALUE_EDIT, "7");
        dialog.OnOK();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditLineLimit(2.0), 7.0);
    ASSERT_EQ(capture.messages.size(), 3u);
    EXPECT_EQ(capture.messages[0].text, "Please enter a number.");

    capture.messages.clear();
    DialogHookScope scaleDriver([](CDialog& dialog) {
        Type(dialog, IDC_VALUE_EDIT, "12.5");
        dialog.OnOK();
        EXPECT_EQ(dialog.Result(), 0);
        dialog.OnCancel();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditScale(100), std::nullopt);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "Please enter an integer.");
}

// One row per dialog class: a factory for it, the template table it should be built from, and the
// expected OK and Cancel texts.
struct LayoutCase {
    std::function<std::unique_ptr<CDialog>()> make;
    const px::DialogTemplate* table;
    const char* okText;
    const char* cancelText;
};

TEST(SettingsDialogs, LayoutsComeFromTheirTablesWithIconAndDefaultOk) {
    const LayoutCase cases[] = {
        {[] { return std::make_unique<CSetLineLimitDlog>(); }, &px::dialogs::kSetLineLimit, "OK",
         "Cancel"},
        {[] { return std::make_unique<CScaleFactorDlog>(); }, &px::dialogs::kScaleFactor, "OK",
         "Cancel"},
        {[] { return std::make_unique<CViewAngleDialog>(); }, &px::dialogs::kViewAngle, "OK",
         "Cancel"},
        {[] { return std::make_unique<CEyeSeparationDialog>(); }, &px::dialogs::kEyeSeparation,
         "OK", "Cancel"},
        {[] { return std::make_unique<CSetOriginDistanceDialog>(); },
         &px::dialogs::kSetOriginDistance, "OK", "Cancel"},
        {[] { return std::make_unique<CSetOriginDialog>(); }, &px::dialogs::kSetOrigin, "OK",
         "Cancel"},
        {[] { return std::make_unique<CResetColorDialog>(); }, &px::dialogs::kResetColor,
         "YES, reset the colors", "NO, keep the custom colors"},
    };
    for (const LayoutCase& c : cases) {
        std::unique_ptr<CDialog> dialog = c.make();
        const px::DialogUnits units(dialog->font());
        EXPECT_EQ(dialog->windowTitle(), c.table->caption);
        // The table's size is in dialog units converted with the dialog's own font, so the
        // expected pixels follow whatever font is in use.
        EXPECT_EQ(dialog->size(), units.Size(c.table->cx, c.table->cy)) << c.table->caption;
        auto* ok = dialog->Item<QPushButton>(IDOK);
        auto* cancel = dialog->Item<QPushButton>(IDCANCEL);
        ASSERT_TRUE(ok && cancel) << c.table->caption;
        EXPECT_TRUE(ok->isDefault()) << c.table->caption;
        EXPECT_EQ(ok->text(), c.okText);
        EXPECT_EQ(cancel->text(), c.cancelText);
        // The program's icon sits in a sunken frame at the left.
        int icons = 0;
        // The icon is any label that holds a pixmap. There must be exactly one, in a sunken frame,
        // to the left of OK.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                ++icons;
                EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
                EXPECT_LT(label->x(), ok->x());
            }
        }
        EXPECT_EQ(icons, 1) << c.table->caption;
    }
}

// The slider runs 0 to 18 with one tick per step. The returned value is the step, not degrees, so
// moving it to 18 returns 18.
TEST(SettingsDialogs, ViewAngleSliderRunsInStepsOfFiveDegrees) {
    CViewDialogs dialogs;
    DialogHookScope driver([](CDialog& dialog) {
        auto* slider = dialog.Item<QSlider>(IDC_VIEWANGLE_SLIDER);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 18);
        EXPECT_EQ(slider->value(), 9);
        EXPECT_EQ(slider->tickPosition(), QSlider::TicksAbove);
        EXPECT_EQ(slider->tickInterval(), 1);
        // The thumb at 9 sits under the middle label.
        QStringList labels;
        // Labels without a pixmap are the text labels; this leaves out the icon.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->pixmap().isNull()) {
                labels << label->text();
            }
        }
        EXPECT_EQ(labels, (QStringList{"0°", "45°", "90°"}));
        slider->setValue(18);
        dialog.OnOK();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditViewAngleStep(9), 18);

    DialogHookScope cancelDriver([](CDialog& dialog) {
        dialog.Item<QSlider>(IDC_VIEWANGLE_SLIDER)->setValue(3);
        dialog.OnCancel();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditViewAngleStep(9), std::nullopt);
}

// Four stars inserted in sorted order, two of them named Sirius with different positions.
// m_position[0] and m_position[1] hold the two coordinate sets, and the coordType argument selects
// which one is used.
class OriginDialog : public testing::Test {
protected:
    void SetUp() override {
        Add("Vega", {1, 2, 3}, {-1, -2, -3});
        Add("alpha", {4, 5, 6}, {7, 8, 9});
        Add("Sirius", {0.5, 0.25, -1}, {10, 11, 12});
        Add("Sirius", {-8, 1e-3, 2.5}, {13, 14, 15});
    }
    void Add(const char* name, Vector3 equatorial, Vector3 galactic) {
        CStarRecord star;
        star.m_strName = name;
        star.m_position[0] = equatorial;
        star.m_position[1] = galactic;
        doc.InsertStarSorted(star);
    }
    // The list entry's star index.
    static int StarOf(QComboBox* combo, int entry) { return combo->itemData(entry).toInt(); }
    // setCurrentIndex alone does not emit activated, the signal the dialog responds to, so the
    // test emits it by hand.
    static void Pick(QComboBox* combo, int entry) {
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
    }
    static QStringList Edits(CDialog& dialog) {
        return {EditText(dialog, IDC_ORIGIN_X), EditText(dialog, IDC_ORIGIN_Y),
                EditText(dialog, IDC_ORIGIN_Z)};
    }

    CParallaxisDoc doc;
    CViewDialogs dialogs;
};

// Names sort regardless of case ("alpha" before "Sirius" before "Vega"), each entry maps to a
// distinct star, and the combo starts with no selection and empty text. The edits show the
// starting origin, with 1.5, 0 and -2 shown as "1.5", "0", "-2".
TEST_F(OriginDialog, ListsEveryStarSortedEachWithItsOwnIndex) {
    DialogHookScope driver([this](CDialog& dialog) {
        auto* combo = dialog.Item<QComboBox>(IDC_STAR_COMBO);
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(combo->currentText(), "");
        QStringList names;
        QList<int> stars;
        for (int i = 0; i < combo->count(); ++i) {
            names << combo->itemText(i);
            stars << StarOf(combo, i);
            EXPECT_EQ(QString::fromLatin1(doc.GetStarName(StarOf(combo, i))), combo->itemText(i));
        }
        EXPECT_EQ(names, (QStringList{"alpha", "Sirius", "Sirius", "Vega"}));
        std::sort(stars.begin(), stars.end());
        EXPECT_EQ(stars, (QList<int>{0, 1, 2, 3}));
        EXPECT_EQ(Edits(dialog), (QStringList{"1.5", "0", "-2"}));
        dialog.OnCancel();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditOrigin({1.5, 0, -2}, &doc, 0), std::nullopt);
}

// For each coordinate type, both Sirius entries are picked in turn and the edits must show that
// star's position in that type; OK then returns the last one picked. The final check confirms star
// 0's two positions differ, so the type actually changes the result.
TEST_F(OriginDialog, PickedStarFillsItsPositionInTheCoordinateType) {
    for (short coordType : {0, 1}) {
        Vector3 expected;
        DialogHookScope driver([&](CDialog& dialog) {
            auto* combo = dialog.Item<QComboBox>(IDC_STAR_COMBO);
            for (int entry : {1, 2}) {  // the two stars named Sirius
                Pick(combo, entry);
                expected = doc.GetStarPosition(StarOf(combo, entry), coordType);
                EXPECT_EQ(Edits(dialog), (QStringList{px::FormatDoubleText(expected.x),
                                                      px::FormatDoubleText(expected.y),
                                                      px::FormatDoubleText(expected.z)}));
            }
            dialog.OnOK();
            return dialog.Result();
        });
        EXPECT_EQ(dialogs.EditOrigin({}, &doc, coordType), expected) << coordType;
    }
    EXPECT_NE(doc.GetStarPosition(0, 0), doc.GetStarPosition(0, 1));
}

// Down from no selection picks entry 0 (alpha, whose x is 4); the next Down picks entry 1.
TEST_F(OriginDialog, ArrowKeysPickTheNextStar) {
    DialogHookScope driver([this](CDialog& dialog) {
        auto* combo = dialog.Item<QComboBox>(IDC_STAR_COMBO);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(EditText(dialog, IDC_ORIGIN_X), "4");  // alpha
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
        const Vector3& sirius = doc.GetStarPosition(StarOf(combo, 1), 0);
        EXPECT_EQ(EditText(dialog, IDC_ORIGIN_X), px::FormatDoubleText(sirius.x));
        dialog.OnCancel();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditOrigin({}, &doc, 0), std::nullopt);
}

// F4 opens the list. Down three times picks entries 0, 1, 2, Up goes back to 1, and End jumps to 3
// (Vega); every move fills the edits while the list stays open. The first Enter only closes the
// list; the second is OK and returns Vega's position {1, 2, 3}.
TEST_F(OriginDialog, ArrowKeysInTheDroppedListPickTheStarsOnTheWay) {
    DialogHookScope driver([this](CDialog& dialog) {
        auto* combo = dialog.Item<QComboBox>(IDC_STAR_COMBO);
        EXPECT_TRUE(dialog_keys::ShowActive(dialog));
        EXPECT_TRUE(dialog_keys::TabTo(dialog, combo));
        dialog_keys::Press(dialog, Qt::Key_F4);
        EXPECT_TRUE(combo->view()->isVisible());
        QStringList seen;
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End}) {
            dialog_keys::Press(dialog, key);
            EXPECT_TRUE(combo->view()->isVisible());
            const Vector3& star = doc.GetStarPosition(StarOf(combo, combo->currentIndex()), 0);
            EXPECT_EQ(Edits(dialog),
                      (QStringList{px::FormatDoubleText(star.x), px::FormatDoubleText(star.y),
                                   px::FormatDoubleText(star.z)}));
            seen << QString::number(combo->currentIndex());
        }
        EXPECT_EQ(seen, (QStringList{"0", "1", "2", "1", "3"}));
        EXPECT_EQ(combo->currentText(), "Vega");
        // Enter closes the list on the star it is on; the dialog stays open.
        dialog_keys::Press(dialog, Qt::Key_Return);
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(dialog.Result(), 0);
        dialog_keys::Press(dialog, Qt::Key_Return);
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditOrigin({}, &doc, 0), (Vector3{1, 2, 3}));
}

// Default Sol zeroes the edits. A typed name followed by Enter adds no entry (count stays 4) and
// fills nothing; Enter acts as OK and returns zeros instead of the starting 3, 3, 3.
TEST_F(OriginDialog, DefaultSolGivesZerosAndTypedComboTextDoesNothing) {
    DialogHookScope driver([](CDialog& dialog) {
        auto* combo = dialog.Item<QComboBox>(IDC_STAR_COMBO);
        Pick(combo, 3);
        dialog.Item<QPushButton>(IDC_DEFAULT_SOL)->click();
        EXPECT_EQ(Edits(dialog), (QStringList{"0", "0", "0"}));
        // Enter on a typed name is OK, with the values the edits hold.
        combo->setEditText("alpha");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(combo->count(), 4);
        EXPECT_EQ(Edits(dialog), (QStringList{"0", "0", "0"}));
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditOrigin({3, 3, 3}, &doc, 0), (Vector3{0, 0, 0}));
}

// Fields are read X, then Y, then Z. The first bad one ("y") stops the read and takes the focus,
// so only one message appears even though "z" is bad too. A null document is accepted.
TEST_F(OriginDialog, TypedValuesAreReadXThenYThenZ) {
    ReportCapture capture;
    DialogHookScope driver([](CDialog& dialog) {
        Type(dialog, IDC_ORIGIN_X, "1");
        Type(dialog, IDC_ORIGIN_Y, "y");
        Type(dialog, IDC_ORIGIN_Z, "z");
        dialog.OnOK();
        EXPECT_EQ(dialog.focusWidget(), dialog.Item<QLineEdit>(IDC_ORIGIN_Y));
        Type(dialog, IDC_ORIGIN_Y, "-2");
        Type(dialog, IDC_ORIGIN_Z, "0.5");
        dialog.OnOK();
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditOrigin({}, nullptr, 0), (Vector3{1, -2, 0.5}));
    EXPECT_EQ(capture.messages.size(), 1u);
}

// Enter presses the push button that has the focus; from any other control it is OK.
struct EnterCase {
    const char* dialog;
    int controlId;
    int endsWith;  // 0: the button's action keeps the dialog open
    // Runs the dialog; true when the caller took the OK path.
    std::function<bool(CViewDialogs&, const CParallaxisDoc&)> run;
    std::function<void(CDialog&)> action = {};  // what the button itself does
};

// Turns an optional result or a bool into whether the OK path was taken.
bool Applied(auto result) {
    return static_cast<bool>(result);
}

// For each dialog: focus on Cancel ends with IDCANCEL, and focus on an edit, slider or the combo
// ends with IDOK. The Default Sol button keeps the dialog open and zeroes the edits. In the reset
// question, OK focused ends with IDOK.
const EnterCase kEnterCases[] = {
    {"Set Line Limit", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto&) { return Applied(d.EditLineLimit(2.0)); }},
    {"Set Line Limit", IDC_VALUE_EDIT, IDOK,
     [](CViewDialogs& d, auto&) { return Applied(d.EditLineLimit(2.0)); }},
    {"Set the Scale Factor", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto&) { return Applied(d.EditScale(100)); }},
    {"Set the Scale Factor", IDC_VALUE_EDIT, IDOK,
     [](CViewDialogs& d, auto&) { return Applied(d.EditScale(100)); }},
    {"Set the Field of View Angle", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto&) { return Applied(d.EditViewAngleStep(9)); }},
    {"Set the Field of View Angle", IDC_VIEWANGLE_SLIDER, IDOK,
     [](CViewDialogs& d, auto&) { return Applied(d.EditViewAngleStep(9)); }},
    {"Set Distance between Eyes", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto&) { return Applied(d.EditEyeSeparation(0.5)); }},
    {"Set Distance between Eyes", IDC_EYESEPARATION_EDIT, IDOK,
     [](CViewDialogs& d, auto&) { return Applied(d.EditEyeSeparation(0.5)); }},
    {"Set Max Distance from Origin", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto&) { return Applied(d.EditMaxDistance(100.0)); }},
    {"Set Max Distance from Origin", IDC_MAXDISTANCE_EDIT, IDOK,
     [](CViewDialogs& d, auto&) { return Applied(d.EditMaxDistance(100.0)); }},
    {"Set Origin", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto& doc) {
         return Applied(d.EditOrigin({1, 2, 3}, &doc, 0));
     }},
    {"Set Origin", IDC_DEFAULT_SOL, 0,
     [](CViewDialogs& d, auto& doc) {
         return Applied(d.EditOrigin({1, 2, 3}, &doc, 0));
     },
     [](CDialog& dialog) {
         for (int id : {IDC_ORIGIN_X, IDC_ORIGIN_Y, IDC_ORIGIN_Z}) {
             EXPECT_EQ(EditText(dialog, id), "0");
         }
     }},
    {"Set Origin", IDC_ORIGIN_Y, IDOK,
     [](CViewDialogs& d, auto& doc) {
         return Applied(d.EditOrigin({1, 2, 3}, &doc, 0));
     }},
    {"Set Origin", IDC_STAR_COMBO, IDOK,
     [](CViewDialogs& d, auto& doc) {
         return Applied(d.EditOrigin({1, 2, 3}, &doc, 0));
     }},
    {"Are You Sure?", IDCANCEL, IDCANCEL,
     [](CViewDialogs& d, auto&) { return d.ConfirmResetColors(); }},
    {"Are You Sure?", IDOK, IDOK, [](CViewDialogs& d, auto&) { return d.ConfirmResetColors(); }},
};

TEST(SettingsDialogs, EnterPressesTheFocusedPushButtonAndOkFromAnyOtherControl) {
    CViewDialogs dialogs;
    CParallaxisDoc doc;
    for (const EnterCase& c : kEnterCases) {
        const std::string name =
            c.dialog + std::string(", focus on ") + std::to_string(c.controlId);
        DialogHookScope driver([&](CDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), c.dialog);
            EXPECT_TRUE(dialog_keys::ShowActive(dialog)) << name;
            EXPECT_TRUE(dialog_keys::TabTo(dialog, dialog.GetDlgItem(c.controlId))) << name;
            dialog_keys::Press(dialog, Qt::Key_Return);
            EXPECT_EQ(dialog.Result(), c.endsWith) << name;
            if (c.action) {
                c.action(dialog);
            }
            // A dialog still open (Result 0) is closed with IDCANCEL so the run call returns its
            // not-applied value.
            return dialog.Result() ? dialog.Result() : IDCANCEL;
        });
        EXPECT_EQ(c.run(dialogs, doc), c.endsWith == IDOK) << name;
    }
}

// Focus starts in the edit with its value selected, so typing "7" replaces 2 or 100 instead of
// appending to it; the same hook serves both the line-limit and scale dialogs.
TEST(SettingsDialogs, TypingIntoAnEditReachedByTheKeyboardReplacesItsValue) {
    CViewDialogs dialogs;
    // The dialog opens with the focus in the edit.
    DialogHookScope opening([](CDialog& dialog) {
        EXPECT_TRUE(dialog_keys::ShowActive(dialog));
        dialog_keys::Type(dialog, "7");
        dialog_keys::Press(dialog, Qt::Key_Return);
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditLineLimit(2.0), 7.0);
    EXPECT_EQ(dialogs.EditScale(100), 7);

    // Back from OK with Shift+Tab, and on through the origin's three edits with Tab.
    DialogHookScope back([](CDialog& dialog) {
        EXPECT_TRUE(dialog_keys::ShowActive(dialog));
        // Tab forward to OK, then Shift+Tab back to the edit, which then takes "5" as its whole
        // value.
        EXPECT_TRUE(dialog_keys::TabTo(dialog, dialog.GetDlgItem(IDOK)));
        EXPECT_TRUE(
            dialog_keys::TabTo(dialog, dialog.GetDlgItem(IDC_MAXDISTANCE_EDIT), Qt::ShiftModifier));
        dialog_keys::Type(dialog, "5");
        dialog_keys::Press(dialog, Qt::Key_Return);
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditMaxDistance(100.0), 5.0);

    DialogHookScope origin([](CDialog& dialog) {
        EXPECT_TRUE(dialog_keys::ShowActive(dialog));
        // Tabbing to each origin edit in turn and typing replaces that edit's value, giving {4, 5,
        // 6}.
        for (const auto& [id, text] :
             {std::pair{IDC_ORIGIN_X, "4"}, {IDC_ORIGIN_Y, "5"}, {IDC_ORIGIN_Z, "6"}}) {
            EXPECT_TRUE(dialog_keys::TabTo(dialog, dialog.GetDlgItem(id)));
            dialog_keys::Type(dialog, text);
        }
        dialog_keys::Press(dialog, Qt::Key_Return);
        return dialog.Result();
    });
    EXPECT_EQ(dialogs.EditOrigin({1, 2, 3}, nullptr, 0), (Vector3{4, 5, 6}));
}

// OK makes ConfirmResetColors return true; Cancel makes it return false.
TEST(SettingsDialogs, ResetColorsAsksYesOrNo) {
    CViewDialogs dialogs;
    for (int answer : {IDOK, IDCANCEL}) {
        DialogHookScope driver([answer](CDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Are You Sure?");
            answer == IDOK ? dialog.OnOK() : dialog.OnCancel();
            return dialog.Result();
        });
        EXPECT_EQ(dialogs.ConfirmResetColors(), answer == IDOK);
    }
}

}  // namespace
