/*
 * Checks that px::PrintfText formats a printf-style format and its arguments into a QString as C's
 * printf does: halves rounded to even, the sign of zero kept, width padding, several arguments and
 * texts of any length.
 */
#include <gtest/gtest.h>

#include "platform/PrintfText.h"

namespace {

TEST(PrintfText, NumbersComeOutAsCPrintfWritesThem) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // Each of 0.5, 2.5, 3.5, 2.25, 2.75 and 1.25 is exact in binary, so its last digit rounds half
    // to even: 2.5 gives 2, 3.5 gives 4.
    const Case cases[] = {
        {"Lim: %.1f", 2.25, "Lim: 2.2"},  // an exact binary half rounds to even
        {"Lim: %.1f", 2.75, "Lim: 2.8"},  {"Scale: %.0f", 0.5, "Scale: 0"},
        {"Scale: %.0f", 2.5, "Scale: 2"}, {"Scale: %.0f", 3.5, "Scale: 4"},
        {"%3.1f", -0.0, "-0.0"},  // the sign of a zero is kept
        {"%3.1f", -0.04, "-0.0"},         {"%3.1f", -4.3e-17, "-0.0"},
        {"%3.1f", 0.04, "0.0"},           {"%3.1f", 1.25, "1.2"},
        {"%5.1f", 1.0, "  1.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(px::PrintfText(c.format, c.value), QString::fromLatin1(c.text))
            << c.format << " of " << c.value;
    }
}

TEST(PrintfText, LongTextsAreWrittenInFull) {
    const QString text = px::PrintfText("%.0f:%.0f", 1e300, -1e300);
    // %.0f of 1e300 gives 301 digits, and of -1e300 a minus sign and 301 digits, so 604 characters
    // in all.
    ASSERT_EQ(text.size(), 301 + 1 + 302);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1000000000000000052504760255204420248704468")));
    EXPECT_EQ(text.mid(301, 3), QStringLiteral(":-1"));
}

TEST(PrintfText, IntegersAndSeveralArguments) {
    EXPECT_EQ(px::PrintfText("Col:%d Row:%ld", -1, 40000L), QStringLiteral("Col:-1 Row:40000"));
    EXPECT_EQ(px::PrintfText("Eye: %3.1f/%3.1f/%3.1f", 0.0, -0.0, 6.0),
              QStringLiteral("Eye: 0.0/-0.0/6.0"));
}

}  // namespace
