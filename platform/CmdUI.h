#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

class CCommandRouter;
class QAction;
class QLabel;
class QMenu;
class QWidget;

// The command-update object: an update handler sets the state of one user-interface item
// (a menu item, a toolbar button, a toolbar child control or a status pane) through it.
// Check states: 0 unchecked, 1 checked, 2 indeterminate.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int state = 1) {}
    virtual void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
    virtual void SetText(const QString& text) {}

    // Asks the router's update handler; when none set the enabled state and the item is to be
    // disabled for want of a handler, it is enabled exactly when a command handler exists.
    // Returns whether an update handler ran.
    bool DoUpdate(const CCommandRouter& router, bool disableIfNoHandler);

    int m_nID;
    QMenu* m_pMenu = nullptr;  // set while the item's menu is about to show
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
};

// A menu item or toolbar button: the command's QAction.
class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(int id, QAction* action, QMenu* menu = nullptr);
    void Enable(bool on = true) override;
    void SetCheck(int state = 1) override;
    void SetRadio(bool on = true) override;
    void SetText(const QString& text) override;

private:
    QPointer<QAction> m_pAction;
};

// A child control of a toolbar (picture, label, spin): enabled state; a label takes text.
class CControlCmdUI : public CCmdUI {
public:
    CControlCmdUI(int id, QWidget* control);
    void Enable(bool on = true) override;
    void SetText(const QString& text) override;

private:
    QPointer<QWidget> m_pControl;
};

// One status-bar pane: a label, so it is updated as a label control is.
class CPaneCmdUI : public CControlCmdUI {
public:
    CPaneCmdUI(int id, QLabel* pane);
};

// The check state an update handler last gave an action (0, 1 or 2).
int GetActionCheckState(const QAction* action);

// The framework's one radio-dot picture: every item marked through SetRadio shows it as its
// checked picture. Monochrome (one byte per pixel, 0 black, 255 white), 13 by 13.
QImage& RadioDotBitmap();
// The checked picture a menu item's action carries: the radio dot while radio-marked, else null.
QImage* GetCheckedBitmap(const QAction* action);
