/*
 * Checks the integer profile store. GetProfileInt gives the default for a missing or non-numeric
 * key, and keys are kept apart by section. Values written through QSettings directly are read
 * back, and reads inside a ProfileReadScope still see writes made during it. Tenths are stored as
 * integers, truncated toward zero.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <cmath>
#include <limits>

#include "platform/Profile.h"

namespace {

class Profile : public testing::Test {
protected:
    // Clearing the store before and after each test means every key starts missing and none is
    // left behind for later tests.
    void SetUp() override { QSettings("Larkspire", "Parallaxis").clear(); }
    void TearDown() override { QSettings("Larkspire", "Parallaxis").clear(); }
};

TEST_F(Profile, MissingKeyGivesTheDefaultAndSectionsAreSeparate) {
    EXPECT_EQ(px::GetProfileInt("Settings", "ViewMode", 3), 3);
    px::WriteProfileInt("Settings", "ViewMode", -7);
    EXPECT_EQ(px::GetProfileInt("Settings", "ViewMode", 3), -7);
    EXPECT_EQ(px::GetProfileInt("Color", "ViewMode", 3), 3);
}

TEST_F(Profile, ValuesEditedOutsideTheProgram) {
    QSettings settings("Larkspire", "Parallaxis");
    settings.setValue("Settings/Text", "abc");
    settings.setValue("Settings/Wide", 4294967296LL + 5);  // keeps the low 32 bits
    settings.sync();
    // A value that is not a number reads as the default, not as 0.
    EXPECT_EQ(px::GetProfileInt("Settings", "Text", 9), 9);
    EXPECT_EQ(px::GetProfileInt("Settings", "Wide", 9), 5);
}

// Reads that share one opened store still see what was there and what is written meanwhile,
// and a scope ended leaves reads as they were.
TEST_F(Profile, ReadsInAScopeSeeTheStoreAndWhatIsWrittenMeanwhile) {
    px::WriteProfileInt("Settings", "Before", 4);
    {
        const px::ProfileReadScope scope;
        EXPECT_EQ(px::GetProfileInt("Settings", "Before", 9), 4);
        EXPECT_EQ(px::GetProfileInt("Settings", "Missing", 9), 9);
        px::WriteProfileInt("Settings", "During", 5);
        EXPECT_EQ(px::GetProfileInt("Settings", "During", 9), 5);
        px::WriteProfileInt("Settings", "Before", 6);
        EXPECT_EQ(px::GetProfileInt("Settings", "Before", 9), 6);
    }
    EXPECT_EQ(px::GetProfileInt("Settings", "During", 9), 5);
    // Read through a fresh QSettings, the write made inside the scope is in the store itself.
    EXPECT_EQ(QSettings("Larkspire", "Parallaxis").value("Settings/Before").toInt(), 6);
}

TEST_F(Profile, TenthsAreTruncatedTowardZeroAndClamped) {
    const struct {
        double value;
        int tenths;
    } cases[] = {
        {2.55, 25},
        {1.99, 19},
        {-1.0, -10},
        {-1.99, -19},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        // For example, -1.99 times ten is -19.9, which truncates to -19, not -20.
        EXPECT_EQ(px::TenthsFromValue(c.value), c.tenths) << c.value;
    }
    px::WriteProfileTenths("Settings", "LineLimit", 2.55);
    EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", 0), 25);
    // The stored 25 reads back as 2.5, the integer divided by ten, and the default of 20 is not
    // used.
    EXPECT_DOUBLE_EQ(px::GetProfileTenths("Settings", "LineLimit", 20), 2.5);
    // The default is given in tenths too: 1000 reads as 100.0.
    EXPECT_DOUBLE_EQ(px::GetProfileTenths("Settings", "Missing", 1000), 100.0);
}

}  // namespace
