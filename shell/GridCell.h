#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/WinTypes.h"

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Alignment flags of a grid cell.
inline constexpr int kCellAlignLeft = 0x01;
inline constexpr int kCellAlignBottom = 0x10;

// A rectangle with the right and bottom edges excluded, as the cell drawing rules count.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static CRect FromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// A font made from the full set of creation parameters. The escapement (tenths of a degree,
// counter-clockwise) turns the text; Qt fonts have no such property, so it travels alongside.
class CFont {
public:
    bool CreateFont(int height, int width, int escapement, int orientation, int weight,
                    unsigned char italic, unsigned char underline, unsigned char strikeOut,
                    unsigned char charSet, unsigned char outPrecision, unsigned char clipPrecision,
                    unsigned char quality, unsigned char pitchAndFamily, const char* faceName);
    bool IsCreated() const { return m_created; }
    const QFont& Font() const { return m_font; }
    int Escapement() const { return m_escapement; }

private:
    QFont m_font;
    int m_escapement = 0;
    bool m_created = false;
};

// One cell's properties as the grid stores them; a property not set reads as its default.
class CUGCell {
public:
    void ClearAll() { *this = CUGCell(); }

    void SetText(const QString& text);
    const QString& GetText() const { return m_text; }
    // The number set last; a cell without one reads its text as a number (empty: 0.0).
    void SetNumber(double number);
    double GetNumber() const;
    void SetFont(const CFont* font);
    const CFont* GetFont() const { return m_font; }
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_alignment; }
    void SetBackColor(COLORREF color);
    // The colour set, or the system's window colour when the cell has none.
    COLORREF GetBackColor() const;
    bool HasBackColor() const { return m_props & kBackColor; }
    void SetCellType(int index);
    int GetCellType() const { return m_cellType; }

    // Same value for every property, whether set or defaulted.
    bool SameContent(const CUGCell& other) const;
    // Same value for every property but the number.
    bool SameButNumber(const CUGCell& other) const;

private:
    enum : unsigned char {
        kText = 1,
        kNumber = 2,
        kFontSet = 4,
        kAlignment = 8,
        kBackColor = 16,
        kCellType = 32
    };

    QString m_text;
    double m_number = 0.0;
    const CFont* m_font = nullptr;
    int m_alignment = 0;
    int m_cellType = 0;
    COLORREF m_backColor = 0;
    unsigned char m_props = 0;
};
