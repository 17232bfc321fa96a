/*
 * Builds the main window and drives its commands. OnCreate sets up, in order, the routing targets,
 * the view and its document link, the menus and accelerators, three toolbars, the six viewpoint
 * groups in toolbar A's slot, and the status panes, then docks the bars and settles the size.
 * Every command id has one QAction that runs m_router.Execute, so a menu item, an accelerator and
 * a toolbar button with the same id share state. Menus refresh their items as they open; the bars,
 * slot controls and panes refresh on idle through CmdUI objects passed to the router. Spin
 * positions are read and set by spin id.
 */
#include "shell/MainFrm.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/Report.h"
#include "platform/SpinControl.h"
#include "platform/SysColorBitmap.h"
#include "res/Menus.h"
#include "res/ResourceIds.h"
#include "res/Strings.h"
#include "view/ParallaxisView.h"
#include "view/ViewCommands.h"

namespace {

// GetCommandAction sets this flag on actions with an empty tooltip, and eventFilter then swallows
// tooltip events on their buttons. The second property tags each bar, slot control and pane with
// its id.
const char* const kNoToolTipProperty = "pxNoToolTip";
const char* const kControlIdProperty = "pxControlId";

// The six viewpoint groups of toolbar A, left to right, with their place in the slot.
struct GroupDef {
    int iconId;
    const char* picture;
    int labelId;
    int spinId;
    Qt::Orientation orientation;
    bool wrap;
    int lower;
    int upper;
    int start;
    int pictureWidth;  // also its advance
    int spinWidth;
    int spinAdvance;
};

// Walked by CreateGroups from x = 4. Each group takes its picture width, then 23 for the label,
// then its spin advance, then a gap of 4, except after the last group. Group 0 gives 4 + 14 + 23 +
// 22 = 63, and the next group starts at 67. The six groups end at 433, inside the 450-wide slot.
// The start value is both the label's first text and the spin's position within lower..upper.
constexpr GroupDef kGroups[6] = {
    {IDC_AZIMUTH_ICON, ":/images/group_theta.png", IDC_AZIMUTH_LABEL, IDC_AZIMUTH_SPIN,
     Qt::Horizontal, true, 0, 359, 270, 14, 22, 22},
    {IDC_POLARANGLE_ICON, ":/images/group_phi.png", IDC_POLARANGLE_LABEL, IDC_POLAR_SPIN,
     Qt::Vertical, true, 0, 359, 0, 14, 26, 14},
    {IDC_DISTANCE_ICON, ":/images/group_rho.png", IDC_DISTANCE_LABEL, IDC_DISTANCE_SPIN,
     Qt::Vertical, false, 0, 999, 6, 14, 26, 14},
    {IDC_SCALE_ICON, ":/images/group_scale.png", IDC_SCALE_LABEL, IDC_SCALE_SPIN, Qt::Vertical,
     false, 0, 999, 100, 32, 22, 14},
    {IDC_VIEWANGLE_ICON, ":/images/group_viewangle.png", IDC_VIEWANGLE_LABEL, IDC_VIEWANGLE_SPIN,
     Qt::Vertical, true, 0, 90, 45, 61, 22, 14},
    {IDC_EYESEPARATION_ICON, ":/images/group_eyesep.png", IDC_EYESEPARATION_LABEL, IDC_EYESEP_SPIN,
     Qt::Vertical, false, 0, 1000, 5, 44, 22, 14},
};

// The insets shrink each control vertically within the 22-high slot. Picture inset 1 gives y = 1,
// height 20; label inset 3 gives height 16; spin inset 2 gives height 18.
constexpr int kSlotLeftMargin = 4;
constexpr int kGroupGap = 4;
constexpr int kLabelWidth = 23;
constexpr int kPictureInset = 1;
constexpr int kLabelInset = 3;
constexpr int kSpinInset = 2;

// Status panes 1 to 7: id and the sample text that sets the width; a pane whose texts can be
// wider than its sample is widened to its widest text, so none is shown cut.
struct PaneDef {
    int id;
    const char* sample;
    const char* widest = nullptr;
};

// Only the coordinate pane has a wider text than its sample.
constexpr PaneDef kPanes[] = {
    {ID_INDICATOR_COORDTYPE, "Equitorial", "EQUITORIAL"},
    {ID_INDICATOR_MODE, "Cross-eyed"},
    {ID_INDICATOR_SCALE, "Scale: 100"},
    {ID_INDICATOR_ANGLE, "Angle: 360"},
    {ID_INDICATOR_SEP, "Sep: 10.0"},
    {ID_INDICATOR_LIMIT, "Lim: 10.0"},
    {ID_INDICATOR_EYE, "Eye: -1.0/-1.0/-1.0"},
};

// Room around a pane's text, so that the sample text fits with air beside it.
constexpr int kPaneMargin = 3;
// A pane's width is text + 2 × (frame + margin) + slack. With a frame width of 1 and a 60-pixel
// text, that is 60 + 2 × (1 + 3) + 4 = 72.
constexpr int kPaneSlack = 4;

QRect InsetRect(int x, int width, int inset) {
    return QRect(x, inset, width, CMainFrame::kSlotHeight - 2 * inset);
}

// Trace texts end in a newline of their own; the debug stream adds one.
void Trace(const char* text) {
    // Trimming drops the text's own newline, so each trace shows as one line and not followed by a
    // blank one.
    qDebug().noquote() << QString::fromLatin1(text).trimmed();
}

void ReportNoHelp() {
    px::ReportMessage(QStringLiteral("No help is installed for Parallaxis."),
                      px::MessageIcon::Information);
}

}  // namespace

// Falls back to 1024 × 768 when there is no primary screen.
CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("MainFrame"));
    // Three quarters of the screen each way, as a new main window gets by default.
    QSize size(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = screen->availableGeometry().size() * 3 / 4;
    }
    resize(size);
}

CMainFrame::~CMainFrame() {
    // The document outlives the frame; it must not keep telling a view that is gone.
    if (m_pView && m_pView->GetDocument()) {
        m_pView->GetDocument()->SetView(nullptr);
    }
}

bool CMainFrame::OnCreate(CDocument* document) {
    // The targets are set before any action exists, so every command created below already routes.
    m_router.SetTarget(CCommandRouter::kView, &m_viewCommands);
    m_router.SetTarget(CCommandRouter::kFrame, &m_frameCommands);

    // The frame's own creation: the view, then the menu and the accelerators.
    m_pView = new CParallaxisView(this);
    setCentralWidget(m_pView);
    BindViewCommands(*m_pView, m_viewCommands);
    // Only a CParallaxisDoc is linked both ways; any other document leaves the view without one.
    if (auto* doc = dynamic_cast<CParallaxisDoc*>(document)) {
        m_pView->SetDocument(doc);
        doc->SetView(m_pView);
    }
    // Menus and accelerators are built before the toolbars, so the buttons reuse the actions the
    // menus made and keep the menu texts.
    BuildMenus();
    BuildAccelerators();
    BindFrameCommands();

    m_menuManager.InstallOnFrame(this);
    for (int toolbar : {IDR_MENUIMAGES, IDR_SHOWBAR, IDR_MAINFRAME}) {
        m_menuManager.LoadToolbarImages(toolbar);
    }

    // Toolbar A must exist before CreateGroups, because making it sets m_slot. Any bar failure
    // ends creation with a trace and false, and the bars already made stay in place.
    m_toolBar = CreateToolBar(AFX_IDW_TOOLBAR, IDR_MAINFRAME, QStringLiteral("Tool bar"));
    if (!m_toolBar) {
        Trace(kToolbarFailTrace);
        return false;
    }
    // The font is set before the groups are made, since each value label takes it at creation.
    m_labelFont = QFont(QStringLiteral("arial"));
    m_labelFont.setPointSize(8);
    CreateGroups();

    m_modeBar = CreateToolBar(IDW_MODEBAR, IDR_MODEBAR, QStringLiteral("Mode bar"));
    if (!m_modeBar) {
        Trace(kToolbarFailTrace);
        return false;
    }
    m_showBar = CreateToolBar(IDW_SHOWBAR, IDR_SHOWBAR, QStringLiteral("Show Bar"));
    if (!m_showBar) {
        Trace(kToolbarFailTrace);
        return false;
    }
    if (!CreateStatusBar()) {
        Trace(kStatusBarFailTrace);
        return false;
    }

    // Toolbar A may dock only at the top or bottom. The mode bar is docked before the show bar, so
    // the show bar can be placed in the mode bar's row.
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_modeBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_showBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    addToolBar(Qt::BottomToolBarArea, m_modeBar);
    DockControlBarLeftOf(m_showBar, m_modeBar);

    // The hook is parented to the frame, so it lives as long as the frame does.
    new CIdleUpdateHook([this] { RunIdleUpdate(); }, this);

    // The view is sized before the document reads its file, so that the reader's steps work
    // on a view that knows its document and its client area, as for any later file; and only
    // once, with the size it keeps on the screen, so that the first picture is the settled one.
    SettleSize();
    // The size the view would have without scroll bars is passed once, after the layout has
    // settled.
    const QSize client = m_pView->maximumViewportSize();
    m_pView->OnSize(client.width(), client.height());
    return true;
}

// Qt shows the status bar's size grip, and widens the window by it when the window is at its
// least width, only as the window is shown; shown now, the window has its final size already.
void CMainFrame::SettleSize() {
    // The grips are shown explicitly and the layout is activated at once, so the status bar's full
    // size counts before the view's size is taken.
    for (QSizeGrip* grip : m_statusBar->findChildren<QSizeGrip*>()) {
        grip->show();
    }
    m_statusBar->updateGeometry();
    if (layout()) {
        layout()->activate();
    }
}

void CMainFrame::OnInitialUpdate() {
    if (m_pView) {
        m_pView->OnInitialUpdate();
    }
}

QAction* CMainFrame::GetCommandAction(int id) {
    // Repeated ids return the same action, so later callers only retexture or attach it.
    if (auto found = m_actions.find(id); found != m_actions.end()) {
        return found->second;
    }
    auto* action = new QAction(this);
    action->setData(id);
    // Substring 0 becomes the status tip and substring 1 the tooltip. The tooltip also serves as
    // the first text until a menu entry overwrites it.
    action->setStatusTip(px::LoadSubString(id, 0));
    const QString toolTip = px::LoadSubString(id, 1);
    action->setToolTip(toolTip);
    action->setProperty(kNoToolTipProperty, toolTip.isEmpty());
    action->setText(toolTip);
    // The id is captured by value, so each action executes its own command through the router.
    connect(action, &QAction::triggered, this, [this, id] { m_router.Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

void CMainFrame::BuildMenus() {
    // menus[d] holds the latest popup at depth d. A popup at depth 0 goes on the menu bar, a
    // deeper one under the popup one level up. An item goes into the popup one level above its own
    // depth, so depths stay below 3 and an item must follow its parent popup.
    QMenu* menus[3] = {};
    for (const px::MenuItemDef& item : px::kMainMenu) {
        const QString text = QString::fromUtf8(item.text);
        if (item.id == px::kMenuPopup) {
            QMenu* menu =
                item.depth == 0 ? menuBar()->addMenu(text) : menus[item.depth - 1]->addMenu(text);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
            menus[item.depth] = menu;
            continue;
        }
        QMenu* menu = menus[item.depth - 1];
        if (item.id == px::kMenuSeparator) {
            menu->addSeparator();
            continue;
        }
        if (item.id == ID_FILE_MRU_FILE1) {
            // Room for the recent-file list; the application fills it when the menu opens.
            for (int i = 0; i < 4; ++i) {
                QAction* entry = GetCommandAction(ID_FILE_MRU_FILE1 + i);
                entry->setText(i == 0 ? text : QString());
                entry->setVisible(i == 0);
                menu->addAction(entry);
            }
            continue;
        }
        QAction* action = GetCommandAction(item.id);
        action->setText(text);
        menu->addAction(action);
    }
}

void CMainFrame::BuildAccelerators() {
    for (const px::AcceleratorDef& accelerator : px::kAccelerators) {
        QAction* action = GetCommandAction(accelerator.id);
        QList<QKeySequence> keys = action->shortcuts();
        // Keys are appended, not replaced, so an id listed under several accelerators answers to
        // all of them.
        keys.push_back(QKeySequence(QString::fromLatin1(accelerator.keys)));
        action->setShortcuts(keys);
        // Adding the action to the frame keeps its shortcut working while menus are closed and
        // bars are hidden.
        addAction(action);
    }
}

QToolBar* CMainFrame::CreateToolBar(int barId, int resourceId, const QString& title) {
    const px::ToolbarResource* resource = px::FindToolbarResource(resourceId);
    // A bar id without a resource yields null, which OnCreate treats as failure.
    if (!resource) {
        return nullptr;
    }
    const QImage strip =
        LoadSysColorBitmap(QStringLiteral(":/images/toolbar%1.png").arg(resourceId), palette());
    int pictureCount = 0;
    // Entries with id 0 are separators and have no picture, so only non-zero ids count toward
    // splitting the strip into equal width × height pictures.
    for (int id : resource->ids) {
        pictureCount += id != 0;
    }
    const std::vector<QImage> pictures =
        SplitToolbarStrip(strip, resource->width, resource->height, pictureCount);

    auto* bar = new QToolBar(title, this);
    bar->setObjectName(QStringLiteral("Bar%1").arg(barId));
    bar->setProperty(kControlIdProperty, barId);
    bar->setIconSize(QSize(resource->width, resource->height));
    bar->setFloatable(true);
    bar->setMovable(true);
    int picture = 0;
    for (int id : resource->ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // The picture index advances for the slot placeholder too, keeping later buttons aligned
        // with their pictures.
        const QImage& image = pictures[picture++];
        if (id == ID_TOOLBAR_SLOT_PLACEHOLDER) {
            // The slot widget is a fixed 450 × 22 container for the six groups.
            m_slot = new QWidget(bar);
            m_slot->setObjectName(QStringLiteral("Slot"));
            m_slot->setFixedSize(kSlotWidth, kSlotHeight);
            bar->addWidget(m_slot);
            continue;
        }
        QAction* action = GetCommandAction(id);
        // A null picture leaves the action without an icon.
        if (!image.isNull()) {
            action->setIcon(QIcon(QPixmap::fromImage(image)));
        }
        bar->addAction(action);
        if (QWidget* button = bar->widgetForAction(action)) {
            // The frame filters each button's events, so eventFilter can drop empty tooltips.
            button->installEventFilter(this);
        }
    }
    return bar;
}

void CMainFrame::CreateGroups() {
    int x = kSlotLeftMargin;
    for (int g = 0; g < 6; ++g) {
        const GroupDef& def = kGroups[g];
        Group& group = m_groups[g];

        group.icon = new QLabel(m_slot);
        group.icon->setGeometry(InsetRect(x, def.pictureWidth, kPictureInset));
        group.icon->setAlignment(Qt::AlignCenter);
        const QImage picture = LoadSysColorBitmap(QString::fromLatin1(def.picture), palette());
        if (!picture.isNull()) {
            group.icon->setPixmap(QPixmap::fromImage(picture));
        }
        group.icon->setProperty(kControlIdProperty, def.iconId);
        // m_controls gets icon, label and spin for each group in this order, 18 entries in all,
        // which RunIdleUpdate walks.
        m_controls.emplace_back(def.iconId, group.icon);
        x += def.pictureWidth;

        group.label = new QLabel(QString::number(def.start), m_slot);
        group.label->setGeometry(InsetRect(x, kLabelWidth, kLabelInset));
        group.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        group.label->setLineWidth(1);
        group.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        group.label->setFont(m_labelFont);
        group.label->setProperty(kControlIdProperty, def.labelId);
        m_controls.emplace_back(def.labelId, group.label);
        x += kLabelWidth;

        group.spin = new CSpinButtonCtrl(def.orientation, m_slot);
        // The spin is configured while hidden and shown only after its buddy, range, wrap and
        // position are set.
        group.spin->hide();
        group.spin->setGeometry(InsetRect(x, def.spinWidth, kSpinInset));
        group.spin->SetBuddy(group.label);
        group.spin->SetRange(def.lower, def.upper);
        group.spin->SetWrap(def.wrap);
        group.spin->SetPos(def.start);
        group.spin->setProperty(kControlIdProperty, def.spinId);
        group.spin->show();
        m_controls.emplace_back(def.spinId, group.spin);
        // x moves by the spin's advance, not its width.
        x += def.spinAdvance;

        // No gap follows the sixth group.
        if (g < 5) {
            x += kGroupGap;
        }
    }
}

bool CMainFrame::CreateStatusBar() {
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("Bar%1").arg(AFX_IDW_STATUS_BAR));
    setStatusBar(m_statusBar);
    auto* message = new QLabel(px::LoadString(AFX_IDS_IDLEMESSAGE), m_statusBar);
    // Stretch 1 lets the idle message take all width not used by the permanent panes on the right.
    m_statusBar->addWidget(message, 1);

    const QFontMetrics metrics(m_statusBar->font());
    for (const PaneDef& def : kPanes) {
        const QString start = px::LoadString(def.id);
        // An empty pane string fails the whole status bar; panes added before it stay.
        if (start.isEmpty()) {
            return false;
        }
        auto* pane = new QLabel(start, m_statusBar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Raised);
        pane->setLineWidth(1);
        pane->setContentsMargins(kPaneMargin, 0, kPaneMargin, 0);
        // The width comes from the fixed sample text, not from the initial text, so it stays the
        // same as the pane's text changes.
        int textWidth = metrics.horizontalAdvance(QString::fromLatin1(def.sample));
        if (def.widest) {
            textWidth =
                std::max(textWidth, metrics.horizontalAdvance(QString::fromLatin1(def.widest)));
        }
        pane->setFixedWidth(textWidth + 2 * (pane->frameWidth() + kPaneMargin) + kPaneSlack);
        pane->setProperty(kControlIdProperty, def.id);
        m_statusBar->addPermanentWidget(pane);
        m_panes.emplace_back(def.id, pane);
    }
    return true;
}

void CMainFrame::BindFrameCommands() {
    // Each bar command toggles visibility, and its update shows a check while the bar is not
    // hidden.
    m_frameCommands.OnCommand(ID_VIEW_TOOLBAR, [this] { ToggleBar(m_toolBar); });
    m_frameCommands.OnUpdate(ID_VIEW_TOOLBAR,
                             [this](CCmdUI* ui) { ui->SetCheck(!m_toolBar->isHidden()); });
    m_frameCommands.OnCommand(ID_VIEW_STATUS_BAR, [this] { ToggleBar(m_statusBar); });
    m_frameCommands.OnUpdate(ID_VIEW_STATUS_BAR,
                             [this](CCmdUI* ui) { ui->SetCheck(!m_statusBar->isHidden()); });
    m_frameCommands.OnCommand(ID_CONTROLS_MODEBAR, [this] { OnModeBar(); });
    m_frameCommands.OnUpdate(ID_CONTROLS_MODEBAR,
                             [this](CCmdUI* ui) { ui->SetCheck(!m_modeBar->isHidden()); });
    m_frameCommands.OnCommand(ID_CONTROLS_SHOWBAR, [this] { OnShowBar(); });
    m_frameCommands.OnUpdate(ID_CONTROLS_SHOWBAR,
                             [this](CCmdUI* ui) { ui->SetCheck(!m_showBar->isHidden()); });
    // All four help commands report that no help is installed.
    for (int id : {ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP}) {
        m_frameCommands.OnCommand(id, ReportNoHelp);
    }
}

void CMainFrame::OnModeBar() {
    ToggleBar(m_modeBar);
}

void CMainFrame::OnShowBar() {
    ToggleBar(m_showBar);
}

void CMainFrame::ToggleBar(QWidget* bar) {
    // isHidden reflects only the widget's own state, so the toggle also works before the window is
    // shown, when isVisible would be false.
    bar->setVisible(bar->isHidden());
}

void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* reference) {
    // Activating the layout first makes the toolbar geometries current before rows are compared.
    if (layout()) {
        layout()->activate();
    }
    Qt::ToolBarArea area = toolBarArea(reference);
    if (area == Qt::NoToolBarArea) {
        // A floating reference: the bar goes to the first side it may dock at.
        area = Qt::TopToolBarArea;
        for (Qt::ToolBarArea side : {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                     Qt::RightToolBarArea}) {
            if (bar->isAreaAllowed(side)) {
                area = side;
                break;
            }
        }
    }
    // Qt docks a bar at the end of the area's last row; the bar that follows the reference in
    // its row, if any, is the one to insert before.
    const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    QToolBar* next = nullptr;
    for (QToolBar* other : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (other == bar || other == reference || toolBarArea(other) != area) {
            continue;
        }
        const QRect r = other->geometry();
        const QRect ref = reference->geometry();
        // Horizontal areas share a row by top edge and order by left edge; vertical areas use the
        // transposed test. The closest bar after the reference wins.
        const bool sameRow = horizontal ? r.top() == ref.top() : r.left() == ref.left();
        const bool after = horizontal ? r.left() > ref.left() : r.top() > ref.top();
        if (sameRow && after &&
            (!next || (horizontal ? r.left() < next->geometry().left()
                                  : r.top() < next->geometry().top()))) {
            next = other;
        }
    }
    if (next) {
        // Inserting before the following bar places the new bar directly after the reference in
        // its row.
        insertToolBar(next, bar);
    } else {
        addToolBar(area, bar);
    }
}

void CMainFrame::UpdateMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        // Separators, submenus and actions without an id are skipped, so only command items are
        // updated.
        if (action->isSeparator() || action->menu() || !action->data().isValid()) {
            continue;
        }
        CMenuItemCmdUI ui(action->data().toInt(), action, menu);
        m_router.DoUpdate(ui, true);
    }
}

void CMainFrame::UpdateToolBar(QToolBar* bar) {
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->data().isValid()) {
            continue;
        }
        CToolButtonCmdUI ui(action->data().toInt(), action,
                            qobject_cast<QToolButton*>(bar->widgetForAction(action)));
        m_router.DoUpdate(ui, true);
    }
}

void CMainFrame::RunIdleUpdate() {
    for (QToolBar* bar : {m_toolBar, m_modeBar, m_showBar}) {
        // Hidden bars are skipped. Slot controls update only while toolbar A is visible, and panes
        // only while the status bar is visible.
        if (!bar || bar->isHidden()) {
            continue;
        }
        UpdateToolBar(bar);
        if (bar == m_toolBar) {
            for (const auto& [id, control] : m_controls) {
                CControlCmdUI ui(id, control);
                m_router.DoUpdate(ui, false);
            }
        }
    }
    if (m_statusBar && !m_statusBar->isHidden()) {
        for (const auto& [id, pane] : m_panes) {
            CPaneCmdUI ui(id, pane);
            m_router.DoUpdate(ui, false);
        }
    }
}

CSpinButtonCtrl* CMainFrame::FindSpin(int spinId) const {
    // Unknown ids give null, so GetSpinPos returns 0 for them and SetSpinPos ignores them.
    for (int g = 0; g < 6; ++g) {
        if (kGroups[g].spinId == spinId) {
            return m_groups[g].spin;
        }
    }
    return nullptr;
}

int CMainFrame::GetSpinPos(int spinId) const {
    const CSpinButtonCtrl* spin = FindSpin(spinId);
    return spin ? spin->GetPos() : 0;
}

void CMainFrame::SetSpinPos(int spinId, int pos) {
    if (CSpinButtonCtrl* spin = FindSpin(spinId)) {
        spin->SetPos(pos);
    }
}

QWidget* CMainFrame::GetControl(int id) const {
    for (const auto& [controlId, control] : m_controls) {
        if (controlId == id) {
            // The QPointer yields null once the control has been destroyed.
            return control;
        }
    }
    return nullptr;
}

QLabel* CMainFrame::GetPane(int id) const {
    for (const auto& [paneId, pane] : m_panes) {
        if (paneId == id) {
            return pane;
        }
    }
    return nullptr;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A QAction with an empty tooltip falls back to its text, which a menu may have set.
    // Swallowing the event shows no tip on those buttons; other events go to the base.
    if (event->type() == QEvent::ToolTip) {
        if (auto* button = qobject_cast<QToolButton*>(watched);
            button && button->defaultAction() &&
            button->defaultAction()->property(kNoToolTipProperty).toBool()) {
            return true;
        }
    }
    return CFrameWnd::eventFilter(watched, event);
}
