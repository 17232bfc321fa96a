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
