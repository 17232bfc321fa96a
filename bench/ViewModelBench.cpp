#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "catalogue/ParallaxisDoc.h"
#include "view/ParallaxisView.h"

namespace {

constexpr double kLineLimit = 2.0;
constexpr double kMeanWithinLimit = 5.0;

// Stars spread uniformly through a cube sized so that about five lie within the line limit
// of each star, whatever the count.
struct Scene {
    explicit Scene(int count) {
        const double ballVolume = 4.0 / 3.0 * M_PI * kLineLimit * kLineLimit * kLineLimit;
        const double side = std::cbrt(count * ballVolume / kMeanWithinLimit);
        std::mt19937 rng(count);
        std::uniform_real_distribution<double> coord(-side / 2, side / 2);
        for (int i = 0; i < count; ++i) {
            CStarRecord star;
            const std::string name = std::to_string(i);
            star.m_strName = QByteArray(std::string(8 - name.size(), '0').c_str()) + name.c_str();
            star.m_position[0] = {coord(rng), coord(rng), coord(rng)};
            star.m_position[1] = star.m_position[0];
            star.m_class = static_cast<short>(i % 8);
            doc.InsertStarSorted(star);
        }
        view.SetDocument(&doc);
        view.m_pDoc = &doc;
        view.m_lineLimit = kLineLimit;
        view.ComputeEyePositions();
        view.ComputeAxisEnds();
        view.ComputeOriginDistances();
    }
    CParallaxisDoc doc;
    CParallaxisView view;
};

Scene& SceneOf(int count) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[count];
    if (!scene) {
        scene = std::make_unique<Scene>(count);
    }
    return *scene;
}

void BM_BuildLimitLines(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0))).view;
    for (auto _ : state) {
        view.ClearStarLines();
        view.BuildLimitLines();
    }
    state.counters["lines"] = static_cast<double>(view.m_lineSet.size());
}

void BM_BuildClosestNeighborLines(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0))).view;
    for (auto _ : state) {
        view.ClearStarLines();
        view.BuildClosestNeighborLines();
    }
    state.counters["lines"] = static_cast<double>(view.m_lineSet.size());
}

void BM_RecomputeProjection(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0))).view;
    for (auto _ : state) {
        view.RecomputeProjection();
        benchmark::DoNotOptimize(view.m_projectedStars[1].data());
    }
}

void BM_ComputeOriginDistances(benchmark::State& state) {
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.view.ComputeOriginDistances();
        benchmark::DoNotOptimize(scene.doc.GetStarDistance(0));
    }
}

}  // namespace

BENCHMARK(BM_BuildLimitLines)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildClosestNeighborLines)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeProjection)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeOriginDistances)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);
