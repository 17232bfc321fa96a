/*
 * Checks the common-dialog helpers in px. It covers turning framework filter strings into Qt name
 * filters and adding the default extension to a chosen save path. It also covers routing file,
 * colour and font prompts through one capture fixture, which records each request and returns a
 * scripted answer. The custom colour table is shared for the whole run, so the last test puts back
 * the entry it changed.
 */
#include <gtest/gtest.h>

#include <QColorDialog>

#include "platform/CommonDialogs.h"
#include "tests/fixtures/CommonDialogCapture.h"

TEST(CommonDialogs, FrameworkFiltersBecomeNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"View files (*.vew)|*.vew||", {"View files (*.vew)"}},
        {"Bmp Files|*.bmp||", {"Bmp Files (*.bmp)"}},
        {"Star Data (*.str)|*.str|All Files (*.*)|*.*||", {"Star Data (*.str)", "All Files (*.*)"}},
        {"Pictures|*.bmp;*.png||", {"Pictures (*.bmp *.png)"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(px::NameFiltersFromFilter(QString::fromLatin1(c.filter)), c.expected) << c.filter;
    }
}

TEST(CommonDialogs, TheDefaultExtensionIsAddedOnlyWhenTheNameHasNone) {
    const struct {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"/tmp/map", "/tmp/map.vew"},
        {"/tmp/map.vew", "/tmp/map.vew"},
        {"/tmp/map.old", "/tmp/map.old"},
        {"/tmp/dir.d/map", "/tmp/dir.d/map.vew"},
    };
    for (const auto& c : cases) {
        CommonDialogCapture dialogs(CommonDialogCapture::Choose(QString::fromLatin1(c.chosen)));
        const std::optional<QString> path = px::PromptSaveFile(
            "Save View", "View files (*.vew)|*.vew||", "vew", QString(), nullptr);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, QString::fromLatin1(c.expected));
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].kind, px::CommonDialogKind::SaveFile);
        EXPECT_TRUE(dialogs.requests[0].overwritePrompt);
    }
}

TEST(CommonDialogs, OneSeamAnswersFileColourAndFontDialogs) {
    CommonDialogCapture dialogs([](const px::CommonDialogRequest& request) {
        px::CommonDialogAnswer answer;
        // Only the open-file prompt is cancelled, so PromptOpenFile returns nothing while the
        // colour and font pickers return the scripted values.
        answer.accepted = request.kind != px::CommonDialogKind::OpenFile;
        answer.color = QColor(1, 2, 3);
        answer.font = QFont(QStringLiteral("Serif"), 17);
        return answer;
    });
    EXPECT_FALSE(px::PromptOpenFile("Open", "Star Data (*.str)|*.str||", "str", nullptr));
    EXPECT_EQ(px::PickColorDialog(Qt::red, nullptr), QColor(1, 2, 3));
    const std::optional<QFont> font = px::PickFontDialog(QFont(), nullptr);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->pointSize(), 17);
    // Requests are recorded in call order, and the colour request carries the initial colour
    // passed in.
    ASSERT_EQ(dialogs.requests.size(), 3u);
    EXPECT_EQ(dialogs.requests[1].kind, px::CommonDialogKind::Color);
    EXPECT_EQ(dialogs.requests[1].color, QColor(Qt::red));
    EXPECT_EQ(dialogs.requests[2].kind, px::CommonDialogKind::Font);
}

TEST(CommonDialogs, CustomColoursStartBlackAndLastTheRun) {
    for (const QColor& color : px::CustomColors()) {
        EXPECT_EQ(color, QColor(Qt::black));
    }
    px::CustomColors()[3] = QColor(10, 20, 30);
    EXPECT_EQ(px::CustomColors()[3], QColor(10, 20, 30));
    // Restores black so a later check in the same run sees the table as it started.
    px::CustomColors()[3] = QColor(Qt::black);
}
