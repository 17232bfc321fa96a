/*
 * Supplies the font and cell-property types the grid draws with. CFont::CreateFont turns a full
 * set of creation parameters into a QFont and keeps the escapement beside it. Each CUGCell setter
 * stores its value and sets a bit in m_props; GetNumber and GetBackColor check those bits to fall
 * back to a default, and the comparisons use the stored values.
 */
#include "shell/GridCell.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

// Width, orientation, charSet, the precisions and pitchAndFamily are not used, and the call always
// returns true.
bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       unsigned char italic, unsigned char underline, unsigned char strikeOut,
                       unsigned char charSet, unsigned char outPrecision,
                       unsigned char clipPrecision, unsigned char quality,
                       unsigned char pitchAndFamily, const char* faceName) {
    QFont font{QString::fromLatin1(faceName)};
    // A positive height is the character cell's height in pixels, a negative one the
    // character's own height; either way the nearest Qt has is a pixel size.
    if (height != 0) {
        // Heights of -12 and 12 both give a 12-pixel font; zero keeps Qt's default size.
        font.setPixelSize(height < 0 ? -height : height);
    }
    if (weight > 0) {
        // The weight is clamped to 1..1000 and passed through as a QFont::Weight; zero or a
        // negative value keeps the default weight.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    }
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    font.setStyleStrategy(quality == 0 ? QFont::PreferDefault : QFont::PreferQuality);
    m_font = font;
    m_escapement = escapement;
    m_created = true;
    return true;
}

void CUGCell::SetText(const QString& text) {
    m_text = text;
    m_props |= kText;
}

void CUGCell::SetNumber(double number) {
    m_number = number;
    m_props |= kNumber;
}

double CUGCell::GetNumber() const {
    if (m_props & kNumber) {
        return m_number;
    }
    // Without a set number, the text is parsed: " 2.5 " gives 2.5, and text that is not a number
    // gives 0.0.
    return m_text.trimmed().toDouble();
}

void CUGCell::SetFont(const CFont* font) {
    m_font = font;
    m_props |= kFontSet;
}

void CUGCell::SetAlignment(int alignment) {
    m_alignment = alignment;
    m_props |= kAlignment;
}

void CUGCell::SetBackColor(COLORREF color) {
    m_backColor = color;
    m_props |= kBackColor;
}

COLORREF CUGCell::GetBackColor() const {
    if (m_props & kBackColor) {
        return m_backColor;
    }
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    return RGB(window.red(), window.green(), window.blue());
}

void CUGCell::SetCellType(int index) {
    m_cellType = index;
    m_props |= kCellType;
}

bool CUGCell::SameButNumber(const CUGCell& other) const {
    // Fonts are compared by pointer, not by face or size; background colours count only when both
    // cells have one.
    return m_text == other.m_text && m_font == other.m_font && m_alignment == other.m_alignment &&
           m_cellType == other.m_cellType && HasBackColor() == other.HasBackColor() &&
           (!HasBackColor() || m_backColor == other.m_backColor);
}

bool CUGCell::SameContent(const CUGCell& other) const {
    return SameButNumber(other) && GetNumber() == other.GetNumber();
}
