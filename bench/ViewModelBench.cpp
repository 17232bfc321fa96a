/*
 * Times the view's model work (building limit and closest-neighbour lines, refusing a rebuild with
 * too many lines, projecting stars and computing origin distances) on generated catalogues.
 * SceneOf builds one Scene per star count and clustering choice and keeps it for the whole
 * process, so every benchmark shares it and only the timed calls are measured. Because these
 * scenes are shared, a benchmark that changes a view's settings puts them back before it returns.
 * Each scene sets its star density from the line limit, so the number of lines per star stays
 * about the same at any count.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/Report.h"
#include "view/ParallaxisView.h"

namespace {

constexpr double kLineLimit = 2.0;
constexpr double kMeanWithinLimit = 5.0;

// Stars spread uniformly through a cube sized so that about five lie within the line limit
// of each star, whatever the count.
// With `clusters`, the same density holds inside 64 small balls far apart, so the stars share
// few cells of an even grid.
struct Scene {
    Scene(int count, bool clusters) {
        // Sets the cube's side so that `count` stars leave about five in each limit ball; for
        // example, the ball's volume is 4/3·π·8 ≈ 33.5, so 4096 stars give a side of
        // cbrt(4096·33.5/5) ≈ 30.2.
        const double ballVolume = 4.0 / 3.0 * M_PI * kLineLimit * kLineLimit * kLineLimit;
        const double side = std::cbrt(count * ballVolume / kMeanWithinLimit);
        // The seed is the count, and the cluster centres are drawn even when unused, so the even
        // and clustered scenes of one count draw the same offsets.
        std::mt19937 rng(count);
        std::uniform_real_distribution<double> coord(-side / 2, side / 2);
        std::uniform_real_distribution<double> far(-1e4, 1e4);
        std::vector<Vector3> centres(64);
        for (Vector3& c : centres) {
            c = {far(rng), far(rng), far(rng)};
        }
        // A scale of 1/4 puts count/64 stars into a cube with 1/64 of the volume, so the density
        // stays the same; the centres lie up to 1e4 apart.
        const double clusterScale = 1.0 / std::cbrt(64.0);
        for (int i = 0; i < count; ++i) {
            CStarRecord star;
            const std::string name = std::to_string(i);
            // Pads names with zeros to 8 digits (42 becomes "00000042"), so names compare in the
            // same order as their numbers.
            star.m_strName = QByteArray(std::string(8 - name.size(), '0').c_str()) + name.c_str();
            star.m_position[0] = {coord(rng), coord(rng), coord(rng)};
            if (clusters) {
                const Vector3& c = centres[i % 64];
                const Vector3& p = star.m_position[0];
                star.m_position[0] = {c.x + p.x * clusterScale, c.y + p.y * clusterScale,
                                      c.z + p.z * clusterScale};
            }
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

// Builds the scene on its first request and keeps it until the process ends, so scene construction
// is never timed.
Scene& SceneOf(int count, bool clusters = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[{count, clusters}];
    if (!scene) {
        scene = std::make_unique<Scene>(count, clusters);
    }
    return *scene;
}

void BM_BuildLimitLines(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0)), state.range(1)).view;
    for (auto _ : state) {
        // Clears the lines before each build, so every iteration builds from empty.
        view.ClearStarLines();
        view.BuildLimitLines();
    }
    state.counters["lines"] = static_cast<double>(view.m_lineSet.size());
}

void BM_BuildClosestNeighborLines(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0)), state.range(1)).view;
    for (auto _ : state) {
        view.ClearStarLines();
        view.BuildClosestNeighborLines();
    }
    state.counters["lines"] = static_cast<double>(view.m_lineSet.size());
}

// A limit taking every pair (about 5.4e8 at 32 767 stars, far more lines than can be held):
// the rebuild is refused, with its message, and the lines stay as they were.
void BM_RefuseLinesTooManyToHold(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0)), state.range(1)).view;
    int messages = 0;
    // The hook counts messages and answers Ok, so no dialog waits; the previous hook is restored
    // after the loop.
    px::ReportHook previous = px::SetReportHook([&messages](const px::ReportedMessage&) {
        ++messages;
        return QMessageBox::Ok;
    });
    view.m_showLineLimit = 1;
    view.m_showLineClosest = 1;
    view.m_lineLimit = 10000.0;
    // A single marker line, whose survival after the loop shows that the refused rebuilds left the
    // lines alone.
    view.m_lineSet.assign(1, CStarLine(0, 1, 1.0));
    bool refused = true;
    for (auto _ : state) {
        // `refused` stays true only if every iteration's rebuild returned false.
        refused = !view.TryRebuildStarLines() && refused;
    }
    px::SetReportHook(std::move(previous));
    state.counters["refused"] = refused && view.m_lineSet.size() == 1 ? 1 : 0;
    state.counters["messages_per_run"] = double(messages) / double(state.iterations());
    // Puts back the limit and switches and clears the lines, because the same view serves the
    // other benchmarks.
    view.m_lineLimit = kLineLimit;
    view.m_showLineLimit = 0;
    view.m_showLineClosest = 0;
    view.ClearStarLines();
}

void BM_RecomputeProjection(benchmark::State& state) {
    CParallaxisView& view = SceneOf(static_cast<int>(state.range(0))).view;
    for (auto _ : state) {
        view.RecomputeProjection();
        // Marks the projected data as used, so the projection cannot be optimised away.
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

// Second argument 1: the clustered scene, searched with the k-d tree.
BENCHMARK(BM_RefuseLinesTooManyToHold)
    ->Args({32767, 0})
    ->Args({32767, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

// Each pair of arguments gives a star count and then 0 for the even scene or 1 for the clustered
// one.
BENCHMARK(BM_BuildLimitLines)
    ->Args({4096, 0})
    ->Args({32768, 0})
    ->Args({4096, 1})
    ->Args({32768, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildClosestNeighborLines)
    ->Args({4096, 0})
    ->Args({32768, 0})
    ->Args({4096, 1})
    ->Args({32768, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeProjection)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeOriginDistances)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);
