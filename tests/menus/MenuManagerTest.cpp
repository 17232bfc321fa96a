/*
 * Tests the menu manager against a bare TestFrame holding one File menu. It covers accelerator
 * text from the frame's table, turning a popup's items into owner-drawn records on opening and
 * back on closing, mnemonic lookup, and measuring and drawing single items. A last test checks the
 * response to a palette change. SetUp installs the manager on the frame and then loads the three
 * toolbars. InitPopup and MenuClosed send the events the frame receives when a popup opens and
 * when the menu loop ends. ItemPicture draws one item through OnDrawItem into an image, so its
 * corners and columns can be checked against system colours.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <vector>

#include "menus/MenuItemInfo.h"
#include "menus/MenuManager.h"
#include "menus/MenuText.h"
#include "menus/SysColors.h"
#include "platform/DrawingSurface.h"
#include "platform/FrameWnd.h"
#include "res/ResourceIds.h"

namespace {

class TestFrame : public CFrameWnd {
public:
    // Succeeds without building anything, so the test adds its own menu.
    bool OnCreate(CDocument*) override { return true; }
    const CAcceleratorTable* GetDefaultAccelerator() const override {
        // A test can put its own table in `table`; otherwise the frame's default is used.
        return table ? table : CFrameWnd::GetDefaultAccelerator();
    }
    const CAcceleratorTable* table = nullptr;
};

struct ItemDef {
    int id;  // 0 separator
    const char* text;
};

class MenuManagerTest : public testing::Test {
protected:
    void SetUp() override {
        menu = frame.menuBar()->addMenu(QStringLiteral("&File"));
        manager.InstallOnFrame(&frame);
        for (int id : {IDR_MENUIMAGES, IDR_SHOWBAR, IDR_MAINFRAME}) {
            manager.LoadToolbarImages(id);
        }
    }
    QAction* AddItem(int id, const char* text) {
        if (id == 0) {
            return menu->addSeparator();
        }
        QAction* action = menu->addAction(QString::fromUtf8(text));
        // The command id travels in the action's data; separators get none.
        action->setData(id);
        return action;
    }
    void Fill(std::initializer_list<ItemDef> items) {
        for (const ItemDef& item : items) {
            AddItem(item.id, item.text);
        }
    }
    void InitPopup() {
        // Position 0 and false, as for an ordinary popup rather than the system menu.
        CInitMenuPopupEvent message(menu, 0, false);
        QCoreApplication::sendEvent(&frame, &message);
    }
    void MenuClosed() {
        // Null menu with kMenuClosedFlags marks the end of the menu loop, which turns every
        // converted menu back.
        CMenuSelectEvent message(0, kMenuClosedFlags, nullptr);
        QCoreApplication::sendEvent(&frame, &message);
    }
    const CMenuItemData* RecordAt(int position) const {
        return CMenuItemData::FromItemData(GetMenuItemData(menu->actions()[position]));
    }
    QString AcceleratorText(QString text, unsigned id) {
        // The map is rebuilt on each call, so a table swapped into frame.table is picked up.
        manager.BuildAcceleratorMap(frame.GetDefaultAccelerator());
        manager.AppendAcceleratorText(text, id);
        return text;
    }

    TestFrame frame;
    CMenuManager manager;
    QMenu* menu = nullptr;
};

TEST_F(MenuManagerTest, AcceleratorTextsFromTheFrameTable) {
    struct Case {
        const char* text;
        unsigned id;
        const char* expected;
    };
    // Text after an existing tab is replaced by the table's keys ("Old keys" becomes Ctrl+P);
    // commands without keys keep their text unchanged, even one starting with a tab.
    const Case kCases[] = {
        {"Load Star List...", ID_FILE_OPEN, "Load Star List...\tCtrl+O"},
        {"&Print...\tCtrl+P", ID_FILE_PRINT, "&Print...\tCtrl+P"},
        {"&Print...\tOld keys", ID_FILE_PRINT, "&Print...\tCtrl+P"},
        {"Help\tF1", ID_HELP, "Help\tF1"},
        {"Next", ID_NEXT_PANE, "Next\tF6"},
        {"Copy", ID_EDIT_COPY, "Copy\tCtrl+Ins, Ctrl+C"},
        {"Undo", ID_EDIT_UNDO, "Undo\tAlt+Backspace, Ctrl+Z"},
        {"Save View...", ID_FILE_SAVEVIEW, "Save View..."},
        {"\tleading tab", ID_FILE_SAVEVIEW, "\tleading tab"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(AcceleratorText(QString::fromUtf8(c.text), c.id), QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST_F(MenuManagerTest, SeveralEntriesOfOneCommandAreListedLastFirst) {
    // Command 500 has three entries and 600 one; the flag-less 'q' entry is shown as the bare
    // character.
    const CAcceleratorTable table({{FVIRTKEY | FCONTROL, 'C', 500},
                                   {FVIRTKEY, VK_F1, 600},
                                   {FVIRTKEY | FSHIFT, VK_F1, 500},
                                   {0, 'q', 500}});
    frame.table = &table;
    // Keys are listed from the table's last entry back to its first: q, then Shift+F1, then
    // Ctrl+C.
    EXPECT_EQ(AcceleratorText(QStringLiteral("Item"), 500),
              QStringLiteral("Item\tq, Shift+F1, Ctrl+C"));
    EXPECT_EQ(AcceleratorText(QStringLiteral("Other"), 600), QStringLiteral("Other\tF1"));
    EXPECT_EQ(manager.m_hSourceAccel, &table);
}

TEST_F(MenuManagerTest, PopupIsConvertedWhileOpenAndBackWithAcceleratorsWhenClosed) {
    Fill({{ID_FILE_OPEN, "Load Star List..."},
          {0, ""},
          {ID_FILE_PRINT, "&Print...\tCtrl+P"},
          {ID_VIEW_TOOLBAR, "&Tool bar"}});
    QAction* foreign = AddItem(777, "Someone else's");
    // Data that is not a record: the manager must leave this item and its value alone.
    foreign->setProperty("pxMenuItemData", 5);
    QMenu* sub = menu->addMenu(QStringLiteral("More"));
    // The submenu's action is the last one in the menu.
    const int subPosition = static_cast<int>(menu->actions().size()) - 1;

    InitPopup();
    ASSERT_NE(RecordAt(0), nullptr);
    EXPECT_EQ(RecordAt(0)->m_text, QStringLiteral("Load Star List...\tCtrl+O"));
    EXPECT_EQ(RecordAt(0)->m_imageIndex, manager.FindImageIndex(ID_FILE_OPEN));
    ASSERT_NE(RecordAt(1), nullptr);
    EXPECT_TRUE(RecordAt(1)->m_itemType & MFT_SEPARATOR);
    EXPECT_EQ(RecordAt(2)->m_text, QStringLiteral("&Print...\tCtrl+P"));
    // The tool bar command gets a record but has no picture.
    EXPECT_EQ(RecordAt(3)->m_imageIndex, -1);
    // Position 4 is the foreign item, which gets no record.
    EXPECT_EQ(RecordAt(4), nullptr);
    EXPECT_FALSE(GetMenuItemType(foreign) & MFT_OWNERDRAW);
    ASSERT_NE(RecordAt(subPosition), nullptr);
    // One menu is tracked while open.
    EXPECT_EQ(manager.m_ownerDrawMenus.size(), 1);

    // Opened again in the same menu loop: nothing new, the same texts.
    const CMenuItemData* first = RecordAt(0);
    // A second open in the same loop reuses the record and does not append the keys twice.
    InitPopup();
    EXPECT_EQ(RecordAt(0), first);
    EXPECT_EQ(RecordAt(0)->m_text, QStringLiteral("Load Star List...\tCtrl+O"));
    EXPECT_EQ(manager.m_ownerDrawMenus.size(), 1);

    MenuClosed();
    EXPECT_TRUE(manager.m_ownerDrawMenus.isEmpty());
    for (QAction* action : menu->actions()) {
        EXPECT_FALSE(GetMenuItemType(action) & MFT_OWNERDRAW) << action->text().toStdString();
    }
    EXPECT_FALSE(GetMenuItemData(menu->actions()[0]).isValid());
    // The foreign value survives closing.
    EXPECT_EQ(GetMenuItemData(foreign), QVariant(5));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Load Star List...\tCtrl+O"));
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("&Print...\tCtrl+P"));
    // No accelerator exists for the tool bar command, so its text is unchanged.
    EXPECT_EQ(menu->actions()[3]->text(), QStringLiteral("&Tool bar"));
    EXPECT_EQ(sub->menuAction()->text(), QStringLiteral("More"));
}

TEST_F(MenuManagerTest, SystemCommandsOfTheSystemMenuKeepTheirLook) {
    Fill({{ID_FILE_OPEN, "Load Star List..."}, {0xF060, "&Close"}});
    // Converted as a system menu, the item with id 0xF060 gets no record and stays plain, while
    // the other item is converted.
    manager.ConvertMenuItems(menu, true, CMenuManager::Direction::ToOwnerDraw);
    EXPECT_NE(RecordAt(0), nullptr);
    EXPECT_EQ(RecordAt(1), nullptr);
    EXPECT_FALSE(GetMenuItemType(menu->actions()[1]) & MFT_OWNERDRAW);
    // The same id in an ordinary popup is an item like any other.
    manager.ConvertMenuItems(menu, false, CMenuManager::Direction::ToOwnerDraw);
    EXPECT_NE(RecordAt(1), nullptr);
    // Reverts both conversions so TearDown sees a plain menu.
    MenuClosed();
}

TEST_F(MenuManagerTest, PlainStringsWhenPicturesAreOff) {
    // With pictures off no records are made, but the accelerator text is still appended.
    manager.m_showImages = false;
    Fill({{ID_FILE_OPEN, "Load Star List..."}});
    InitPopup();
    EXPECT_EQ(RecordAt(0), nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Load Star List...\tCtrl+O"));
}

TEST_F(MenuManagerTest, MnemonicsOverTheRecords) {
    Fill({{ID_FILE_OPEN, "&Load Star List..."},
          {ID_FILE_LOADVIEW, "&Load View..."},
          {0, ""},
          {ID_FILE_PRINT, "&Print..."},
          {ID_FILE_SAVEVIEW, "Save View..."},
          {ID_FILE_PRINT_PREVIEW, "Print Pre&view"}});
    InitPopup();
    struct Case {
        QChar typed;
        QAction* highlighted;
        LRESULT expected;
    };
    QAction* loadView = menu->actions()[1];
    QAction* print = menu->actions()[3];
    // A unique mnemonic executes ('p' gives 3, 'V' matches "Pre&view" regardless of case); a
    // shared one selects the next match after the highlighted item, wrapping round; 'L' from Print
    // (3) wraps to 0. Save View has no ampersand, so 's' finds nothing.
    const Case kCases[] = {
        {QChar('p'), nullptr, MakeMenuCharResult(3, MNC_EXECUTE)},
        {QChar('V'), nullptr, MakeMenuCharResult(5, MNC_EXECUTE)},
        {QChar('l'), nullptr, MakeMenuCharResult(0, MNC_SELECT)},
        {QChar('l'), menu->actions()[0], MakeMenuCharResult(1, MNC_SELECT)},
        {QChar('L'), loadView, MakeMenuCharResult(0, MNC_SELECT)},
        {QChar('L'), print, MakeMenuCharResult(0, MNC_SELECT)},
        {QChar('s'), nullptr, 0},
        {QChar('x'), nullptr, 0},
    };
    // The menu must be open for setActiveAction to highlight anything.
    menu->popup(QPoint(0, 0));
    for (const Case& c : kCases) {
        menu->setActiveAction(c.highlighted);
        EXPECT_EQ(manager.OnMenuChar(c.typed, 0, menu), c.expected) << c.typed.toLatin1();
    }
    menu->hide();
}

TEST_F(MenuManagerTest, TypedMnemonicRunsTheItemThroughTheOpenMenu) {
    Fill({{ID_FILE_OPEN, "Load Star List..."}, {ID_FILE_PRINT, "&Print..."}});
    int printed = 0;
    QObject::connect(menu->actions()[1], &QAction::triggered, [&printed] { ++printed; });
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    ASSERT_NE(RecordAt(1), nullptr);
    // Typing p in the open menu must trigger Print once, close the menu and turn the items back.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    QCoreApplication::sendEvent(menu, &key);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(RecordAt(1), nullptr);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("&Print...\tCtrl+P"));
}

TEST_F(MenuManagerTest, MeasuredItemLeavesRoomForTwoBoxesAndTheSystemCheckWidth) {
    Fill({{ID_FILE_OPEN, "Load Star List..."}, {0, ""}, {ID_APP_EXIT, "E&xit"}});
    InitPopup();
    QImage screen = CDrawingSurface::CreateColorBitmap(1, 1);
    CDrawingSurface dc(&screen);
    dc.SelectFont(manager.EnsureMenuFont());
    const QSize text = MeasureMenuText(dc, RecordAt(0)->m_text);

    MEASUREITEMSTRUCT item;
    item.itemData = GetMenuItemData(menu->actions()[0]);
    ASSERT_TRUE(manager.OnMeasureItem(&item));
    // E.g. a text 100 wide with a check width of 15 gives 100 + 45 - 14 = 131.
    EXPECT_EQ(item.itemWidth, text.width() + 45 - (GetSystemMetrics(SM_CXMENUCHECK) - 1));
    // Never lower than 19, the picture button height.
    EXPECT_EQ(item.itemHeight, std::max(19, text.height()));

    MEASUREITEMSTRUCT separator;
    separator.itemData = GetMenuItemData(menu->actions()[1]);
    ASSERT_TRUE(manager.OnMeasureItem(&separator));
    EXPECT_EQ(separator.itemWidth, 0);
    EXPECT_EQ(separator.itemHeight, 9);

    MEASUREITEMSTRUCT foreign;
    foreign.itemData = QVariant(3);
    // Data that is not a record is refused, leaving the item to default measuring.
    EXPECT_FALSE(manager.OnMeasureItem(&foreign));

    // Qt's menu gives the item the system's width: the check width back, nothing more.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->actionGeometry(menu->actions()[0]).width(), text.width() + 45);
    EXPECT_EQ(menu->actionGeometry(menu->actions()[1]).height(), 9);
    menu->hide();
}

// Draws one item into a fresh image filled with the menu colour.
class ItemPicture {
public:
    // 19 rows is the picture button height, so the box fills the item's height.
    ItemPicture(CMenuManager& manager, QAction* action, QMenu* menu, unsigned state, int width)
        : image(CDrawingSurface::CreateColorBitmap(width, 19)), dc(&image) {
        dc.FillSolidRect(image.rect(), GetSysColor(COLOR_MENU));
        dc.SelectFont(manager.EnsureMenuFont());
        DRAWITEMSTRUCT draw;
        draw.itemID = GetMenuItemId(action);
        draw.itemState = state;
        draw.hwndItem = menu;
        draw.hDC = &dc;
        draw.rcItem = image.rect();
        draw.itemData = GetMenuItemData(action);
        drawn = manager.OnDrawItem(&draw);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Leftmost and rightmost columns holding the colour, from column `from` on.
    std::pair<int, int> Columns(COLORREF color, int from = 0) const {
        int first = -1;
        int last = -1;
        // Columns are scanned left to right, and a column counts once its first matching pixel is
        // found.
        for (int x = from; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (At(x, y) == color) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
    QImage image;
    CDrawingSurface dc;
    bool drawn = false;
};

TEST_F(MenuManagerTest, ItemRowBoxTextAndKeysWhereTheSystemPutsThem) {
    Fill({{ID_FILE_OPEN, "Load Star List..."}, {0, ""}, {ID_VIEW_TOOLBAR, "&Tool bar"}});
    InitPopup();
    const int width = 200;
    const COLORREF menuText = GetSysColor(COLOR_MENUTEXT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);

    // Plain: the label from 23 pixels in, the keys ending 20 pixels before the right edge.
    ItemPicture plain(manager, menu->actions()[0], menu, 0, width);
    ASSERT_TRUE(plain.drawn);
    // Starts at column 20, past the picture box, so picture pixels are not taken for text.
    const auto [textLeft, textRight] = plain.Columns(menuText, 20);
    EXPECT_GE(textLeft, 23);
    EXPECT_LE(textLeft, 25);
    // The keys end between 20 and 22 pixels before the right edge.
    EXPECT_LE(textRight, width - 20 - 1);
    EXPECT_GE(textRight, width - 20 - 3);

    // Checked with a picture: a sunken box filled with the light 3-D colour.
    ItemPicture checked(manager, menu->actions()[0], menu, ODS_CHECKED, width);
    // Top-left shadow and bottom-right light make the 20 by 19 box look sunken.
    EXPECT_EQ(checked.At(0, 0), shadow);
    EXPECT_EQ(checked.At(19, 18), light);
    EXPECT_EQ(checked.At(1, 1), GetSysColor(COLOR_3DLIGHT));

    // Selected, unchecked, with a picture: a raised box; the row right of it highlighted.
    ItemPicture selected(manager, menu->actions()[0], menu, ODS_SELECTED, width);
    EXPECT_EQ(selected.At(0, 0), light);
    EXPECT_EQ(selected.At(19, 18), shadow);
    // Column 20 is a gap in the menu colour; the highlight starts at 21.
    EXPECT_EQ(selected.At(21, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected.At(20, 0), GetSysColor(COLOR_MENU));

    // Checked without a picture: the check mark centred in a sunken frame one pixel outside.
    ItemPicture check(manager, menu->actions()[2], menu, ODS_CHECKED, width);
    // The check's frame runs from (2, 3) to (16, 16), leaving the item's corner in the menu
    // colour.
    EXPECT_EQ(check.At(2, 3), shadow);
    EXPECT_EQ(check.At(16, 16), light);
    EXPECT_EQ(check.At(3, 4), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(check.At(0, 0), GetSysColor(COLOR_MENU));

    // Disabled: grey text over a light copy one pixel down and right.
    ItemPicture disabled(manager, menu->actions()[2], menu, ODS_GRAYED, width);
    const auto grey = disabled.Columns(GetSysColor(COLOR_GRAYTEXT), 20);
    const auto copy = disabled.Columns(light, 20);
    // The light copy starts exactly one column right of the grey text.
    EXPECT_EQ(copy.first, grey.first + 1);

    // Separator: one etched line across the middle.
    ItemPicture separator(manager, menu->actions()[1], menu, 0, width);
    // In the 19-row item, row 9 is shadow and row 10 light, with the menu colour above.
    EXPECT_EQ(separator.At(50, 9), shadow);
    EXPECT_EQ(separator.At(50, 10), light);
    EXPECT_EQ(separator.At(50, 8), GetSysColor(COLOR_MENU));
}

}  // namespace

namespace {

TEST_F(MenuManagerTest, PaletteChangeGivesThePicturesTheNewButtonColours) {
    const QPalette original = QApplication::palette();
    const int index = manager.FindImageIndex(ID_FILE_OPEN);
    const auto containsColour = [this, index](QRgb colour) {
        const QImage& picture = manager.m_imageList.GetImage(index);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    const QRgb newText = qRgb(0, 120, 10);
    // The colour must be absent beforehand, or the later check would prove nothing.
    ASSERT_FALSE(containsColour(newText));
    QPalette changed = original;
    changed.setColor(QPalette::ButtonText, QColor(newText));
    QApplication::setPalette(changed);
    // No reload is called here: the manager must refresh from the palette-change event alone.
    QCoreApplication::processEvents();
    const bool followed = containsColour(newText);
    const int indexAfter = manager.FindImageIndex(ID_FILE_OPEN);
    // The original palette is restored before the checks so later tests draw with it.
    QApplication::setPalette(original);
    EXPECT_TRUE(followed);
    EXPECT_EQ(indexAfter, index);
}

}  // namespace
