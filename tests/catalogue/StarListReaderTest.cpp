/*
 * Tests the star-list parsing functions and StarListText. ParseStarNumber reads a field the way
 * strtod does, also takes d and D exponents, and gives 0 for hex, infinities, NaN and out-of-range
 * values. StarClassFromLetter maps a spectral letter without regard to case. ParseStarLine cuts a
 * line into name, class and two triples by column. StarListText reads a device into lines under a
 * length limit and a line cap, and stops at Ctrl-Z. SplitLines calls Read once, then walks the
 * result with NextLine.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>
#include <vector>

#include "catalogue/StarListReader.h"
#include "tests/fixtures/StarListFile.h"

namespace {

struct NumberCase {
    const char* text;
    double value;
};

TEST(StarListReader, NumbersReadAsStrtodWithDExponents) {
    // "1e" and "1e+" read as 1 because an unfinished exponent is left out. Reading stops at the
    // first unusable byte, as in "  8 9" giving 8. "1e999" and "1e-999" are out of range and give
    // 0.
    const NumberCase cases[] = {
        {"3.250", 3.25}, {"  -12.5", -12.5}, {"+7", 7.0},      {"\t 4", 4.0},   {".5", 0.5},
        {"5.", 5.0},     {"1.5e2", 150.0},   {"1.5E-1", 0.15}, {"2d3", 2000.0}, {"-2D-2", -0.02},
        {"1e", 1.0},     {"1e+", 1.0},       {"3dx", 3.0},     {"12abc", 12.0}, {"1.2.3", 1.2},
        {"", 0.0},       {"         ", 0.0}, {".", 0.0},       {"-", 0.0},      {"--1", 0.0},
        {"+-1", 0.0},    {"abc", 0.0},       {"0x1A", 0.0},    {"inf", 0.0},    {"-infinity", 0.0},
        {"nan", 0.0},    {"e5", 0.0},        {"1e999", 0.0},   {"1e-999", 0.0}, {"  8 9", 8.0},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(ParseStarNumber(QByteArrayView(c.text)), c.value) << '"' << c.text << '"';
    }
}

TEST(StarListReader, ClassLettersFoldAndMap) {
    const struct {
        char letter;
        short index;
    } cases[] = {{'O', 0},  {'B', 1},    {'A', 2},    {'F', 3},    {'G', 4}, {'K', 5}, {'M', 6},
                 {'o', 0},  {'g', 4},    {'m', 6},    {'X', 7},    {'W', 7}, {'Y', 7}, {' ', 7},
                 {'\0', 7}, {'\xC7', 7}, {'\x80', 7}, {'\xFF', 7}, {'5', 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(StarClassFromLetter(c.letter), c.index)
            << int(static_cast<unsigned char>(c.letter));
    }
}

TEST(StarListReader, FieldsAreCutByPosition) {
    const QByteArray full =
        StarListLine("Alpha Centauri A", 'g', {-123.456, -1.374, -3.838}, {0.956, -0.93, -0.01});
    const QByteArray sixty = full.left(60);
    // The first field is printed " -123.456", so its first three bytes at columns 77..79 are "
    // -1", which reads as -1.0.
    const QByteArray eighty = full.left(80);
    const QByteArray name30 = QByteArray("Alpha Centauri A").leftJustified(30);
    const struct {
        const char* what;
        QByteArray line;
        QByteArray name;
        short cls;
        Vector3 equatorial;
        Vector3 galactic;
    } cases[] = {
        {"full line", full, name30, 4, {-123.456, -1.374, -3.838}, {0.956, -0.93, -0.01}},
        {"60 characters", sixty, name30, 4, {}, {}},
        {"80 characters: x from columns 77-79", eighty, name30, 4, {-1.0, 0, 0}, {}},
        {"blank line", "", "", 7, {}, {}},
        {"name cut short", "           Sol", "Sol", 7, {}, {}},
        {"57 characters: no class column", full.left(57), name30, 7, {}, {}},
        {"line beyond 131 ignored",
         full + "123456789",
         name30,
         4,
         {-123.456, -1.374, -3.838},
         {0.956, -0.93, -0.01}},
    };
    for (const auto& c : cases) {
        const CStarRecord star = ParseStarLine(c.line);
        EXPECT_EQ(star.m_strName, c.name) << c.what;
        EXPECT_EQ(star.m_class, c.cls) << c.what;
        EXPECT_EQ(star.m_position[0], c.equatorial) << c.what;
        EXPECT_EQ(star.m_position[1], c.galactic) << c.what;
        // Parsing leaves the distance at zero.
        EXPECT_EQ(star.m_distance, 0.0) << c.what;
    }
}

TEST(StarListReader, GarbageFieldsReadAsZeroOrTheirLeadingNumber) {
    QByteArray line = StarListLine("Garbage", 'K', {0, 0, 0});
    // These 27 bytes fill the first three fields: "  0x1F.00" reads as 0, "    inf  " as 0, and
    // "12.5junk " as its leading 12.5.
    line.replace(77, 27, "  0x1F.00    inf  12.5junk ");
    // Column 104 starts the fourth field, galactic x, so "1.5d+1" reads as 15.
    line.replace(104, 9, "1.5d+1   ");
    const CStarRecord star = ParseStarLine(line);
    EXPECT_EQ(star.m_position[0], (Vector3{0.0, 0.0, 12.5}));
    EXPECT_EQ(star.m_position[1].x, 15.0);
}

std::vector<QByteArray> SplitLines(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    StarListText text;
    // kMaxStarCount is used as the line cap for every split.
    EXPECT_EQ(text.Read(buffer, kMaxStarCount), StarListText::Status::Complete);
    std::vector<QByteArray> lines;
    QByteArrayView line;
    while (text.NextLine(line)) {
        lines.push_back(line.toByteArray());
    }
    // The line count must equal the number of lines NextLine returns.
    EXPECT_EQ(text.LineCount(), qint64(lines.size()));
    return lines;
}

TEST(StarListReader, LinesEndAtLineFeedsAndCtrlZEndsTheText) {
    using Lines = std::vector<QByteArray>;
    const struct {
        const char* what;
        QByteArray bytes;
        Lines lines;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF dropped", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"lone CR stays", "a\rb\nc\r", {"a\rb", "c\r"}},
        {"only one CR before LF dropped", "a\r\r\n", {"a\r"}},
        {"last line without LF", "a\nb", {"a", "b"}},
        {"blank lines count", "\n\r\n\n", {"", "", ""}},
        {"Ctrl-Z ends the file",
         "a\n\x1A"
         "b\n",
         {"a"}},
        {"Ctrl-Z mid-line",
         "a\nbc\x1A"
         "d\n",
         {"a", "bc"}},
        {"Ctrl-Z first",
         "\x1A"
         "a\n",
         {}},
        {"NUL kept", QByteArray("a\0b\n", 4), {QByteArray("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        // Only the single CR directly before a LF is dropped. Ctrl-Z ends the text even within a
        // line, and a NUL stays as data.
        EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.what;
    }
}

TEST(StarListReader, LongLinesStayWholeUpToTheLimitAndAreCutThere) {
    const qsizetype limit = StarListText::kLineLimit;
    const QByteArray longLine(200000, 'x');
    EXPECT_EQ(SplitLines("a\r\n" + longLine + "\r\nb"),
              (std::vector<QByteArray>{"a", longLine, "b"}));

    // A CR LF split across a block boundary is still one line end.
    const QByteArray split(limit - 1, 'y');
    // The line is one byte short of the limit, so the CR falls on the last byte of a block and the
    // LF on the next.
    EXPECT_EQ(SplitLines(split + "\r\nz"), (std::vector<QByteArray>{split, "z"}));

    // Lines past the limit, within one block and across several, keep their first bytes;
    // the lines after them are whole.
    QByteArray huge = "head" + QByteArray(3 * limit + 5, 'h');
    const QByteArray bytes = "s\n" + QByteArray(limit + 1, 'w') + "\n" + huge + "\r\ntail";
    // The w line is one byte over the limit and keeps limit bytes. huge runs to 3 * limit + 9
    // bytes and keeps its first limit bytes. Both following lines stay whole.
    EXPECT_EQ(SplitLines(bytes),
              (std::vector<QByteArray>{"s", QByteArray(limit, 'w'), huge.left(limit), "tail"}));
    QBuffer buffer(&huge);
    buffer.open(QIODevice::ReadOnly);
    StarListText text;
    ASSERT_EQ(text.Read(buffer, kMaxStarCount), StarListText::Status::Complete);
    // For huge read alone, Size reports only the limit bytes kept.
    EXPECT_EQ(text.Size(), limit);
}

TEST(StarListReader, ReadingStopsOnceThereAreTooManyLines) {
    QByteArray bytes = QByteArray("x\n").repeated(10);
    // With a cap of 10, ten lines complete, while an eleventh line, with or without its LF, gives
    // TooManyLines.
    for (const auto& [extra, status] : {std::pair{"", StarListText::Status::Complete},
                                        std::pair{"y", StarListText::Status::TooManyLines},
                                        std::pair{"y\n", StarListText::Status::TooManyLines}}) {
        QByteArray data = bytes + extra;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        StarListText text;
        EXPECT_EQ(text.Read(buffer, 10), status) << extra;
    }
}

}  // namespace
