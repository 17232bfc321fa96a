#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "catalogue/ParallaxisDoc.h"
#include "menus/MenuItemInfo.h"
#include "menus/MenuManager.h"
#include "platform/CmdUI.h"
#include "res/ResourceIds.h"
#include "shell/MainFrm.h"

namespace {

class FrameMenusTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.LoadFrame(&doc));
        frame.show();
    }
    void TearDown() override { frame.hide(); }

    QMenu* Menu(const QString& title) const {
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    static QMenu* SubMenu(QMenu* menu, const QString& title) {
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    static void Open(QMenu* menu) {
        menu->popup(QPoint(20, 20));
        QCoreApplication::processEvents();
    }
    static void Close(QMenu* menu) {
        menu->hide();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    const CMenuItemData* Record(int id) {
        return CMenuItemData::FromItemData(GetMenuItemData(frame.GetCommandAction(id)));
    }
    static void Save(QWidget* widget, const char* name) {
        widget->grab().save(QStringLiteral(PX_BINARY_DIR "/%1.png").arg(QLatin1String(name)));
    }

    CParallaxisDoc doc;
    CMainFrame frame;
};

TEST_F(FrameMenusTest, FileMenuIsDrawnByTheManagerWhileOpenAndPlainAfter) {
    QMenu* file = Menu(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    Open(file);
    ASSERT_NE(Record(ID_FILE_OPEN), nullptr);
    EXPECT_EQ(Record(ID_FILE_OPEN)->m_text, QStringLiteral("Load Star List...\tCtrl+O"));
    EXPECT_EQ(Record(ID_FILE_PRINT)->m_text, QStringLiteral("&Print...\tCtrl+P"));
    for (int id : {ID_FILE_OPEN, ID_FILE_LOADVIEW, ID_FILE_SAVEVIEW, ID_FILE_SAVESCREENASBMPFILE,
                   ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_APP_EXIT}) {
        ASSERT_NE(Record(id), nullptr) << id;
        EXPECT_GE(Record(id)->m_imageIndex, 0) << id;
    }
    Save(file, "menu_file");
    Close(file);

    for (QAction* action : file->actions()) {
        EXPECT_FALSE(GetMenuItemType(action) & MFT_OWNERDRAW);
        EXPECT_FALSE(GetMenuItemData(action).isValid());
    }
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
    map.OnUpdate(ID_VIEW_SHOWNAMES, [](CCmdUI* ui) { ui->SetCheck(1); });
    map.OnUpdate(ID_VIEW_FLATVIEW, [](CCmdUI* ui) { ui->SetRadio(true); });
    map.OnUpdate(ID_COLOR_RESETTODEFAULTCOLORS, [](CCmdUI* ui) { ui->SetRadio(true); });

    QMenu* view = Menu(QStringLiteral("&View"));
    ASSERT_NE(view, nullptr);
    Open(view);
    view->setActiveAction(frame.GetCommandAction(ID_VIEW_SHOWLINES));
    Save(view, "menu_view");
    QMenu* mode = SubMenu(view, QStringLiteral("Set Display Mode"));
    ASSERT_NE(mode, nullptr);
    Open(mode);
    Save(mode, "menu_mode");
    Close(mode);
    Close(view);

    QMenu* color = Menu(QStringLiteral("Color"));
    Open(color);
    color->setActiveAction(frame.GetCommandAction(ID_COLOR_SETNAMECOLOR));
    Save(color, "menu_color");
    Close(color);
    QMenu* controls = Menu(QStringLiteral("Controls"));
    Open(controls);
    Save(controls, "menu_controls");
    Close(controls);
}

}  // namespace
