#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <map>
#include <memory>
#include <random>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/DrawingSurface.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/ViewCommands.h"
#include "view/ViewpointControls.h"

namespace {

class Spins : public IViewpointControls {
public:
    int GetSpinPos(int spinId) const override { return m_pos.at(spinId); }
    void SetSpinPos(int spinId, int pos) override { m_pos[spinId] = pos; }
    std::map<int, int> m_pos = {
        {IDC_AZIMUTH_SPIN, 270}, {IDC_POLARANGLE_SPIN, 0}, {IDC_DISTANCE_SPIN, 6},
        {IDC_SCALE_SPIN, 100},   {IDC_VIEWANGLE_SPIN, 45}, {IDC_EYESEPARATION_SPIN, 5},
    };
};

// The largest catalogue (32 767 stars, names on) in a 1024 x 768 window, driven through the
// view's command map as the frame drives it.
struct CommandScene {
    CParallaxisDoc doc;
    std::unique_ptr<CParallaxisView> view;
    Spins spins;
    CCommandMap map;
    CCommandRouter router;
    QImage window{1024, 768, QImage::Format_RGB32};

    explicit CommandScene(short mode) {
        QSettings("Larkspire", "Parallaxis").clear();
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> coord(-5.0, 5.0);
        std::uniform_int_distribution<int> starClass(0, 7);
        char name[16];
        for (int i = 0; i < 32767; ++i) {
            CStarRecord star;
            std::snprintf(name, sizeof name, "N%05d", i);
            star.m_strName = name;
            star.m_position[0] = star.m_position[1] =
                Vector3{coord(random), coord(random) * 0.76, coord(random) * 0.6};
            star.m_class = static_cast<short>(starClass(random));
            doc.InsertStarSorted(star);
        }
        doc.m_planeExtent[0] = doc.m_planeExtent[1] = QSize(10, 7);
        view = std::make_unique<CParallaxisView>();
        view->setFrameStyle(QFrame::NoFrame);
        view->resize(1024, 768);
        view->SetDocument(&doc);
        view->m_viewMode = mode;
        view->m_scaleIndex = mode == kFlat ? 1 : 0;
        view->m_showNames = 1;
        view->ComputeAxisEnds();
        view->ComputeOriginDistances();
        view->RecomputeProjection();
        view->m_memDC = std::make_unique<CDrawingSurface>();
        view->m_memDCReady = 1;
        view->ResizeOffscreenBitmap();
        view->m_pFrame = &spins;
        BindViewCommands(*view, map);
        router.SetTarget(CCommandRouter::kView, &map);
    }

    void Paint() {
        QPainter painter(&window);
        view->OnDraw(&painter);
    }
};

// One held-arrow step of the azimuth spin: the poll finds the new position, re-projects,
// renders, and the window is painted from the image.
void BM_AzimuthStep(benchmark::State& state) {
    CommandScene scene(kAnaglyph);
    int pos = 270;
    for (auto _ : state) {
        pos = (pos + 1) % 360;
        scene.spins.m_pos[IDC_AZIMUTH_SPIN] = pos;
        CCmdUI label(IDC_AZIMUTH_LABEL, CmdUIKind::ToolbarControl);
        scene.router.DoUpdate(label, false);
        scene.Paint();
        benchmark::DoNotOptimize(scene.window.constBits());
    }
    state.counters["width"] = scene.view->m_imageRect.width();
    state.counters["height"] = scene.view->m_imageRect.height();
}
BENCHMARK(BM_AzimuthStep)->Unit(benchmark::kMillisecond);

// A display-mode change from flat to anaglyph and back, each with its repaint.
void BM_ModeChangeFlatAnaglyphFlat(benchmark::State& state) {
    CommandScene scene(kFlat);
    for (auto _ : state) {
        scene.router.Execute(ID_MODEBAR_ANAGLYPH);
        scene.Paint();
        scene.router.Execute(ID_MODEBAR_FLAT);
        scene.Paint();
        benchmark::DoNotOptimize(scene.window.constBits());
    }
}
BENCHMARK(BM_ModeChangeFlatAnaglyphFlat)->Unit(benchmark::kMillisecond);

}  // namespace
