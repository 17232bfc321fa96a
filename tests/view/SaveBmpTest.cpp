#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/RenderFixture.h"

namespace {

class SaveBmp : public RenderFixture {};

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

}  // namespace
