/*
 * Tests the main frame's Color and Fonts menus and its view-angle and eye-separation commands,
 * driving them through the frame's actions and command router. The fixture installs the shell's
 * dialog set, loads a frame over a fresh document and links the view back to the frame, then
 * restores the earlier dialog set in TearDown. A DialogHookScope callback stands in for the user:
 * it reads and edits the open dialog's controls and closes it with OK or Cancel. Calls to
 * RunIdleUpdate show which values last once the frame's idle pass has copied the spin controls
 * back into the view.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "res/ResourceIds.h"
#include "shell/MainFrm.h"
#include "shell/ViewDialogs.h"
#include "tests/fixtures/DialogHookScope.h"
#include "view/ParallaxisView.h"

namespace {

// The main frame with the shell's dialogs installed, as start-up leaves them.
class SettingsMenus : public testing::Test {
protected:
    // The old dialog set is captured before InstallViewDialogs replaces it, so TearDown can put it
    // back. A failed LoadFrame stops the test here, before any member reads the view.
    void SetUp() override {
        previous = GetViewDialogs();
        InstallViewDialogs();
        ASSERT_TRUE(frame.LoadFrame(&doc));
        view = frame.GetView();
        // As the initial update links them.
        view->m_pFrame = &frame;
    }
    void TearDown() override { SetViewDialogs(previous); }

    // Matches the top-level title exactly and returns nullptr when nothing matches, so callers
    // check the result before passing it to Items.
    QMenu* Menu(const QString& title) const {
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    // Each item as its text, "-" for a separator and "[" ... "]" around a popup's items.
    static QStringList Items(QMenu* menu) {
        // Recurses into each popup, so a whole menu tree compares against one flat list. A popup
        // adds its own title, then "[", its items and "]".
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                items << "-";
            } else if (action->menu()) {
                items << action->text() << "[" << Items(action->menu()) << "]";
            } else {
                items << action->text();
            }
        }
        return items;
    }

    // Null until SetUp stores the dialog set that was active before the test.
    IViewDialogs* previous = nullptr;
    // The frame loads over this document. Because doc is declared before frame, it is destroyed
    // after the frame.
    CParallaxisDoc doc;
    CMainFrame frame;
    CParallaxisView* view = nullptr;
};

TEST_F(SettingsMenus, ColorAndFontsMenusHoldTheirItemsInOrder) {
    ASSERT_TRUE(Menu("Color") && Menu("Fonts"));
    EXPECT_EQ(Items(Menu("Color")), (QStringList{"Set Background Color...",
                                                 "Set Line Color...",
                                                 "Set Name Color...",
                                                 "Set Co-ord Color...",
                                                 "Set Altitude Line Color...",
                                                 "Set Spectral Colors",
                                                 "[",
                                                 "Set Class O Color...",
                                                 "Set Class B Color...",
                                                 "Set Class A Color...",
                                                 "Set Class F Color...",
                                                 "Set Class G Color...",
                                                 "Set Class K Color...",
                                                 "Set Class M Color...",
                                                 "Set Class X Color...",
                                                 "]",
                                                 "Set X-Y Plane Color",
                                                 "Set X-Z Plane Color",
                                                 "Set Y-Z Plane Color",
                                                 "Set Axis Color",
                                                 "-",
                                                 "Reset to default colors"}));
    EXPECT_EQ(Items(Menu("Fonts")), (QStringList{"Set Name Font", "Set Co-ord Font"}));
    // Each id is checked only for having a handler. On failure the streamed id names the one that
    // is missing.
    const int colorIds[] = {32834, 32830, 32831, 32833, 32832, 32837, 32838, 32839, 32840,
                            32841, 32842, 32843, 32844, 32846, 32890, 32891, 32883, 32952};
    for (int id : colorIds) {
        EXPECT_TRUE(frame.GetRouter().HasCommandHandler(id)) << id;
    }
    EXPECT_TRUE(frame.GetRouter().HasCommandHandler(ID_FONTS_SETNAMEFONT));
    EXPECT_TRUE(frame.GetRouter().HasCommandHandler(ID_FONTS_SETCOORDFONT));
}

TEST_F(SettingsMenus, ViewAngleDialogOpensOnTheNearestStepBelowAndSetsTheSpin) {
    view->m_viewMode = kCrossEyed;
    // The view's angle and the spin start at 47, which lies between two slider steps.
    view->m_scaleIndex = 0;
    view->SetViewAngle(47.0);
    frame.SetSpinPos(IDC_VIEWANGLE_SPIN, 47);
    int shown = -1;
    DialogHookScope hook([&](CDialog& dialog) {
        // The slider value seen on opening is recorded. OK is then pressed without moving it, so
        // the result shows which step 47 was placed on.
        shown = dialog.Item<QSlider>(IDC_VIEWANGLE_SLIDER)->value();
        dialog.OnOK();
        return dialog.Result();
    });
    frame.GetCommandAction(ID_VIEW_SETVIEWANGLE)->trigger();
    // Slider position 9 stands for 45, the step below 47. OK applies it to the view and also moves
    // the spin to 45.
    EXPECT_EQ(shown, 9);
    EXPECT_EQ(view->m_viewAngle, 45.0);
    EXPECT_EQ(frame.GetSpinPos(IDC_VIEWANGLE_SPIN), 45);
    // The idle pass copies the spin back into the view. The angle stays 45, so the view and the
    // spin agree.
    frame.RunIdleUpdate();
    EXPECT_EQ(view->m_viewAngle, 45.0);
}

TEST_F(SettingsMenus, EyeSeparationDialogSetsTheSpinInTenths) {
    view->m_viewMode = kAnaglyph;
    view->m_scaleIndex = 0;
    DialogHookScope hook([](CDialog& dialog) {
        // The edit opens showing the view's current separation in text form.
        EXPECT_EQ(dialog.Item<QLineEdit>(IDC_EYESEPARATION_EDIT)->text(), "0.5");
        dialog.Item<QLineEdit>(IDC_EYESEPARATION_EDIT)->setText("0.25");
        dialog.OnOK();
        return dialog.Result();
    });
    frame.GetCommandAction(ID_VIEW_SETEYESEPARATION)->trigger();
    EXPECT_EQ(view->m_eyeOffset, 0.25);
    // The spin counts tenths, so 0.25 becomes 2 and the remainder is dropped, while the view still
    // holds the unrounded 0.25.
    EXPECT_EQ(frame.GetSpinPos(IDC_EYESEPARATION_SPIN), 2);
    // The spin holds the master copy: the next idle pass takes its whole step.
    frame.RunIdleUpdate();
    EXPECT_EQ(view->m_eyeOffset, 0.2);
}

TEST_F(SettingsMenus, ViewAngleAndEyeSeparationItemsAreDisabledInFlatMode) {
    for (short mode : {kFlat, kWideEyed}) {
        view->m_viewMode = mode;
        // Each mode gets its own scale index. The idle pass after it makes the frame take up the
        // new mode before the command state is queried.
        view->m_scaleIndex = mode == kFlat ? 1 : 0;
        frame.RunIdleUpdate();
        for (int id : {ID_VIEW_SETVIEWANGLE, ID_VIEW_SETEYESEPARATION}) {
            CCmdUI state(id);
            // DoUpdate fills the state the same way a menu or toolbar update would. Only flat mode
            // disables the two items.
            frame.GetRouter().DoUpdate(state, true);
            EXPECT_EQ(state.m_bEnabled, mode != kFlat) << id;
            // A disabled command does not run, from any menu, button or key.
            DialogHookScope hook([](CDialog& dialog) {
                dialog.OnCancel();
                return dialog.Result();
            });
            EXPECT_EQ(frame.GetRouter().Execute(id), mode != kFlat) << id;
        }
    }
}

}  // namespace
