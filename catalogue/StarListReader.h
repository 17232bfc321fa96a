#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <memory>

#include "catalogue/StarRecord.h"
#include "platform/LargeBuffer.h"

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

// The name columns of a line.
QByteArrayView StarNameField(QByteArrayView line);
// Sets the positions, class and distance of the star from one line, without its line end;
// the name is left to the caller.
void ParseStarFields(QByteArrayView line, CStarRecord& star);
// One line as a star, name included.
CStarRecord ParseStarLine(QByteArrayView line);

// The text of a star list, read once in large blocks and held for the reading pass. A line
// ends at a line feed, which is dropped together with a carriage return just before it; a
// Ctrl-Z ends the text. A line longer than kLineLimit is cut there: the format reads only its
// first columns, and an endless line must not take all memory.
class StarListText {
public:
    static constexpr qsizetype kLineLimit = qsizetype(1) << 20;

    enum class Status { Complete, ReadFailed, TooManyLines };

    // Reads the device from where it stands to its end, stopping early once more than
    // maxLines lines have been seen. Throws std::bad_alloc when memory runs out; LineCount()
    // then tells how far it got.
    Status Read(QIODevice& file, qint64 maxLines);
    qint64 LineCount() const { return m_lineCount; }
    // The bytes held, line ends included.
    qsizetype Size() const { return m_size; }

    // The next line from the start, without its line end; false after the last. The view
    // stays valid while the text lives.
    bool NextLine(QByteArrayView& line);
    void Release();

private:
    void Reserve(qsizetype capacity);
    void TakeBlock(qsizetype got);
    void SkipHole(QIODevice& file);

    LargeByteBuffer m_data;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    qsizetype m_lineLength = 0;  // of the unfinished last line, before any cut
    qint64 m_lineCount = 0;      // lines seen so far
    qsizetype m_cursor = 0;
};

// Star names, each stored once in shared blocks, so that a load makes no allocation per name.
// The names handed out share their block, which lives as long as any of them.
class StarNamePool {
public:
    // Sized for the names expected; more may come. The names are written into the block
    // given, while it has room, and it must not be shared.
    explicit StarNamePool(qint64 expectedNames, QByteArray block = {});
    // A block with room for so many names of the name columns.
    static QByteArray BlockFor(qint64 names);
    QByteArray Add(QByteArrayView name);

private:
    QByteArray m_block;
    char* m_free = nullptr;
    qsizetype m_left = 0;
    qint64 m_namesLeft = 0;
};

// Called before each star of the reading pass is made, with the 1-based star number.
// Lets tests stand in for running out of memory (by throwing std::bad_alloc).
using StarRecordHook = void (*)(int starNumber);
StarRecordHook SetStarRecordHook(StarRecordHook hook);

// The most stars a list may hold: a star index is an int. Tests lower it to reach the limit
// with a small file; returns the previous limit.
inline constexpr qint64 kMaxStarCount = 0x7FFFFFFF;
qint64 SetStarCountLimit(qint64 limit);
