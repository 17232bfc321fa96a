#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QSettings>

#include "res/ResourceIds.h"
#include "shell/MainFrm.h"
#include "shell/ParallaxisApp.h"
#include "tests/fixtures/IdleWakes.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/shell/ShellFixture.h"
#include "view/ParallaxisView.h"

namespace {

// Pixels of the image tiles that meet the view's window.
qint64 ShownTilePixels(const CParallaxisView& view) {
    const QPoint at(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    const QSize client = view.viewport()->size();
    const QSize image = view.m_imageRect.size();
    // A window larger than the image shows all of it, centred.
    const QRect shown(at - QPoint(std::max(0, (client.width() - image.width()) / 2),
                                  std::max(0, (client.height() - image.height()) / 2)),
                      client);
    const QRect cells = view.m_pImageBitmap->TileCells(shown);
    qint64 pixels = 0;
    for (int r = cells.top(); r <= cells.bottom(); ++r) {
        for (int c = cells.left(); c <= cells.right(); ++c) {
            const QRect tile = view.m_pImageBitmap->CellRect(c, r);
            pixels += qint64(tile.width()) * tile.height();
        }
    }
    return pixels;
}

// The whole picture as the view would show it now.
QImage Whole(CParallaxisView& view) {
    QImage image;
    view.RenderImagePart(view.m_imageRect, image);
    return image;
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

// The program started on a small list, in the view mode given (or the profile's).
struct StartedProgram {
    explicit StartedProgram(int mode = -1) {
        if (mode >= 0) {
            QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"))
                .setValue(QStringLiteral("Settings/ViewMode"), mode);
        }
        started =
            app.InitInstance({QStringLiteral("-Embedding"), files.Make(QStringLiteral("a.str"))});
        frame = app.GetMainFrame();
    }
    ~StartedProgram() {
        QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis")).clear();
    }

    StarFiles files;
    CParallaxisApp app;
    ReportCapture capture;
    bool started = false;
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST(StartupRender, TheFirstWindowIsRenderedOnceAndNoMore) {
    for (int mode : {3, 0, 2}) {
        StartedProgram program(mode);
        ASSERT_TRUE(program.started);
        CMainFrame* frame = program.frame;
        ASSERT_NE(frame, nullptr);
        // Wide enough for the toolbars: a narrower window grows once shown, and a new width
        // is a new picture in the stereo modes.
        frame->resize(frame->minimumSizeHint().expandedTo(QSize(900, 700)));
        frame->show();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        const CParallaxisView& view = *frame->GetView();
        ASSERT_EQ(view.m_viewMode, mode);
        ASSERT_TRUE(view.m_pImageBitmap);
        ASSERT_GT(view.m_renderedPixels, 0);
        EXPECT_EQ(view.m_renderedPixels, ShownTilePixels(view)) << mode;
    }
}

// The view is sized once, before the file is read, with the size it has on the screen: the
// first picture is the settled one, and a command that only redraws moves no star.
TEST(StartupRender, AStereoStartIsSizedOnceSoARedrawChangesNoPixel) {
    StartedProgram program(0);
    ASSERT_TRUE(program.started);
    CMainFrame* frame = program.frame;
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    CParallaxisView& view = *frame->GetView();
    ASSERT_TRUE(frame->isVisible());
    ASSERT_EQ(view.m_viewMode, 0);
    // A size after the initial update would have made a second picture.
    EXPECT_EQ(view.m_renderCount, 1);
    EXPECT_EQ(view.m_sizedClient, view.viewport()->size());
    EXPECT_EQ(view.m_imageRect.size(), view.viewport()->size());

    const QImage first = Whole(view);
    const int showNames = view.m_showNames;
    ASSERT_TRUE(frame->GetRouter().Execute(ID_VIEW_SHOWNAMES));
    ASSERT_TRUE(frame->GetRouter().Execute(ID_VIEW_SHOWNAMES));
    ASSERT_EQ(view.m_showNames, showNames);
    EXPECT_EQ(DifferentPixels(first, Whole(view)), 0);
}

TEST(StartupRender, AnIdleProgramLetsTheEventLoopSleep) {
    StartedProgram program;
    ASSERT_TRUE(program.started);
    ASSERT_NE(program.frame, nullptr);
    program.frame->show();
    WakesWhileIdle(300);  // the start-up's own events and the passes they call for
    // A pass that brought on events of its own would wake the loop again and again.
    EXPECT_LE(WakesWhileIdle(500), 4);
}
