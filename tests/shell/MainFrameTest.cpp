/*
 * Tests CMainFrame as loaded for a CParallaxisDoc. It covers the three toolbars and their buttons,
 * prompts and tooltips, right-click behaviour, the pixel layout and ranges of the six spin groups,
 * the status panes, idle updates routed through the view, the check and enable states of menus and
 * bars, bar toggles, docking, menu contents, help and edit commands, button pictures and
 * accelerator keys. Each test gets a fresh document and frame loaded in SetUp. Tests that need the
 * view call OnInitialUpdate first, and RunIdleUpdate stands in for the idle loop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/SpinControl.h"
#include "res/ResourceIds.h"
#include "shell/MainFrm.h"
#include "tests/fixtures/ReportCapture.h"
#include "view/ParallaxisView.h"

namespace {

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(frame.LoadFrame(&doc)); }

    // Gives each toolbar action a number: 0 for a separator, the command id held in data() for a
    // button, and -1 for any other action.
    std::vector<int> ButtonIds(QToolBar* bar) const {
        std::vector<int> ids;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) {
                ids.push_back(0);
            } else if (action->data().isValid()) {
                ids.push_back(action->data().toInt());
            } else {
                ids.push_back(-1);  // the slot of the six groups
            }
        }
        return ids;
    }
    // Titles are compared whole, mnemonic ampersand included, so "&File" must be passed, and a
    // title that is not found gives nullptr.
    QMenu* Menu(const QString& title) const {
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    // Both Qt's checked flag and the frame's own check state must agree before this counts as
    // checked.
    bool Checked(int id) {
        QAction* action = frame.GetCommandAction(id);
        return action->isChecked() && GetActionCheckState(action) == 1;
    }

    CParallaxisDoc doc;
    CMainFrame frame;
};

}  // namespace

// Zeros in the expected lists mark separators, and the -1 leading the main toolbar is its widget
// slot. Qt identifies bars by objectName when saving and restoring a window's state, so the names
// are checked exactly.
TEST_F(MainFrameTest, EveryToolbarHasItsButtonsInOrder) {
    EXPECT_EQ(ButtonIds(frame.GetToolBar()), (std::vector<int>{-1, 32937, 32938, 32939}));
    EXPECT_EQ(ButtonIds(frame.GetModeBar()),
              (std::vector<int>{32803, 32804, 0, 32791, 32793, 32794, 32795}));
    EXPECT_EQ(
        ButtonIds(frame.GetShowBar()),
        (std::vector<int>{32789, 32777, 0,     32787, 0,     32782, 32783, 32776, 32948, 32946,
                          0,     32826, 32828, 32858, 32940, 0,     32829, 32888, 32889, 32884,
                          0,     32816, 32817, 32818, 32819, 32820, 32821, 32822, 32823}));
    EXPECT_EQ(frame.GetToolBar()->objectName(), QStringLiteral("Bar59392"));
    EXPECT_EQ(frame.GetModeBar()->objectName(), QStringLiteral("Bar59396"));
    EXPECT_EQ(frame.GetShowBar()->objectName(), QStringLiteral("Bar59397"));
}

// Status tip and tooltip are separate texts on one action. The XZ-plane action carries the
// pxNoToolTip flag and no status tip at all.
TEST_F(MainFrameTest, ButtonsCarryTheirPromptsAndTooltips) {
    QAction* limit = frame.GetCommandAction(ID_VIEW_SETTHELIMIT);
    EXPECT_EQ(limit->statusTip(),
              QStringLiteral("Set the limit used with the \"With Set Limit\" option"));
    EXPECT_EQ(limit->toolTip(), QStringLiteral("Set Line Limit"));
    EXPECT_EQ(frame.GetCommandAction(ID_MODEBAR_EQUATORIAL)->toolTip(),
              QStringLiteral("Equitoral coords"));
    EXPECT_TRUE(frame.GetCommandAction(ID_VIEW_SHOWXZPLANE)->property("pxNoToolTip").toBool());
    EXPECT_TRUE(frame.GetCommandAction(ID_VIEW_SHOWXZPLANE)->statusTip().isEmpty());
}

// Every command of the menus shows a prompt in pane 0 while it is pointed at, the framework's
// own commands included; the ids that have no string stay without.
TEST_F(MainFrameTest, MenuCommandsShowTheirPromptsInTheFirstPane) {
    // showStatusText sends the action's tip to the status bar as if the item were hovered.
    // ID_FILE_MRU_FILE1 + 3 checks a later recent-file entry as well as the first.
    const int prompted[] = {ID_FILE_OPEN,        ID_FILE_PRINT,     ID_FILE_PRINT_PREVIEW,
                            ID_FILE_PRINT_SETUP, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3,
                            ID_APP_EXIT,         ID_VIEW_TOOLBAR,   ID_VIEW_STATUS_BAR,
                            ID_HELP_FINDER,      ID_APP_ABOUT};
    for (int id : prompted) {
        QAction* action = frame.GetCommandAction(id);
        EXPECT_FALSE(action->statusTip().isEmpty()) << id;
        EXPECT_FALSE(action->property("pxNoToolTip").toBool()) << id;
        action->showStatusText(frame.menuBar());
        EXPECT_EQ(frame.GetStatusBar()->currentMessage(), action->statusTip()) << id;
    }
    for (int id :
         {ID_CONTROLS_MODEBAR, ID_CONTROLS_SHOWBAR, ID_VIEW_SHOWXZPLANE, ID_VIEW_SHOWYZPLANE}) {
        QAction* action = frame.GetCommandAction(id);
        EXPECT_TRUE(action->statusTip().isEmpty()) << id;
        EXPECT_TRUE(action->property("pxNoToolTip").toBool()) << id;
    }
}

// Qt's own menu of bars would let bars change outside the Controls commands and docking.
TEST_F(MainFrameTest, ARightClickOnABarOpensNoMenu) {
    // The frame is shown so the bars can pop up real menus. The zero-delay timer is queued before
    // the event is sent, so it fires from inside any popup's loop, records the popup and closes
    // it, and the test cannot hang.
    frame.show();
    QWidget* const places[] = {frame.GetToolBar(), frame.GetModeBar(), frame.GetShowBar(),
                               frame.GetStatusBar()};
    for (QWidget* place : places) {
        QWidget* opened = nullptr;
        QTimer::singleShot(0, place, [&] {
            opened = QApplication::activePopupWidget();
            if (opened) {
                opened->close();
            }
        });
        // The point sits two pixels in from the right edge at half height, inside each bar.
        const QPoint at(place->width() - 2, place->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, place->mapToGlobal(at));
        QApplication::sendEvent(place, &event);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, nullptr) << place->objectName().toStdString();
    }
}

// Each control's top equals its inset and its height is kSlotHeight minus twice the inset. For
// example, a label with inset 3 starts 3 pixels down and is 6 pixels shorter than the slot.
TEST_F(MainFrameTest, TheSixGroupsSitWhereThePixelTableSays) {
    struct Place {
        int id;
        int left;
        int right;
        int inset;
    };
    const Place places[] = {
        {IDC_AZIMUTH_ICON, 4, 18, 1},           {IDC_AZIMUTH_LABEL, 18, 41, 3},
        {IDC_AZIMUTH_SPIN, 41, 63, 2},          {IDC_POLARANGLE_ICON, 67, 81, 1},
        {IDC_POLARANGLE_LABEL, 81, 104, 3},     {IDC_POLAR_SPIN, 104, 130, 2},
        {IDC_DISTANCE_ICON, 122, 136, 1},       {IDC_DISTANCE_LABEL, 136, 159, 3},
        {IDC_DISTANCE_SPIN, 159, 185, 2},       {IDC_SCALE_ICON, 177, 209, 1},
        {IDC_SCALE_LABEL, 209, 232, 3},         {IDC_SCALE_SPIN, 232, 254, 2},
        {IDC_VIEWANGLE_ICON, 250, 311, 1},      {IDC_VIEWANGLE_LABEL, 311, 334, 3},
        {IDC_VIEWANGLE_SPIN, 334, 356, 2},      {IDC_EYESEPARATION_ICON, 352, 396, 1},
        {IDC_EYESEPARATION_LABEL, 396, 419, 3}, {IDC_EYESEP_SPIN, 419, 441, 2},
    };
    EXPECT_EQ(frame.GetSlot()->width(), 450);
    for (const Place& place : places) {
        QWidget* control = frame.GetControl(place.id);
        ASSERT_NE(control, nullptr) << place.id;
        EXPECT_EQ(control->parentWidget(), frame.GetSlot());
        const QRect r = control->geometry();
        EXPECT_EQ(r.left(), place.left) << place.id;
        EXPECT_EQ(r.left() + r.width(), place.right) << place.id;
        EXPECT_EQ(r.top(), place.inset) << place.id;
        EXPECT_EQ(r.height(), CMainFrame::kSlotHeight - 2 * place.inset) << place.id;
    }
}

// Each label is its spin's buddy and shows the starting value in 8-point arial, right-aligned and
// sunken. Wrapping spins are the angle ones, and only azimuth is horizontal.
TEST_F(MainFrameTest, SpinsStartAtTheViewsValuesWithTheirRangesAndLabels) {
    struct Spin {
        int spinId;
        int labelId;
        int start;
        int lower;
        int upper;
        bool wrap;
        Qt::Orientation orientation;
    };
    const Spin spins[] = {
        {IDC_AZIMUTH_SPIN, IDC_AZIMUTH_LABEL, 270, 0, 359, true, Qt::Horizontal},
        {IDC_POLAR_SPIN, IDC_POLARANGLE_LABEL, 0, 0, 359, true, Qt::Vertical},
        {IDC_DISTANCE_SPIN, IDC_DISTANCE_LABEL, 6, 0, 999, false, Qt::Vertical},
        {IDC_SCALE_SPIN, IDC_SCALE_LABEL, 100, 0, 999, false, Qt::Vertical},
        {IDC_VIEWANGLE_SPIN, IDC_VIEWANGLE_LABEL, 45, 0, 90, true, Qt::Vertical},
        {IDC_EYESEP_SPIN, IDC_EYESEPARATION_LABEL, 5, 0, 1000, false, Qt::Vertical},
    };
    for (const Spin& s : spins) {
        auto* spin = qobject_cast<CSpinButtonCtrl*>(frame.GetControl(s.spinId));
        auto* label = qobject_cast<QLabel*>(frame.GetControl(s.labelId));
        ASSERT_TRUE(spin && label) << s.spinId;
        EXPECT_EQ(frame.GetSpinPos(s.spinId), s.start);
        EXPECT_EQ(label->text(), QString::number(s.start));
        EXPECT_EQ(spin->GetBuddy(), label);
        EXPECT_EQ(spin->GetLower(), s.lower);
        EXPECT_EQ(spin->GetUpper(), s.upper);
        EXPECT_EQ(spin->GetWrap(), s.wrap);
        EXPECT_EQ(spin->GetOrientation(), s.orientation);
        EXPECT_EQ(label->font().family(), QStringLiteral("arial"));
        EXPECT_EQ(label->font().pointSize(), 8);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
    }
    // 1500 is above the scale spin's upper bound of 999, so the position is clamped and the label
    // follows with "999".
    frame.SetSpinPos(IDC_SCALE_SPIN, 1500);
    EXPECT_EQ(frame.GetSpinPos(IDC_SCALE_SPIN), 999);
    EXPECT_EQ(qobject_cast<QLabel*>(frame.GetControl(IDC_SCALE_LABEL))->text(),
              QStringLiteral("999"));
}

TEST_F(MainFrameTest, StatusPanesStartWithTheirStringsInOrderAndFitTheirSamples) {
    const std::vector<std::pair<int, const char*>> panes = {
        {ID_INDICATOR_COORDTYPE, "Equitorial"},
        {ID_INDICATOR_MODE, "No 3D"},
        {ID_INDICATOR_SCALE, "Scale:100"},
        {ID_INDICATOR_ANGLE, "Angle"},
        {ID_INDICATOR_SEP, "Sep"},
        {ID_INDICATOR_LIMIT, "Lim:2.0"},
        {ID_INDICATOR_EYE, "Eye:"},
    };
    const QFontMetrics metrics(frame.GetStatusBar()->font());
    int previousX = -1;
    // Resizing and activating the layout places the panes without showing the frame, so their x
    // positions can be compared in order.
    frame.GetStatusBar()->resize(1000, 20);
    frame.GetStatusBar()->layout()->activate();
    for (const auto& [id, text] : panes) {
        QLabel* pane = frame.GetPane(id);
        ASSERT_NE(pane, nullptr) << id;
        EXPECT_EQ(pane->text(), QString::fromLatin1(text));
        EXPECT_GT(pane->x(), previousX) << id;
        previousX = pane->x();
    }
    // Panes are sized to their widest sample texts, such as the upper-case coordinate type the
    // idle pass shows later, not to their starting strings.
    EXPECT_GE(frame.GetPane(ID_INDICATOR_EYE)->contentsRect().width(),
              metrics.horizontalAdvance(QStringLiteral("Eye: -1.0/-1.0/-1.0")));
    EXPECT_GE(frame.GetPane(ID_INDICATOR_COORDTYPE)->contentsRect().width(),
              metrics.horizontalAdvance(QStringLiteral("EQUITORIAL")))
        << "the coordinate type must not be shown cut";
    // Without handlers the idle pass leaves the panes alone.
    frame.RunIdleUpdate();
    EXPECT_EQ(frame.GetPane(ID_INDICATOR_MODE)->text(), QStringLiteral("No 3D"));
}

TEST_F(MainFrameTest, TheIdlePassUpdatesPanesControlsAndButtonsThroughTheView) {
    // OnInitialUpdate attaches the view. The first idle pass must render nothing extra, because
    // every spin already holds the view's value.
    frame.OnInitialUpdate();
    CParallaxisView* view = frame.GetView();
    ASSERT_EQ(view->m_viewMode, kFlat);
    const int renders = view->m_renderCount;
    frame.RunIdleUpdate();
    EXPECT_EQ(view->m_renderCount, renders) << "the first pass finds every spin as the view has it";
    EXPECT_EQ(frame.GetPane(ID_INDICATOR_COORDTYPE)->text(), QStringLiteral("EQUITORIAL"));
    // The empty document's map is too large at 100: the image was made at a lowered scale.
    EXPECT_EQ(frame.GetPane(ID_INDICATOR_SCALE)->text(),
              QStringLiteral("Scale: %1").arg(view->m_scale[1]));
    EXPECT_EQ(frame.GetSpinPos(IDC_SCALE_SPIN), int(view->m_scale[1]));
    // In flat mode the azimuth spin is disabled while its label stays enabled and the scale spin
    // works.
    EXPECT_FALSE(frame.GetControl(IDC_AZIMUTH_SPIN)->isEnabled());
    EXPECT_TRUE(frame.GetControl(IDC_SCALE_SPIN)->isEnabled());
    EXPECT_TRUE(frame.GetControl(IDC_AZIMUTH_LABEL)->isEnabled());
    EXPECT_EQ(GetActionCheckState(frame.GetCommandAction(ID_VIEW_SHOWNAMES)), 1);
    EXPECT_EQ(GetActionCheckState(frame.GetCommandAction(ID_MODEBAR_FLAT)), 1);

    // A hidden bar's children are not polled; once it shows again the spin's value is taken.
    frame.GetToolBar()->hide();
    frame.SetSpinPos(IDC_DISTANCE_SPIN, 9);
    frame.RunIdleUpdate();
    EXPECT_EQ(view->m_distance, 6.0);
    frame.GetToolBar()->show();
    frame.RunIdleUpdate();
    EXPECT_EQ(view->m_distance, 9.0);
}

TEST_F(MainFrameTest, MenusAndBarsShowTheViewsStatesTheirOwnWay) {
    frame.OnInitialUpdate();
    CParallaxisView* view = frame.GetView();
    // With m_showLines at 0, the altitude button is checked but drawn indeterminate, while the
    // names button is plainly checked.
    view->m_showLines = 0;
    frame.RunIdleUpdate();
    auto* altitude = qobject_cast<QToolButton*>(
        frame.GetShowBar()->widgetForAction(frame.GetCommandAction(ID_VIEW_ALTITUDEFROMXYPLANE)));
    auto* names = qobject_cast<QToolButton*>(
        frame.GetShowBar()->widgetForAction(frame.GetCommandAction(ID_VIEW_SHOWNAMES)));
    ASSERT_TRUE(altitude && names);
    EXPECT_TRUE(altitude->isChecked());
    EXPECT_TRUE(IsButtonIndeterminate(altitude));
    EXPECT_TRUE(names->isChecked());
    EXPECT_FALSE(IsButtonIndeterminate(names));

    QMenu* lineTypes = nullptr;
    QMenu* modes = nullptr;
    for (QAction* item : Menu(QStringLiteral("&View"))->actions()) {
        if (item->menu() && item->text() == QStringLiteral("Set Line Types")) {
            lineTypes = item->menu();
        }
        if (item->menu() && item->text() == QStringLiteral("Set Display Mode")) {
            modes = item->menu();
        }
    }
    ASSERT_TRUE(lineTypes && modes);
    // Emitting aboutToShow runs the menu's update without opening it. It leaves the XZ and YZ
    // altitude items disabled and the XY item enabled and checked.
    emit lineTypes->aboutToShow();
    EXPECT_FALSE(frame.GetCommandAction(ID_VIEW_ALTITUDEFROMXZPLANE)->isEnabled());
    EXPECT_FALSE(frame.GetCommandAction(ID_VIEW_ALTITUDEFROMYZPLANE)->isEnabled());
    EXPECT_TRUE(frame.GetCommandAction(ID_VIEW_ALTITUDEFROMXYPLANE)->isEnabled());
    EXPECT_TRUE(frame.GetCommandAction(ID_VIEW_ALTITUDEFROMXYPLANE)->isChecked());

    emit modes->aboutToShow();
    EXPECT_TRUE(frame.GetCommandAction(ID_VIEW_FLATVIEW)->isChecked());
    EXPECT_TRUE(IsActionRadio(frame.GetCommandAction(ID_VIEW_FLATVIEW)));
    // Chosen from the menu, a mode runs and the next menu shows it.
    frame.GetCommandAction(ID_VIEW_ANAGLYPHVIEW)->trigger();
    EXPECT_EQ(view->m_viewMode, kAnaglyph);
    emit modes->aboutToShow();
    EXPECT_TRUE(frame.GetCommandAction(ID_VIEW_ANAGLYPHVIEW)->isChecked());
    EXPECT_FALSE(frame.GetCommandAction(ID_VIEW_FLATVIEW)->isChecked());
    frame.RunIdleUpdate();
    EXPECT_EQ(frame.GetPane(ID_INDICATOR_MODE)->text(), QStringLiteral("Anaglyph"));
    EXPECT_TRUE(frame.GetControl(IDC_AZIMUTH_SPIN)->isEnabled());
    // Removes the Settings group from the application's QSettings store so later tests do not
    // start from settings left by this one.
    QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"))
        .remove(QStringLiteral("Settings"));
}

TEST_F(MainFrameTest, ModeBarAndShowBarTogglesHideAndShowWithTheirCheckMarks) {
    QMenu* controls = Menu(QStringLiteral("Controls"));
    ASSERT_NE(controls, nullptr);
    struct Toggle {
        int id;
        QWidget* bar;
    };
    const Toggle toggles[] = {
        {ID_CONTROLS_MODEBAR, frame.GetModeBar()},
        {ID_CONTROLS_SHOWBAR, frame.GetShowBar()},
        {ID_VIEW_TOOLBAR, frame.GetToolBar()},
        {ID_VIEW_STATUS_BAR, frame.GetStatusBar()},
    };
    // For each bar the menu first shows it checked. The command hides the bar and clears the
    // check, and a second trigger shows it and checks it again.
    for (const Toggle& t : toggles) {
        emit controls->aboutToShow();
        EXPECT_TRUE(Checked(t.id)) << t.id;
        frame.GetCommandAction(t.id)->trigger();
        EXPECT_TRUE(t.bar->isHidden()) << t.id;
        emit controls->aboutToShow();
        EXPECT_FALSE(frame.GetCommandAction(t.id)->isChecked()) << t.id;
        frame.GetCommandAction(t.id)->trigger();
        EXPECT_FALSE(t.bar->isHidden()) << t.id;
        emit controls->aboutToShow();
        EXPECT_TRUE(Checked(t.id)) << t.id;
    }
}

TEST_F(MainFrameTest, DockingPutsToolbarAAloneOnTopAndModeThenShowBarAtTheBottom) {
    // The main toolbar docks alone at the top. The mode and show bars share the bottom row with no
    // break, mode on the left. Only the mode bar may dock on any side.
    EXPECT_EQ(frame.toolBarArea(frame.GetToolBar()), Qt::TopToolBarArea);
    EXPECT_EQ(frame.toolBarArea(frame.GetModeBar()), Qt::BottomToolBarArea);
    EXPECT_EQ(frame.toolBarArea(frame.GetShowBar()), Qt::BottomToolBarArea);
    EXPECT_FALSE(frame.toolBarBreak(frame.GetShowBar()));
    frame.resize(1200, 700);
    frame.layout()->activate();
    EXPECT_LT(frame.GetModeBar()->x(), frame.GetShowBar()->x());
    EXPECT_EQ(frame.GetModeBar()->y(), frame.GetShowBar()->y());
    EXPECT_EQ(frame.GetToolBar()->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    EXPECT_EQ(frame.GetModeBar()->allowedAreas(), Qt::AllToolBarAreas);
}

TEST_F(MainFrameTest, MenusAreLaidOutWithTheirItems) {
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "Controls", "&View", "Color", "Fonts", "&Help"}));
    // Hidden File items are skipped, while separators are kept as "-" so the grouping is checked
    // too.
    QStringList file;
    for (QAction* action : Menu(QStringLiteral("&File"))->actions()) {
        if (action->isSeparator()) {
            file << "-";
        } else if (action->isVisible()) {
            file << action->text();
        }
    }
    EXPECT_EQ(file,
              (QStringList{"Load Star List...", "Load View...", "-", "Save View...",
                           "Save Screen as BMP File", "-", "&Print...\tCtrl+P", "Print Pre&view",
                           "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
    QStringList view;
    for (QAction* action : Menu(QStringLiteral("&View"))->actions()) {
        view << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // The View menu is checked by its count, 20 entries with separators included, and by its first
    // and last entries.
    EXPECT_EQ(view.size(), 20);
    EXPECT_EQ(view.first(), QStringLiteral("Set Display Mode"));
    EXPECT_EQ(view.last(), QStringLiteral("Set Eye Separation..."));
    EXPECT_EQ(frame.GetCommandAction(ID_FILE_OPEN)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(frame.GetCommandAction(ID_EDIT_UNDO)->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
}

TEST_F(MainFrameTest, HelpTellsThatNoHelpIsInstalledAndEditKeysDoNothing) {
    // Each help command is handled, returning true, and reports one message mentioning help. The
    // edit keys, next pane and XZ altitude return false, handled by no one.
    for (int id : {ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP}) {
        ReportCapture capture;
        EXPECT_TRUE(frame.GetRouter().Execute(id));
        ASSERT_EQ(capture.messages.size(), 1u);
        EXPECT_TRUE(capture.messages[0].text.contains(QStringLiteral("help")));
    }
    for (int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE,
                   ID_VIEW_ALTITUDEFROMXZPLANE}) {
        EXPECT_FALSE(frame.GetRouter().Execute(id)) << id;
    }
}

TEST_F(MainFrameTest, EveryButtonHasItsPictureFromTheStrip) {
    for (QToolBar* bar : {frame.GetToolBar(), frame.GetModeBar(), frame.GetShowBar()}) {
        for (QAction* action : bar->actions()) {
            // Every command button takes a 16 by 15 picture. The azimuth icon label must hold a
            // pixmap too.
            if (!action->isSeparator() && action->data().isValid()) {
                EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
                EXPECT_EQ(action->icon().availableSizes().value(0), QSize(16, 15));
            }
        }
    }
    auto* theta = qobject_cast<QLabel*>(frame.GetControl(IDC_AZIMUTH_ICON));
    ASSERT_NE(theta, nullptr);
    EXPECT_FALSE(theta->pixmap().isNull());
}

TEST_F(MainFrameTest, AcceleratorKeysReachTheirCommands) {
    // The window must be active for key clicks to reach its shortcuts. A CCommandMap installed as
    // the application target counts ID_FILE_NEW, so Ctrl+N is seen to arrive.
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    int news = 0;
    CCommandMap app;
    app.OnCommand(ID_FILE_NEW, [&news] { ++news; });
    frame.GetRouter().SetTarget(CCommandRouter::kApplication, &app);
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 1);
    ReportCapture capture;
    // F1 and Shift+F1 each produce one help message.
    QTest::keyClick(&frame, Qt::Key_F1);
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(capture.messages.size(), 2u);
    // Undo has no handler: nothing happens.
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(capture.messages.size(), 2u);
}
