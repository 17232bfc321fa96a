#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/WinTypes.h"

class CDialog;
class QFont;
class QLabel;

// Turns a static control (a QLabel) into a link: its text underlined, blue until the target
// has been opened and purple after, the hand cursor over it, and a click opening the target.
// A picture label keeps its look but still opens on a click and shows the hand.
class CHyperlinkStatic : public QObject {
    Q_OBJECT
public:
    CHyperlinkStatic();
    ~CHyperlinkStatic() override;

    // Attaches to the label, or to the dialog's static control with this id; false when
    // there is none.
    bool SubclassWindow(QLabel* label);
    bool SubclassDlgItem(int id, const CDialog* parent);
    QLabel* GetLabel() const;

    // The look of a text label: the underlined font and the colour of the current state.
    void CtlColor();
    // Opens the target (the label's text when none was set, kept for later clicks).
    void OnLinkClicked();
    bool OnSetCursor();

    // Opens a URL as the desktop does; tests replace it. Returns the previous opener.
    using OpenUrlHook = std::function<bool(const QUrl&)>;
    static OpenUrlHook SetOpenUrlHook(OpenUrlHook hook);

    COLORREF m_unvisitedColor = 0xFF0000;
    COLORREF m_visitedColor = 0x800080;
    bool m_visited = false;
    QString m_target;
    std::unique_ptr<QFont> m_font;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ShowsText() const;

    QPointer<QLabel> m_label;
};
