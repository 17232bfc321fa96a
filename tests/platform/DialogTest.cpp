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

namespace {

constexpr int kEditId = 1000;
constexpr int kLabelId = 1001;

constexpr std::array kControls{
    px::ControlTemplate{kLabelId, px::ControlKind::Static, "Value", 7, 9, 40, 8},
    px::ControlTemplate{kEditId, px::ControlKind::Edit, "", 50, 7, 60, 12},
    px::ControlTemplate{IDOK, px::ControlKind::DefPushButton, "OK", 120, 7, 50, 14},
    px::ControlTemplate{IDCANCEL, px::ControlKind::PushButton, "Cancel", 120, 24, 50, 14},
};

// Counts its exchanges; on OK refuses the text "bad".
class CountingDialog : public CDialog {
public:
    explicit CountingDialog(const px::DialogTemplate& t) : CDialog(t) {}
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
    QString value = QStringLiteral("start");
    int loads = 0;
    int saves = 0;
};

px::DialogTemplate Template(int pointSize) {
    return {100, "Test Dialog", 180, 45, "Sans Serif", pointSize, kControls};
}

}  // namespace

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
    CountingDialog small(Template(8));
    CountingDialog large(Template(14));
    EXPECT_GT(large.width(), small.width());
}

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
