#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "catalogue/StarRecord.h"

class QIODevice;

// The fixed columns of a star-list line, counted from 0.
namespace starcols {
inline constexpr qsizetype kNameStart = 11;
inline constexpr qsizetype kNameWidth = 30;
inline constexpr qsizetype kClassColumn = 57;
inline constexpr qsizetype kPositionStart[2] = {77, 104};  // by coordinate type: x, then y, z
inline constexpr qsizetype kNumberWidth = 9;
}  // namespace starcols

// The part of the line in [start, start + width); shorter or empty where the line ends.
QByteArrayView CutField(QByteArrayView line, qsizetype start, qsizetype width);

// Reads a number as strtod does (leading blanks, sign, digits with one point, an exponent
// after e, E, d or D), stopping at the first byte that does not fit. No digits gives 0.0;
// hexadecimal forms, infinities, NaN and values beyond the double range are not numbers.
double ParseStarNumber(QByteArrayView field);

// The class index of a class letter: O B A F G K M (either case) give 0 .. 6, anything
// else 7.
short StarClassFromLetter(char letter);

// One line, without its line end, as a star.
CStarRecord ParseStarLine(QByteArrayView line);

// Reads a star list line by line in large blocks. A line ends at a line feed, which is
// dropped together with a carriage return just before it; a Ctrl-Z ends the text.
class StarTextReader {
public:
    explicit StarTextReader(QIODevice& file);

    // The next line; false at the end of the text or when a read fails. The view stays
    // valid until the next call.
    bool NextLine(QByteArrayView& line);
    bool Failed() const { return m_failed; }

private:
    void Fill();

    QIODevice& m_file;
    QByteArray m_buffer;
    qsizetype m_begin = 0;    // where the next line starts
    qsizetype m_scanned = 0;  // searched for a line feed up to here
    qsizetype m_end = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

// Called before each star of the reading pass is made, with the 1-based star number.
// Lets tests stand in for running out of memory (by throwing std::bad_alloc).
using StarRecordHook = void (*)(int starNumber);
StarRecordHook SetStarRecordHook(StarRecordHook hook);
