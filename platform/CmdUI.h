#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

// What a command-update object is updating.
enum class CmdUIKind {
    EnabledTest,     // the test that precedes a command: no item, only the enabled state counts
    MenuItem,        // an item of a menu that is about to show
    ToolbarButton,   // a button of a toolbar
    ToolbarControl,  // a child control of a toolbar (picture, label, spin), by id
    StatusPane,      // a pane of the status bar
};

// The command-update object: an update handler sets the state of one user-interface item
// through it. Check states: 0 unchecked, 1 checked, 2 indeterminate. The base keeps what the
// handler asked for; each kind of item shows it in its own way.
class CCmdUI {
public:
    explicit CCmdUI(int id, CmdUIKind kind = CmdUIKind::EnabledTest) : m_nID(id), m_kind(kind) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int state = 1);
    // The radio mark; when it is put on, the other items of the group of consecutive ids
    // [groupFirst, groupLast] lose theirs. Without a group the item is a group of its own.
    virtual void SetRadio(bool on = true, int groupFirst = -1, int groupLast = -1);
    virtual void SetText(const QString& text);

    int m_nID;
    CmdUIKind m_kind;
    QMenu* m_pMenu = nullptr;  // set while the item's menu is about to show
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    int m_nCheck = -1;  // -1 while no handler set one
    bool m_bRadio = false;
    QString m_text;
    bool m_bTextChanged = false;
};

// An item of a menu that is about to show: the command's QAction. Any non-zero check state
// shows as checked; a radio mark shows as the menu's bullet.
class CMenuItemCmdUI : public CCmdUI {
public:
    CMenuItemCmdUI(int id, QAction* action, QMenu* menu);
    void Enable(bool on = true) override;
    void SetCheck(int state = 1) override;
    void SetRadio(bool on = true, int groupFirst = -1, int groupLast = -1) override;
    void SetText(const QString& text) override;

private:
    QPointer<QAction> m_pAction;
};

// A toolbar button: 1 shows pressed, 2 indeterminate (pressed and dimmed), 0 raised.
class CToolButtonCmdUI : public CCmdUI {
public:
    CToolButtonCmdUI(int id, QAction* action, QToolButton* button);
    void Enable(bool on = true) override;
    void SetCheck(int state = 1) override;
    void SetRadio(bool on = true, int groupFirst = -1, int groupLast = -1) override;

private:
    QPointer<QAction> m_pAction;
    QPointer<QToolButton> m_pButton;
};

// A child control of a toolbar: enabled state; a label takes text.
class CControlCmdUI : public CCmdUI {
public:
    CControlCmdUI(int id, QWidget* control, CmdUIKind kind = CmdUIKind::ToolbarControl);
    void Enable(bool on = true) override;
    void SetText(const QString& text) override;

private:
    QPointer<QWidget> m_pControl;
};

// One status-bar pane: a label, updated as a label control is.
class CPaneCmdUI : public CControlCmdUI {
public:
    CPaneCmdUI(int id, QLabel* pane);
};

// The check state an update handler last gave an action (0, 1 or 2), and whether it carries
// a radio mark rather than a check mark.
int GetActionCheckState(const QAction* action);
bool IsActionRadio(const QAction* action);
// Whether a toolbar button shows the indeterminate look.
bool IsButtonIndeterminate(const QToolButton* button);

// The framework's one radio-dot picture: every item marked through SetRadio shows it as its
// checked picture. Monochrome (one byte per pixel, 0 black, 255 white), 13 by 13.
QImage& RadioDotBitmap();
// The checked picture a menu item's action carries: the radio dot while radio-marked, else null.
QImage* GetCheckedBitmap(const QAction* action);
