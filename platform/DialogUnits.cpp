/*
 * Derives the dialog-unit bases from the font: the letters' average width, rounded to nearest, and
 * the line height.
 */
#include "platform/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace px {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_baseY = metrics.height();
}

}  // namespace px
