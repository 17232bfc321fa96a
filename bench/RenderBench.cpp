#include <benchmark/benchmark.h>

#include <QPainter>
#include <QSettings>
#include <cmath>
#include <memory>
#include <random>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "view/ParallaxisView.h"

namespace {

// A catalogue of n stars spread over the map that a 1024 x 768 image shows at scale 100, with
// limit lines of about two per star whatever n is.
struct RenderScene {
    CParallaxisDoc doc;
    std::unique_ptr<CParallaxisView> view;

    RenderScene(int n, short mode, bool names) {
        QSettings("Larkspire", "Parallaxis").clear();
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> x(-5.0, 5.0), y(-3.8, 3.8), z(-3.0, 3.0);
        std::uniform_int_distribution<int> starClass(0, 7);
        char name[16];
        for (int i = 0; i < n; ++i) {
            CStarRecord star;
            std::snprintf(name, sizeof name, "S%05d", i);  // sorted already: appended at the end
            star.m_strName = name;
            star.m_position[0] = star.m_position[1] = Vector3{x(random), y(random), z(random)};
            star.m_class = static_cast<short>(starClass(random));
            doc.InsertStarSorted(star);
        }
        for (int t = 0; t < 2; ++t) {
            doc.m_planeCorner[0][0][t] = {-5, 3.8, 0};
            doc.m_planeCorner[0][1][t] = {5, 3.8, 0};
            doc.m_planeCorner[0][2][t] = {5, -3.8, 0};
            doc.m_planeCorner[0][3][t] = {-5, -3.8, 0};
            doc.m_planeCorner[1][0][t] = {-5, 0, 3};
            doc.m_planeCorner[1][2][t] = {5, 0, -3};
            doc.m_planeExtent[t] = QSize(10, 7);
        }
        view = std::make_unique<CParallaxisView>();
        view->SetDocument(&doc);
        view->m_pDoc = &doc;
        view->m_viewMode = mode;
        view->m_scaleIndex = mode == kFlat ? 1 : 0;
        view->m_showNames = names ? 1 : 0;
        for (QImage& picture : view->m_classBitmaps) {
            if (picture.isNull()) {  // stand-ins when the pictures are not built in
                picture = QImage(15, 15, QImage::Format_RGB32);
                picture.fill(Qt::black);
                for (int i = 0; i < 15; ++i) {
                    picture.setPixel(i, 7, 0xFFFFFF80);
                    picture.setPixel(7, i, 0xFFFFFF80);
                }
            }
        }
        view->m_showLineLimit = 1;
        view->m_lineLimit = 0.38 * std::cbrt(4096.0 / n);
        view->ComputeAxisEnds();
        view->ComputeOriginDistances();
        view->RebuildStarLines();
        view->RecomputeProjection();
        view->m_memDC = std::make_unique<CDrawingSurface>();
        view->m_memDCReady = 1;
        view->CreateOffscreenBitmap(1024, 768);
    }
};

// Arguments: star count, display mode, names shown.
void BM_RenderImage(benchmark::State& state) {
    RenderScene scene(static_cast<int>(state.range(0)), static_cast<short>(state.range(1)),
                      state.range(2) != 0);
    QImage whole;
    for (auto _ : state) {
        scene.view->RenderImage();
        scene.view->RenderImagePart(scene.view->m_imageRect, whole);
        benchmark::DoNotOptimize(whole.constBits());
    }
    state.counters["lines"] = static_cast<double>(scene.view->m_lineSet.size());
}
BENCHMARK(BM_RenderImage)
    ->ArgsProduct({{4096, 32768}, {kFlat, kAnaglyph}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_PaintImage(benchmark::State& state) {
    RenderScene scene(4096, kFlat, true);
    scene.view->viewport()->resize(1024, 768);
    QImage window(1024, 768, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&window);
        scene.view->OnDraw(&painter);
    }
}
BENCHMARK(BM_PaintImage)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A flat map of `extent` x `extent` units at scale 100 with n named stars spread evenly over
// its middle `spread` x `spread` units, shown through a window of 1920 x 1080.
struct FlatMapScene {
    CParallaxisDoc doc;
    std::unique_ptr<CParallaxisView> view;
    QImage window{1920, 1080, QImage::Format_ARGB32_Premultiplied};

    FlatMapScene(int n, double extent, double spread) {
        QSettings("Larkspire", "Parallaxis").clear();
        std::mt19937 random(777);
        std::uniform_real_distribution<double> at(-spread / 2, spread / 2);
        char name[16];
        for (int i = 0; i < n; ++i) {
            CStarRecord star;
            std::snprintf(name, sizeof name, "HIP %06d", i);
            star.m_strName = name;
            star.m_position[0] = star.m_position[1] = Vector3{at(random), at(random), 0.0};
            star.m_class = static_cast<short>(i % 8);
            doc.InsertStarSorted(star);
        }
        const double h = extent / 2;
        for (int t = 0; t < 2; ++t) {
            doc.m_planeCorner[0][0][t] = {-h, h, 0};
            doc.m_planeCorner[0][1][t] = {h, h, 0};
            doc.m_planeCorner[0][2][t] = {h, -h, 0};
            doc.m_planeCorner[0][3][t] = {-h, -h, 0};
            doc.m_planeExtent[t] = QSize(static_cast<int>(extent), static_cast<int>(extent));
        }
        view = std::make_unique<CParallaxisView>();
        view->SetDocument(&doc);
        view->m_pDoc = &doc;
        view->m_viewMode = kFlat;
        view->m_scaleIndex = 1;
        view->m_scale[1] = 100.0;
        view->m_showNames = 1;
        view->resize(1920, 1080);
        view->viewport()->resize(1920, 1080);
        view->ComputeAxisEnds();
        view->ComputeOriginDistances();
        view->m_memDC = std::make_unique<CDrawingSurface>();
        view->m_memDCReady = 1;
        view->ResizeOffscreenBitmap();
    }

    // The window with its top-left corner at image pixel `at`.
    void Paint(QPoint at) {
        QPainter painter(&window);
        painter.translate(-at.x(), -at.y());
        view->OnDraw(&painter);
    }
    // The window about the middle of the map, on a tile boundary, so that windows over maps
    // of any size cover as many tiles.
    QPoint Middle() const {
        const QPoint at =
            view->m_imageRect.center() - QPoint(window.width() / 2, window.height() / 2);
        const int side = CImageTiles::kTileSide;
        return QPoint(at.x() / side * side, at.y() / side * side);
    }
};

// A scroll of one window onto a part of the map never shown: each paint renders the whole
// window anew, then shows it. Argument 1: each window is one never shown before, so its
// labels are shaped as well (the map holds 45 such windows); 0: the same two windows in turn,
// made stale before each paint, their labels shaped once.
void BM_PaintAfterScrollOfOneWindow(benchmark::State& state) {
    FlatMapScene scene(32767, 100.0, 100.0);
    const bool newWindows = state.range(0) != 0;
    const QPoint middle = scene.Middle();
    scene.Paint(middle);
    scene.Paint(middle + QPoint(1920, 0));
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.view->RenderImage();  // nothing rendered is kept: every part is new
        const QPoint at = newWindows ? QPoint(step % 5 * 1920, step / 5 * 1080)
                                     : middle + QPoint(step % 2 * 1920, 0);
        ++step;
        state.ResumeTiming();
        scene.Paint(at);
    }
    state.counters["image_side"] = scene.view->m_imageRect.width();
    state.counters["pixels_rendered"] = benchmark::Counter(
        static_cast<double>(scene.view->m_renderedPixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintAfterScrollOfOneWindow)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAfterScrollOfOneWindow)->Arg(0)->Unit(benchmark::kMillisecond);

// Painting a window that is all in the cache: a scroll back to where one was.
void BM_PaintFromKeptParts(benchmark::State& state) {
    FlatMapScene scene(32767, 100.0, 100.0);
    scene.Paint(scene.Middle());
    for (auto _ : state) {
        scene.Paint(scene.Middle());
    }
}
BENCHMARK(BM_PaintFromKeptParts)->Unit(benchmark::kMillisecond);

// The same stars and the same window over maps whose sides are 1 and 4 times 25 units: the
// window's cost stays, while a render of the whole image (what was made before) grows with it.
void BM_WindowOverMap(benchmark::State& state) {
    FlatMapScene scene(32767, 25.0 * state.range(0), 25.0);
    scene.Paint(scene.Middle());  // the labels, shaped once, are kept from paint to paint
    for (auto _ : state) {
        scene.view->RenderImage();
        scene.Paint(scene.Middle());
    }
    state.counters["image_side"] = scene.view->m_imageRect.width();
}
BENCHMARK(BM_WindowOverMap)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_WholeImageOfMap(benchmark::State& state) {
    FlatMapScene scene(32767, 25.0 * state.range(0), 25.0);
    QImage whole;
    for (auto _ : state) {
        scene.view->RenderImagePart(scene.view->m_imageRect, whole);
        benchmark::DoNotOptimize(whole.constBits());
    }
    state.counters["image_side"] = scene.view->m_imageRect.width();
}
BENCHMARK(BM_WholeImageOfMap)->Arg(1)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
