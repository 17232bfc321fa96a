#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <span>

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

// A profile setting, and the command that leaves it in the profile from the default.
struct SavedSetting {
    const char* key;
    int value;
    int command;
};

// Galactic first: choosing a coordinate type turns the distance filter off.
constexpr SavedSetting kSavedSettings[] = {
    {"Settings/CoordType", 1, ID_VIEW_GALACTICCOORDS},
    {"Settings/ShowLineLimit", 1, ID_VIEW_LINESWITHINSETLIMIT},
    {"Settings/ShowLineClosest", 1, ID_VIEW_LINESTOCLOSESTNEIGHBOR},
    {"Settings/DistanceFilter", 1, ID_VIEW_EXCLUDESTARSTOODISTANT},
    {"Settings/ShowClassM", 0, ID_VIEW_CLASSM},
};

// The program started on a small list, in the view mode given (or the profile's), with the
// settings given saved in the profile.
struct StartedProgram {
    explicit StartedProgram(int mode = -1, std::span<const SavedSetting> saved = {}) {
        QSettings profile(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
        if (mode >= 0) {
            profile.setValue(QStringLiteral("Settings/ViewMode"), mode);
        }
        for (const SavedSetting& setting : saved) {
            profile.setValue(QLatin1String(setting.key), setting.value);
        }
        profile.sync();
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

namespace {

// One step of the azimuth spin up and one back, each taken at an idle pass.
void StepAzimuthUpAndBack(CMainFrame& frame) {
    const int at = frame.GetSpinPos(IDC_AZIMUTH_SPIN);
    frame.SetSpinPos(IDC_AZIMUTH_SPIN, at + 1);
    frame.RunIdleUpdate();
    frame.SetSpinPos(IDC_AZIMUTH_SPIN, at);
    frame.RunIdleUpdate();
}

struct StartPictures {
    QImage first;
    QImage settled;  // after the start's own events and the commands
    QImage stepped;  // then after an azimuth step up and back
};

StartPictures PicturesOfAStart(int mode, std::span<const SavedSetting> saved,
                               std::span<const SavedSetting> commands) {
    StartedProgram program(mode, saved);
    EXPECT_TRUE(program.started);
    if (!program.frame) {
        return {};
    }
    CParallaxisView& view = *program.frame->GetView();
    StartPictures pictures;
    pictures.first = Whole(view);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    for (const SavedSetting& setting : commands) {
        EXPECT_TRUE(program.frame->GetRouter().Execute(setting.command)) << setting.key;
    }
    pictures.settled = Whole(view);
    StepAzimuthUpAndBack(*program.frame);
    pictures.stepped = Whole(view);
    return pictures;
}

}  // namespace

// The first picture is seen from the viewpoint, with the saved settings: it is what a default
// start shows after the commands that saved them, and an azimuth step up and back, which
// places the eyes from the viewpoint again, changes no pixel.
TEST(StartupRender, AStartWithSavedSettingsShowsTheViewpointsPicture) {
    for (int mode : {kCrossEyed, kAnaglyph}) {
        SCOPED_TRACE(mode);
        const StartPictures saved = PicturesOfAStart(mode, kSavedSettings, {});
        const StartPictures commanded = PicturesOfAStart(mode, {}, kSavedSettings);
        ASSERT_FALSE(saved.first.isNull());
        ASSERT_GT(DifferentPixels(saved.first, commanded.first), 0);  // the settings show
        EXPECT_EQ(DifferentPixels(saved.first, saved.settled), 0);
        EXPECT_EQ(DifferentPixels(saved.first, commanded.settled), 0);
        EXPECT_EQ(DifferentPixels(saved.first, saved.stepped), 0);
        EXPECT_EQ(DifferentPixels(commanded.settled, commanded.stepped), 0);
    }
}

// Each file opened into the view has an initial update of its own: the same stars seen from the
// same viewpoint give the same picture.
TEST(StartupRender, AnotherListOpenedKeepsTheViewpointsPicture) {
    StartedProgram program(kCrossEyed);
    ASSERT_TRUE(program.started);
    CParallaxisView& view = *program.frame->GetView();
    const QImage first = Whole(view);
    ASSERT_TRUE(program.app.OpenDocumentFile(program.files.Make(QStringLiteral("b.str"))));
    EXPECT_EQ(DifferentPixels(first, Whole(view)), 0);
}
