#pragma once

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "menus/MenuManager.h"
#include "platform/FrameWnd.h"
#include "view/ViewpointControls.h"

class CParallaxisView;
class CSpinButtonCtrl;
class QMenu;
class QStatusBar;

// The program's main window: the view in the middle, toolbar A with the six viewpoint groups
// at the top, the mode bar and the show bar below the view, the status bar with its panes.
class CMainFrame : public CFrameWnd, public IViewpointControls {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    bool OnCreate(CDocument* document) override;
    void OnInitialUpdate() override;
    void RunIdleUpdate() override;

    // IViewpointControls.
    int GetSpinPos(int spinId) const override;
    void SetSpinPos(int spinId, int pos) override;

    // Docks `bar` in the row of the docked `reference`, right after it.
    void DockControlBarLeftOf(QToolBar* bar, QToolBar* reference);

    CParallaxisView* GetView() const { return m_pView; }
    // The one action of a command id, made on first use.
    QAction* GetCommandAction(int id);
    // The view's command map: the first target of the routing.
    CCommandMap& ViewCommands() { return m_viewCommands; }

    QToolBar* GetToolBar() const { return m_toolBar; }
    QToolBar* GetModeBar() const { return m_modeBar; }
    QToolBar* GetShowBar() const { return m_showBar; }
    QStatusBar* GetStatusBar() const { return m_statusBar; }
    QWidget* GetSlot() const { return m_slot; }
    // A child control of toolbar A or a status pane by its id; null when none.
    QWidget* GetControl(int id) const;
    QLabel* GetPane(int id) const;
    const QFont& GetLabelFont() const { return m_labelFont; }
    CMenuManager& GetMenuManager() { return m_menuManager; }

    void OnModeBar();
    void OnShowBar();

    // The slot that holds the six groups at the left end of toolbar A.
    static constexpr int kSlotWidth = 450;
    static constexpr int kSlotHeight = 22;

    // Texts that go to the debug output when a bar cannot be made.
    static constexpr const char* kToolbarFailTrace = "Failed to create toolbar\n";
    static constexpr const char* kStatusBarFailTrace = "Failed to create status bar\n";

    // Bars change only through the Controls commands and docking: no menu of bars.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        CSpinButtonCtrl* spin = nullptr;
        QLabel* label = nullptr;
        QLabel* icon = nullptr;
    };

    void BuildMenus();
    void BuildAccelerators();
    QToolBar* CreateToolBar(int barId, int resourceId, const QString& title);
    void CreateGroups();
    bool CreateStatusBar();
    void SettleSize();
    void BindFrameCommands();
    void ToggleBar(QWidget* bar);
    void UpdateMenu(QMenu* menu);
    void UpdateToolBar(QToolBar* bar);
    CSpinButtonCtrl* FindSpin(int spinId) const;

    CParallaxisView* m_pView = nullptr;
    QFont m_labelFont;
    Group m_groups[6];
    std::vector<std::pair<int, QPointer<QWidget>>> m_controls;  // toolbar A's children, in order
    std::vector<std::pair<int, QPointer<QLabel>>> m_panes;      // panes 1 to 7
    CMenuManager m_menuManager;
    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_modeBar = nullptr;
    QToolBar* m_showBar = nullptr;
    QWidget* m_slot = nullptr;
    std::map<int, QAction*> m_actions;
    CCommandMap m_viewCommands;
    CCommandMap m_frameCommands;
};
