#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class CMenuItemStyle;
class QMenu;
class QWidget;

// The frame's menus as the system runs them: each popup tells the window that owns the menus
// when it is about to show (after the frame's own handlers for it) and each typed character,
// the whole menu tells it when it has closed, and the items it draws itself are measured and
// drawn by that window.
class CMenuLoop : public QObject {
    Q_OBJECT
public:
    explicit CMenuLoop(QWidget* owner);
    ~CMenuLoop() override;

    // Takes on a menu of the owner (and the submenus it holds).
    void AddMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAboutToShow(QMenu* menu);
    void OnAboutToHide();
    void CheckClosed();
    bool OnCharacter(QMenu* menu, QChar typed);

    QWidget* m_owner;
    std::unique_ptr<CMenuItemStyle> m_style;
    QList<QPointer<QMenu>> m_menus;
    bool m_open = false;
};
