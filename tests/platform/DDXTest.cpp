/*
 * Tests the dialog data exchange layer. It covers the text forms px uses for doubles and ints, the
 * strict parsers that read field text back, and a two-edit CDialog whose DoDataExchange moves
 * members into the edits on start and back on OK. A refused field must raise one exclamation
 * report, take focus with its text selected, and keep the dialog open. Exchange runs in field
 * order, so fields before the refused one are already stored in their members.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/DDX.h"
#include "platform/Dialog.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/ReportCapture.h"

namespace {

struct FormatCase {
    double value;
    const char* text;
};

TEST(DDXFormat, DoublesShowFifteenSignificantDigits) {
    // Up to fifteen significant digits are shown with trailing zeros dropped, and very large or
    // small values switch to exponent form with a signed two-digit exponent; 1.0/3.0 stops after
    // fifteen 3s.
    const FormatCase cases[] = {
        {2.0, "2"},          {0.5, "0.5"},
        {-3.25, "-3.25"},    {0.1, "0.1"},
        {100.0, "100"},      {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"}, {0.0, "0"},
        {2.55, "2.55"},      {1.0 / 3.0, "0.333333333333333"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(px::FormatDoubleText(c.value).toStdString(), c.text) << c.value;
    }
}

TEST(DDXFormat, IntsShowAsDecimal) {
    EXPECT_EQ(px::FormatIntText(100), "100");
    EXPECT_EQ(px::FormatIntText(-3), "-3");
    EXPECT_EQ(px::FormatIntText(0), "0");
}

struct DoubleCase {
    const char* text;
    bool accepted;
    double value;
};

TEST(DDXParse, DoubleTexts) {
    // Blanks and tabs may surround the number, but a newline or any other character may not. -0,
    // +0 and .0 are refused although 0, 0.0 and 0e5 are accepted, and values that overflow or
    // underflow a double are refused.
    const DoubleCase cases[] = {
        {"2", true, 2.0},        {" 2.5\t", true, 2.5},  {"\t\t-7", true, -7.0},
        {"+4", true, 4.0},       {"5.", true, 5.0},      {"-.5", true, -0.5},
        {"1e3", true, 1000.0},   {"2.5E-1", true, 0.25}, {"0", true, 0.0},
        {"0.0", true, 0.0},      {"  0e5 ", true, 0.0},  {"", false, 0},
        {"   ", false, 0},       {"abc", false, 0},      {"-0", false, 0},
        {".0", false, 0},        {"+0", false, 0},       {"1e", false, 0},
        {"1e+", false, 0},       {"2 x", false, 0},      {"2 3", false, 0},
        {".", false, 0},         {"-", false, 0},        {"1,5", false, 0},
        {"inf", false, 0},       {"nan", false, 0},      {"0x10", false, 0},
        {"1e999", false, 0},     {"1e-999", false, 0},   {"2\n", false, 0},
        {"2\xC2\xB0", false, 0},
    };
    for (const DoubleCase& c : cases) {
        const std::optional<double> value = px::ParseDoubleText(QString::fromUtf8(c.text));
        EXPECT_EQ(value.has_value(), c.accepted) << '"' << c.text << '"';
        if (value && c.accepted) {
            EXPECT_DOUBLE_EQ(*value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(DDXParse, OnlyTheFirstThirtyOneCharactersAreRead) {
    // Thirty blanks and a digit: the digit is the 31st character and counts.
    EXPECT_EQ(px::ParseDoubleText(QString(30, ' ') + "7"), 7.0);
    // What follows the 31st character is never seen.
    EXPECT_EQ(px::ParseDoubleText("7" + QString(30, ' ') + "x"), 7.0);
    // The first 31 of the 32 digits are read and already overflow an int, so the result is empty.
    EXPECT_EQ(px::ParseIntText(QString(31, '1') + "5"), std::nullopt);  // 31 digits overflow
    // 12 plus 29 tabs makes 31 characters, so the z is the 32nd and is never read.
    EXPECT_EQ(px::ParseIntText("12" + QString(29, '\t') + "z"), 12);
}

struct IntCase {
    const char* text;
    bool accepted;
    int value;
};

TEST(DDXParse, IntTexts) {
    // Int text must be a plain, optionally signed decimal within int range: 2147483648 is one past
    // the maximum and is refused, and so is -0, as for doubles.
    const IntCase cases[] = {
        {"100", true, 100},
        {"-3", true, -3},
        {" +8\t", true, 8},
        {"0", true, 0},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"12.5", false, 0},
        {"1e2", false, 0},
        {"", false, 0},
        {"-0", false, 0},
        {"abc", false, 0},
        {"3 4", false, 0},
        {"2147483648", false, 0},
        {"-", false, 0},
        {"5.", false, 0},
    };
    for (const IntCase& c : cases) {
        const std::optional<int> value = px::ParseIntText(QString::fromUtf8(c.text));
        EXPECT_EQ(value.has_value(), c.accepted) << '"' << c.text << '"';
        if (value && c.accepted) {
            EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
        }
    }
}

// Two edits exchanged in order, the second with a range.
constexpr px::ControlTemplate kTwoFields[] = {
    {10, px::ControlKind::Edit, "", 5, 5, 40, 12},
    {11, px::ControlKind::Edit, "", 5, 20, 40, 12},
    {IDOK, px::ControlKind::DefPushButton, "OK", 60, 5, 40, 14},
};
constexpr px::DialogTemplate kTwoFieldsDialog{1, "Fields", 110, 40, "MS Sans Serif", 8, kTwoFields};

class TwoFieldDialog : public CDialog {
public:
    TwoFieldDialog() : CDialog(kTwoFieldsDialog) {}
    // Order matters here: edit 10 is exchanged before edit 11. The range check on m_count runs
    // only after its text has been read, so a bad value in edit 10 is the one reported.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 10, m_value);
        DDX_Text(pDX, 11, m_count);
        DDV_MinMaxDouble(pDX, m_count, 1.0, 12.5);
    }
    // Looks an edit up by its id; ids 10 and 11 come from kTwoFields.
    QLineEdit* Edit(int id) const { return Item<QLineEdit>(id); }
    double m_value = 2.0;
    int m_count = 5;
};

TEST(DDXExchange, StartShowsMembersAndOkReadsThemBack) {
    TwoFieldDialog dialog;
    // OnInitDialog shows the members: 2.0 through the double format as "2", and 5 as "5".
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.Edit(10)->text(), "2");
    EXPECT_EQ(dialog.Edit(11)->text(), "5");

    dialog.Edit(10)->setText(" 2.5\t");
    dialog.Edit(11)->setText("12");
    // UpdateData(true) reads the edits back into the members, and the blanks around 2.5 are
    // accepted by the parser.
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_value, 2.5);
    EXPECT_EQ(dialog.m_count, 12);
}

struct RefusalCase {
    const char* value;
    const char* count;
    const char* message;
    int focusedId;
};

TEST(DDXExchange, FirstRefusedFieldIsReportedFocusedAndSelected) {
    // In the first case both fields are bad, but only edit 10 is reported because it comes first.
    // The range cases refuse 0 and 13 for the int count while 12 passed above.
    const RefusalCase cases[] = {
        {"abc", "x", "Please enter a number.", 10},
        {"", "3", "Please enter a number.", 10},
        {"1", "12.5", "Please enter an integer.", 11},
        {"1", "-0", "Please enter an integer.", 11},
        {"1", "13", "Please enter a number between 1 and 12.5.", 11},
        {"1", "0", "Please enter a number between 1 and 12.5.", 11},
    };
    for (const RefusalCase& c : cases) {
        TwoFieldDialog dialog;
        dialog.OnInitDialog();
        dialog.Edit(10)->setText(c.value);
        dialog.Edit(11)->setText(c.count);
        ReportCapture capture;
        EXPECT_FALSE(dialog.UpdateData(true)) << c.value << " " << c.count;
        ASSERT_EQ(capture.messages.size(), 1u) << c.value << " " << c.count;
        EXPECT_EQ(capture.messages[0].text.toStdString(), c.message);
        EXPECT_EQ(capture.messages[0].icon, px::MessageIcon::Exclamation);
        QLineEdit* refused = dialog.Edit(c.focusedId);
        EXPECT_EQ(dialog.focusWidget(), refused) << c.value << " " << c.count;
        // The whole text is selected so the user can type straight over it.
        EXPECT_EQ(refused->selectedText(), refused->text());
    }
}

TEST(DDXExchange, RefusedOkKeepsTheDialogOpenAndTheMembers) {
    TwoFieldDialog dialog;
    dialog.OnInitDialog();
    dialog.Edit(10)->setText("7");
    dialog.Edit(11)->setText("abc");
    ReportCapture capture;
    dialog.OnOK();
    // A result of 0 means OnOK did not end the dialog after the refusal.
    EXPECT_EQ(dialog.Result(), 0);
    // The first field was read before the second was refused, as the exchange goes in order.
    EXPECT_EQ(dialog.m_value, 7.0);
    EXPECT_EQ(dialog.m_count, 5);
    dialog.Edit(11)->setText("4");
    dialog.OnOK();
    // Once the count is valid, OnOK ends the dialog with IDOK and stores 4.
    EXPECT_EQ(dialog.Result(), IDOK);
    EXPECT_EQ(dialog.m_count, 4);
}

}  // namespace
