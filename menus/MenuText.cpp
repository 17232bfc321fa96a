/*
 * Measures and draws menu item text after stripping its mnemonic prefixes, underlining the marked
 * character by hand.
 */
#include "menus/MenuText.h"

#include "platform/DrawingSurface.h"

namespace {

struct ShownText {
    QString text;
    qsizetype mnemonic = -1;  // position of the underlined character
};

// "&File" gives "File" with mnemonic 0, and "A&&B" gives "A&B" with none. A trailing "&" is kept
// as a character, and only the first mnemonic is recorded.
ShownText StripPrefixes(const QString& text) {
    ShownText shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&') && shown.mnemonic < 0) {
                shown.mnemonic = shown.text.size();
            }
        }
        shown.text += text[i];
    }
    return shown;
}

}  // namespace

QSize MeasureMenuText(const CDrawingSurface& dc, const QString& text) {
    QString shown = StripPrefixes(text).text;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return dc.GetTextExtent(shown);
}

void DrawMenuText(CDrawingSurface& dc, const QRect& rect, const QString& text, bool alignRight) {
    const ShownText shown = StripPrefixes(text);
    if (shown.text.isEmpty()) {
        return;
    }
    const QSize extent = dc.GetTextExtent(shown.text);
    const int x = alignRight ? rect.left() + rect.width() - extent.width() : rect.left();
    const int y = rect.top() + (rect.height() - extent.height()) / 2;

    // Saving the surface state lets the clip, alignment and background mode be undone at the end.
    // The clip rectangle is shifted by the viewport origin, while the text uses the rectangle's
    // own coordinates.
    const int saved = dc.SaveDC();
    const QPoint origin = dc.GetViewportOrg();
    dc.SelectClipRect(rect.translated(origin));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, shown.text);
    // The underline is a one-pixel line just below the ascent, as wide as the marked character,
    // drawn in the current text colour.
    if (shown.mnemonic >= 0) {
        const int left = x + dc.GetTextExtent(shown.text.left(shown.mnemonic)).width();
        const int width = dc.GetTextExtent(shown.text.mid(shown.mnemonic, 1)).width();
        dc.FillSolidRect(left, y + dc.GetTextAscent() + 1, width, 1, dc.GetTextColor());
    }
    dc.RestoreDC(saved);
}
