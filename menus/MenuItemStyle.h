#pragma once

#include <QPointer>
#include <QProxyStyle>

class QAction;
class QMenu;
class QStyleOptionMenuItem;

// The system's drawing of the frame's menus: an item the owner draws itself is measured and
// drawn by asking the owner window; every other item is drawn by the application's style.
// The menu's panel is filled with the menu colour inside a raised edge.
class CMenuItemStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CMenuItemStyle(QWidget* owner);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

    // The width Qt's menu adds to every item for the key texts of its items.
    static int ShortcutColumnWidth(const QMenu* menu);
    // The owner-drawn action a measure request stands for, or null.
    static QAction* MeasuredAction(const QMenu* menu, const QStyleOptionMenuItem& item);

private:
    QPointer<QWidget> m_owner;
};
