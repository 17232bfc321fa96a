/*
 * Drives the Save Screen As BMP command and the File menu bindings with the common dialogs
 * captured, so no real dialog opens. CommonDialogCapture answers Cancel unless it is given a path
 * to choose or an answer function.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/CommandRouting.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/RenderFixture.h"
#include "view/ViewCommands.h"

namespace {

class SaveBmp : public RenderFixture {};

// The save dialog is asked for with a BMP filter, a default extension and an overwrite prompt.
// Cancelling it reports no message, and the temporary directory stays empty.
TEST_F(SaveBmp, CancelWritesNothingAndShowsNothing) {
    Ready(kCrossEyed, 320, 200);
    QTemporaryDir dir;
    CommonDialogCapture dialogs;
    ReportCapture messages;
    view->OnSaveScreenAsBmpFile();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const px::CommonDialogRequest& request = dialogs.requests[0];
    EXPECT_EQ(request.kind, px::CommonDialogKind::SaveFile);
    EXPECT_EQ(request.filter, QStringLiteral("Bmp Files|*.bmp||"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("BMP"));
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The image is 1500 x 1200 while the window is only 300 x 200, yet the file holds the whole image.
// The loaded file is converted to RGB32 before it is compared.
TEST_F(SaveBmp, FlatMapLargerThanTheWindowIsSavedWhole) {
    AddStar("Sol", 0, 0, 0);
    AddStar("Far", 2, 2, 0);
    Ready(kFlat, 1500, 1200);
    view->resize(300, 200);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.bmp"));
    CommonDialogCapture dialogs(CommonDialogCapture::Choose(path));
    view->OnSaveScreenAsBmpFile();
    QImage saved(path, "BMP");
    ASSERT_EQ(saved.size(), QSize(1500, 1200));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Image());
}

// The menu's commands reach the view's handlers: each opens its own dialog.
TEST_F(SaveBmp, FileMenuCommandsOpenTheirDialogs) {
    Ready(kCrossEyed, 64, 48);
    CCommandMap map;
    BindViewCommands(*view, map);
    const struct {
        int id;
        px::CommonDialogKind kind;
    } cases[] = {{ID_FILE_SAVESCREENASBMPFILE, px::CommonDialogKind::SaveFile},
                 {ID_FILE_PRINT, px::CommonDialogKind::Print}};
    // Each case gets its own capture, so the request count is per command.
    for (const auto& c : cases) {
        CommonDialogCapture dialogs;
        const CCommandMap::CommandHandler* handler = map.FindCommand(c.id);
        ASSERT_NE(handler, nullptr) << c.id;
        (*handler)(c.id);
        ASSERT_EQ(dialogs.requests.size(), 1u) << c.id;
        EXPECT_EQ(dialogs.requests[0].kind, c.kind) << c.id;
    }
    // Direct print and preview are only checked to be bound, not run.
    EXPECT_NE(map.FindCommand(ID_FILE_PRINT_DIRECT), nullptr);
    EXPECT_NE(map.FindCommand(ID_FILE_PRINT_PREVIEW), nullptr);
}

}  // namespace
