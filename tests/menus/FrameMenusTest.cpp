/*
 * Runs the real main frame and its document through Qt menus. Each test opens popups from the menu
 * bar and checks the per-item records the menu manager attaches while a menu is open. It grabs the
 * drawn menu to check boxes, marks and highlights by pixel, then closes the menus and checks that
 * items are turned back to plain ones. SetUp loads and shows the frame before each test. Open and
 * Close pump the event loop so the manager's open and close handling has run before any check.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "catalogue/ParallaxisDoc.h"
#include "menus/MenuItemInfo.h"
#include "menus/MenuManager.h"
#include "menus/SysColors.h"
#include "platform/CmdUI.h"
#include "res/ResourceIds.h"
#include "shell/MainFrm.h"
#include "view/ParallaxisView.h"

namespace {

class FrameMenusTest : public testing::Test {
protected:
    void SetUp() override {
        // LoadFrame builds the menu bar and the command actions; if it fails, no test body runs.
        ASSERT_TRUE(frame.LoadFrame(&doc));
        frame.show();
    }
    void TearDown() override { frame.hide(); }

    QMenu* Menu(const QString& title) const {
        // Matches the full title, ampersand included, so callers pass e.g. "&File".
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    static QMenu* SubMenu(QMenu* menu, const QString& title) {
        for (QAction* action : menu->actions()) {
            // Only actions that own a submenu count, so a command with the same text is skipped.
            if (action->menu() && action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    static void Open(QMenu* menu) {
        menu->popup(QPoint(20, 20));
        // Lets the popup's opening events reach the frame, which is where the items get their
        // records.
        QCoreApplication::processEvents();
    }
    static void Close(QMenu* menu) {
        menu->hide();
        QCoreApplication::processEvents();
        // The second pass delivers events posted while the first one handled the hide, so the
        // close has fully run before the caller checks.
        QCoreApplication::processEvents();
    }
    const CMenuItemData* Record(int id) {
        // Null when the command's action carries no record, which is what every check outside an
        // open menu expects.
        return CMenuItemData::FromItemData(GetMenuItemData(frame.GetCommandAction(id)));
    }
    // The menu as drawn, also left in the build folder to be looked at.
    static QImage Save(QWidget* widget, const char* name) {
        const QImage picture = widget->grab().toImage();
        // The file is only for looking at; tests use the returned image.
        picture.save(QStringLiteral(PX_BINARY_DIR "/%1.png").arg(QLatin1String(name)));
        return picture;
    }
    static COLORREF Pixel(const QImage& picture, QPoint point) {
        const QRgb rgb = picture.pixel(point);
        // Converted to COLORREF so it compares directly with GetSysColor values.
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }

    CParallaxisDoc doc;
    CMainFrame frame;
};

TEST_F(FrameMenusTest, FileMenuIsDrawnByTheManagerWhileOpenAndPlainAfter) {
    QMenu* file = Menu(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    Open(file);
    ASSERT_NE(Record(ID_FILE_OPEN), nullptr);
    // The record's text has the frame's accelerator appended after a tab.
    EXPECT_EQ(Record(ID_FILE_OPEN)->m_text, QStringLiteral("Load Star List...\tCtrl+O"));
    EXPECT_EQ(Record(ID_FILE_PRINT)->m_text, QStringLiteral("&Print...\tCtrl+P"));
    // Every File command must have a record with a picture, i.e. an image index of 0 or more.
    for (int id : {ID_FILE_OPEN, ID_FILE_LOADVIEW, ID_FILE_SAVEVIEW, ID_FILE_SAVESCREENASBMPFILE,
                   ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_APP_EXIT}) {
        ASSERT_NE(Record(id), nullptr) << id;
        EXPECT_GE(Record(id)->m_imageIndex, 0) << id;
    }
    Save(file, "menu_file");
    Close(file);

    // After closing, no item is owner-drawn any more and none keeps data.
    for (QAction* action : file->actions()) {
        EXPECT_FALSE(GetMenuItemType(action) & MFT_OWNERDRAW);
        EXPECT_FALSE(GetMenuItemData(action).isValid());
    }
    // The appended accelerator text stays on the action after the menu closes.
    EXPECT_EQ(frame.GetCommandAction(ID_FILE_OPEN)->text(),
              QStringLiteral("Load Star List...\tCtrl+O"));
    EXPECT_EQ(frame.GetCommandAction(ID_FILE_PRINT)->text(), QStringLiteral("&Print...\tCtrl+P"));
}

TEST_F(FrameMenusTest, PicturesChecksAndRadioDotsAsTheUpdateHandlersSetThem) {
    CCommandMap& map = frame.ViewCommands();
    for (int id : {ID_VIEW_SHOWNAMES, ID_VIEW_SHOWLINES, ID_VIEW_FLATVIEW, ID_VIEW_CROSSEYEDVIEW,
                   ID_COLOR_RESETTODEFAULTCOLORS, ID_COLOR_SETLINECOLOR}) {
        map.OnCommand(id, [] {});
    }
    // Show Names checked, Flat View and Reset radio-marked, the name and background colour
    // commands disabled.
    map.OnUpdate(ID_VIEW_SHOWNAMES, [](CCmdUI* ui) { ui->SetCheck(1); });
    map.OnUpdate(ID_VIEW_FLATVIEW, [](CCmdUI* ui) { ui->SetRadio(true); });
    map.OnUpdate(ID_COLOR_RESETTODEFAULTCOLORS, [](CCmdUI* ui) { ui->SetRadio(true); });
    for (int id : {ID_COLOR_SETNAMECOLOR, ID_COLOR_SETBACKGROUNDCOLOR}) {
        map.OnUpdate(id, [](CCmdUI* ui) { ui->Enable(false); });
    }
    // The view's own handlers answer first for its commands: names on, lines off, flat mode.
    frame.GetView()->m_showNames = 1;
    frame.GetView()->m_showLines = 0;
    frame.GetView()->m_viewMode = kFlat;

    QMenu* view = Menu(QStringLiteral("&View"));
    ASSERT_NE(view, nullptr);
    Open(view);
    // Show Lines is unchecked (m_showLines is 0), so highlighting it should draw a raised box.
    view->setActiveAction(frame.GetCommandAction(ID_VIEW_SHOWLINES));
    const QImage viewPicture = Save(view, "menu_view");
    // Checked with a picture: sunken box; highlighted: raised box, the row highlighted.
    const QRect names = view->actionGeometry(frame.GetCommandAction(ID_VIEW_SHOWNAMES));
    // The top-left corner of a sunken box is the shadow colour.
    EXPECT_EQ(Pixel(viewPicture, names.topLeft()), GetSysColor(COLOR_BTNSHADOW));
    const QRect lines = view->actionGeometry(frame.GetCommandAction(ID_VIEW_SHOWLINES));
    EXPECT_EQ(Pixel(viewPicture, lines.topLeft()), GetSysColor(COLOR_BTNHIGHLIGHT));
    // 30 pixels in is past the 20-pixel picture box, on the highlighted part of the row.
    EXPECT_EQ(Pixel(viewPicture, lines.topLeft() + QPoint(30, 0)), GetSysColor(COLOR_HIGHLIGHT));

    QMenu* mode = SubMenu(view, QStringLiteral("Set Display Mode"));
    ASSERT_NE(mode, nullptr);
    Open(mode);
    const QImage modePicture = Save(mode, "menu_mode");
    // A radio choice with a picture shows it in a sunken box like any checked command.
    const QRect flat = mode->actionGeometry(frame.GetCommandAction(ID_VIEW_FLATVIEW));
    EXPECT_EQ(Pixel(modePicture, flat.topLeft()), GetSysColor(COLOR_BTNSHADOW));
    const QRect cross = mode->actionGeometry(frame.GetCommandAction(ID_VIEW_CROSSEYEDVIEW));
    // Cross-eyed is not marked, so its box corner keeps the plain menu colour.
    EXPECT_EQ(Pixel(modePicture, cross.topLeft()), GetSysColor(COLOR_MENU));
    Close(mode);
    Close(view);

    QMenu* color = Menu(QStringLiteral("Color"));
    Open(color);
    color->setActiveAction(frame.GetCommandAction(ID_COLOR_SETNAMECOLOR));
    const QImage colorPicture = Save(color, "menu_color");
    // A radio-marked command without a picture: the black dot in the middle of its box.
    const QRect reset =
        color->actionGeometry(frame.GetCommandAction(ID_COLOR_RESETTODEFAULTCOLORS));
    // The dot bitmap sits 3 pixels into the box; offset 6 inside the 13 by 13 bitmap is the middle
    // of its circle, which must be black.
    EXPECT_EQ(Pixel(colorPicture, reset.topLeft() + QPoint(3 + 6, 3 + 6)), RGB(0, 0, 0));
    // The dot bitmap's white corner shows as the box's light 3-D fill, not as white.
    EXPECT_EQ(Pixel(colorPicture, reset.topLeft() + QPoint(3, 3)), GetSysColor(COLOR_3DLIGHT));
    // Highlighted while disabled: the row takes the highlight, the picture box keeps the menu's.
    const QRect nameColor = color->actionGeometry(frame.GetCommandAction(ID_COLOR_SETNAMECOLOR));
    // Column 21 is just past the picture box, on the highlighted row.
    EXPECT_EQ(Pixel(colorPicture, nameColor.topLeft() + QPoint(21, 0)),
              GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(colorPicture, nameColor.topLeft()), GetSysColor(COLOR_MENU));
    // Disabled with a picture: the picture's shape engraved in the two 3-D colours.
    const QRect background =
        color->actionGeometry(frame.GetCommandAction(ID_COLOR_SETBACKGROUNDCOLOR));
    // Confirms the update handler really disabled the command before its drawing is judged.
    ASSERT_FALSE(frame.GetCommandAction(ID_COLOR_SETBACKGROUNDCOLOR)->isEnabled());
    int shadow = 0;
    int light = 0;
    int other = 0;
    // Inside the picture box, each pixel must be shadow, highlight or menu colour, and the first
    // two must both occur.
    for (int y = 2; y < 17; ++y) {
        for (int x = 2; x < 18; ++x) {
            const COLORREF pixel = Pixel(colorPicture, background.topLeft() + QPoint(x, y));
            shadow += pixel == GetSysColor(COLOR_BTNSHADOW);
            light += pixel == GetSysColor(COLOR_BTNHIGHLIGHT);
            other += pixel != GetSysColor(COLOR_BTNSHADOW) &&
                     pixel != GetSysColor(COLOR_BTNHIGHLIGHT) && pixel != GetSysColor(COLOR_MENU);
        }
    }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(light, 0);
    EXPECT_EQ(other, 0);
    Close(color);
}

TEST_F(FrameMenusTest, MovingToAnotherMenuKeepsTheMenuLoopOpen) {
    QMenu* file = Menu(QStringLiteral("&File"));
    QMenu* controls = Menu(QStringLiteral("Controls"));
    Open(file);
    // Hiding File and popping up Controls without pumping events in between makes the switch
    // happen inside one menu loop.
    file->hide();
    controls->popup(QPoint(60, 20));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(Record(ID_FILE_OPEN), nullptr);
    EXPECT_NE(Record(ID_VIEW_TOOLBAR), nullptr);
    // Both popups are tracked at once while the loop is open.
    EXPECT_EQ(frame.GetMenuManager().m_ownerDrawMenus.size(), 2);
    Close(controls);
    // Closing the last popup turns back both menus, including the File menu hidden earlier.
    EXPECT_EQ(Record(ID_FILE_OPEN), nullptr);
    EXPECT_EQ(Record(ID_VIEW_TOOLBAR), nullptr);
    EXPECT_TRUE(frame.GetMenuManager().m_ownerDrawMenus.isEmpty());
}

}  // namespace
