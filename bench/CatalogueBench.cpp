#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "catalogue/LoadProgress.h"
#include "catalogue/ParallaxisDoc.h"

namespace {

// A star list of random names, classes and positions, written once per size.
QString StarListOf(int lines) {
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    if (auto found = paths.find(lines); found != paths.end()) {
        return found->second;
    }
    const QString path = dir.filePath(QStringLiteral("stars%1.str").arg(lines));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return path;
    }
    std::mt19937 random(lines);
    std::uniform_int_distribution<int> letter('A', 'z');
    std::uniform_int_distribution<int> classIndex(0, 7);
    std::uniform_real_distribution<double> coordinate(-999.0, 999.0);
    for (int i = 0; i < lines; ++i) {
        QByteArray line(11, ' ');
        for (int c = 0; c < 30; ++c) {
            line += char(letter(random));
        }
        line += QByteArray(16, ' ');
        line += "OBAFGKMX"[classIndex(random)];
        line += QByteArray(19, ' ');
        for (int c = 0; c < 6; ++c) {
            line += QString::asprintf("%9.3f", coordinate(random)).toLatin1();
        }
        line += "\r\n";
        file.write(line);
    }
    paths[lines] = path;
    return path;
}

class NoProgress : public ILoadProgress {
    void SetMax(int) override {}
    void Create() override {}
    void SetPrefix(const QString&) override {}
    void StepProgress() override {}
};

std::unique_ptr<ILoadProgress> MakeNoProgress() {
    return std::make_unique<NoProgress>();
}

void Load(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const QString path = StarListOf(lines);
    CParallaxisDoc doc;
    for (auto _ : state) {
        doc.LoadStarList(path);
        benchmark::DoNotOptimize(doc.GetStarCount());
    }
    if (doc.GetStarCount() != lines) {
        state.SkipWithError("not every line was loaded");
    }
    state.counters["per_star"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(lines);
}

// With the progress dialog, as the program loads.
void BM_LoadStarList(benchmark::State& state) {
    Load(state);
}

// Without the dialog, to show what it costs.
void BM_LoadStarListNoDialog(benchmark::State& state) {
    const LoadProgressFactory previous = SetLoadProgressFactory(&MakeNoProgress);
    Load(state);
    SetLoadProgressFactory(previous);
}

// The machine is shared: the fastest of the repetitions is the steadiest figure.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(300)->Arg(4096)->Arg(32768)->Arg(131072);
    b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
}

}  // namespace

BENCHMARK(BM_LoadStarList)->Apply(Sizes);
BENCHMARK(BM_LoadStarListNoDialog)->Apply(Sizes);
