#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace px {

// Dialog units to pixels for a dialog's font: a quarter of the average character width
// across, an eighth of the character height down, so a layout keeps its proportions in
// any font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const { return units * m_baseX / 4; }
    int Y(int units) const { return units * m_baseY / 8; }
    QRect Rect(int x, int y, int width, int height) const {
        return QRect(X(x), Y(y), X(width), Y(height));
    }
    QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

private:
    int m_baseX = 6;
    int m_baseY = 13;
};

}  // namespace px
