/*
 * Checks the shipped sample star list byte by byte. SampleLines splits the file at each LF and
 * keeps every CR. The first test checks each line's length, its CR ending, where the name starts
 * and that six fields are written as "%9.3f". The second test reads those fields as two coordinate
 * triples. It checks that Sol is all zero and that every other star has equal lengths in both
 * triples and lies between 1 and 21. Coordinates returns an empty vector for any badly written
 * field, so both tests share one format check.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Zero-based byte columns of a sample line: the name fills 11..40 and six numbers of nine
// characters start at 77, so the last field ends at 77 + 6 * 9 = 131.
constexpr int kNameColumn = 11;
constexpr int kNameWidth = 30;
constexpr int kFirstNumberColumn = 77;
constexpr int kNumberWidth = 9;
constexpr int kLineLength = 131;

// The sample list as raw lines, each still carrying its CR (the file is checked as bytes).
std::vector<std::string> SampleLines() {
    std::ifstream file(PX_SOURCE_DIR "/samples/nearby.str", std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only the LF is dropped, so a CRLF line of 131 characters comes back as 132 bytes, ending in
    // CR.
    for (std::size_t end; (end = data.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(data.substr(start, end - start));
    }
    if (start != data.size()) {
        lines.push_back(data.substr(start));  // a last line without LF, which must fail below
    }
    return lines;
}

std::string NameOf(const std::string& line) {
    std::string name = line.substr(kNameColumn, kNameWidth);
    // For an all-blank name, find_last_not_of gives npos and npos + 1 wraps to 0, so erase leaves
    // an empty string.
    return name.erase(name.find_last_not_of(' ') + 1);
}

// The six coordinates, or nothing when a field is not printed as "%9.3f".
std::vector<double> Coordinates(const std::string& line) {
    std::vector<double> values;
    // A shorter line cannot hold all six fields, so it counts as wrongly written.
    if (line.size() < kLineLength) {
        return values;
    }
    for (int field = 0; field < 6; ++field) {
        const std::string text =
            line.substr(kFirstNumberColumn + field * kNumberWidth, kNumberWidth);
        const double value = std::strtod(text.c_str(), nullptr);
        std::array<char, 32> printed{};
        // Round trip: a field passes only if printing its value again gives the same nine
        // characters. "   12.345" passes, while "12.345   " or "  12.3450" both print as "
        // 12.345" and are rejected.
        std::snprintf(printed.data(), printed.size(), "%9.3f", value);
        if (text != printed.data()) {
            return {};
        }
        values.push_back(value);
    }
    return values;
}

double Length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

TEST(SampleList, EveryLineIsACrLfStarWithSixFixedNumbers) {
    const std::vector<std::string> lines = SampleLines();
    ASSERT_GE(lines.size(), 61u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const std::string& line = lines[i];
        // ASSERT ends the whole test at the first bad length, because the checks after it index
        // into the line.
        ASSERT_EQ(line.size(), kLineLength + 1u);
        EXPECT_EQ(line.back(), '\r');
        // The CR must be the only one in the line, not merely its last byte.
        EXPECT_EQ(line.find('\r'), line.size() - 1);
        // The name must begin exactly at its column, not further in.
        EXPECT_NE(line[kNameColumn], ' ');
        EXPECT_EQ(Coordinates(line).size(), 6u) << line;
    }
}

TEST(SampleList, SolIsAtTheOriginAndEveryStarWithinTwentyOneLightYears) {
    int suns = 0;
    for (const std::string& line : SampleLines()) {
        const std::vector<double> v = Coordinates(line);
        ASSERT_EQ(v.size(), 6u) << line;
        const std::string name = NameOf(line);
        if (name == "Sol" || name == "Sun") {
            ++suns;
            // The check compares text, so a field written as "   -0.000" fails even though its
            // value is zero.
            EXPECT_EQ(line.substr(kFirstNumberColumn, 6 * kNumberWidth),
                      "    0.000    0.000    0.000    0.000    0.000    0.000");
            continue;
        }
        const double equatorial = Length(v[0], v[1], v[2]);
        const double galactic = Length(v[3], v[4], v[5]);
        // Both triples give the same star's distance, so their lengths must agree within 0.01.
        EXPECT_NEAR(equatorial, galactic, 0.01) << name;
        EXPECT_GT(equatorial, 1.0) << name;
        EXPECT_LE(equatorial, 21.0) << name;
    }
    // Exactly one line may be named Sol or Sun.
    EXPECT_EQ(suns, 1);
}
