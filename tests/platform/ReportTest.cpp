/*
 * Checks that a message reported while a ReportCapture exists is recorded with its text, caption
 * and icon, and is answered with the button the capture was made with.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/ReportCapture.h"

TEST(Report, CaptureTakesTheMessageAndNamesTheProgram) {
    ReportCapture capture(QMessageBox::Cancel);
    EXPECT_EQ(px::ReportMessage("Disk full", px::MessageIcon::Stop), QMessageBox::Cancel);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "Disk full");
    EXPECT_EQ(capture.messages[0].caption, "Parallaxis");
    EXPECT_EQ(capture.messages[0].icon, px::MessageIcon::Stop);
}
