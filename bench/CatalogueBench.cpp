/*
 * Times how long the catalogue document takes to read generated star lists: with and without the
 * progress dialog, against a plain reader in the same process, and at a million lines together
 * with the view work that follows. StarListOf writes each list once per size and hands the same
 * path to every benchmark that asks for that size. The load benchmarks swap the load-progress
 * factory before reading and put the previous one back afterwards. The manually timed benchmarks
 * measure their parts with a steady clock and report them as counters.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "catalogue/LoadProgress.h"
#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "shell/ProgressDialog.h"
#include "view/ParallaxisView.h"

#include <sys/resource.h>

namespace {

// A star list in catalogue order with names as catalogues give them ("HIP 1234", sharing
// their first bytes), random classes and positions, written once per size.
QString StarListOf(int lines) {
    // Static, so each size is written once per process; the directory and its files last until the
    // program ends.
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    if (auto found = paths.find(lines); found != paths.end()) {
        return found->second;
    }
    const QString path = dir.filePath(QStringLiteral("stars%1.str").arg(lines));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The path is not recorded here, so a later call for this size tries to write the file
        // again.
        return path;
    }
    // Seeding with the size makes each size's list the same on every run.
    std::mt19937 random(lines);
    std::vector<int> numbers(lines);
    std::iota(numbers.begin(), numbers.end(), 1);
    // The numbers 1..lines are shuffled, so names are unique but arrive unsorted.
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::uniform_int_distribution<int> classIndex(0, 7);
    std::uniform_real_distribution<double> coordinate(-999.0, 999.0);
    for (int i = 0; i < lines; ++i) {
        // Eleven blank columns, then the name padded to 30, so it fills columns 11 to 40, which is
        // where PlainLoad reads it.
        QByteArray line(11, ' ');
        line += QByteArray("HIP ").append(QByteArray::number(numbers[i])).leftJustified(30);
        line += QByteArray(16, ' ');
        // 11 + 30 + 16 puts the class letter at column 57.
        line += "OBAFGKMX"[classIndex(random)];
        // 58 + 19 = 77: the six 9-wide coordinate fields start where PlainLoad reads them (77, 86,
        // ... 122); values within ±999 with "%9.3f" never exceed 9 characters.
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

// Every progress step does nothing, so the load is timed without any window work.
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
    // The same document reloads the same file on each iteration.
    for (auto _ : state) {
        doc.LoadStarList(path);
        benchmark::DoNotOptimize(doc.GetStarCount());
    }
    // Only the last load's count is checked.
    if (doc.GetStarCount() != lines) {
        state.SkipWithError("not every line was loaded");
    }
    // An iteration-invariant rate of lines, inverted, reads as seconds per star: 4096 lines in 2
    // ms per iteration give about 0.49 µs per star.
    state.counters["per_star"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(lines);
}

// With the progress dialog, as the program loads.
void BM_LoadStarList(benchmark::State& state) {
    // Restoring the previous factory keeps this choice from reaching later benchmarks.
    const LoadProgressFactory previous = SetLoadProgressFactory(&MakeProgressDialog);
    Load(state);
    SetLoadProgressFactory(previous);
}

// Without the dialog, to show what it costs.
void BM_LoadStarListNoDialog(benchmark::State& state) {
    const LoadProgressFactory previous = SetLoadProgressFactory(&MakeNoProgress);
    Load(state);
    SetLoadProgressFactory(previous);
}

// The plain reader the load is measured against: one read of the file, std::from_chars for
// the numbers, std::sort by name.
struct PlainStar {
    std::string name;
    double position[6];
    short starClass;
};

// Leading spaces are skipped; a blank or unparsable field leaves 0.0.
double PlainNumber(std::string_view field) {
    size_t at = field.find_first_not_of(' ');
    double value = 0.0;
    if (at != std::string_view::npos) {
        std::from_chars(field.data() + at, field.data() + field.size(), value);
    }
    return value;
}

std::vector<PlainStar> PlainLoad(const QString& path) {
    // Opened at the end, so tellg gives the file size and the whole file is read into one string.
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    std::vector<PlainStar> stars;
    size_t begin = 0;
    // Splits on '\n'; since each generated line ends in "\r\n", begin reaches the size after the
    // last line and no empty star is added.
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        PlainStar star;
        // substr clamps at the line's end; a line of 11 characters or fewer gives an empty name.
        star.name = std::string(line.size() > 11 ? line.substr(11, 30) : std::string_view());
        for (int i = 0; i < 6; ++i) {
            const size_t at = 77 + 9 * i;
            // A field starting past the line's end reads as 0.0.
            star.position[i] = at < line.size() ? PlainNumber(line.substr(at, 9)) : 0.0;
        }
        const char letter = line.size() > 57 ? line[57] : ' ';
        const char* found =
            std::strchr("OBAFGKM", std::toupper(static_cast<unsigned char>(letter)));
        // The index in "OBAFGKM" gives the class: 'K' gives 5, while 'X' or any other letter gives
        // 7. The letter test is needed because strchr also matches a '\0' at the string's
        // terminator.
        star.starClass = found && letter ? short(found - "OBAFGKM") : 7;
        stars.push_back(std::move(star));
        begin = end + 1;
    }
    // Sorted by name in byte order.
    std::sort(stars.begin(), stars.end(),
              [](const PlainStar& a, const PlainStar& b) { return a.name < b.name; });
    return stars;
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes a copy, so the caller's order is kept; needs a non-empty vector. With 25 times it returns
// the 13th smallest; for an even count it returns the upper of the two middle values.
double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The load against the plain reader, alternating in one process so that both see the same
// machine; the ratio is of the medians. Arg 1 shows the load window as the program does.
void BM_LoadAgainstPlainReader(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool window = state.range(1) != 0;
    const QString path = StarListOf(lines);
    // Arg 1 chooses between the dialog and no progress; the same factory serves both the warm-up
    // and the timed rounds.
    const LoadProgressFactory previous =
        SetLoadProgressFactory(window ? &MakeProgressDialog : &MakeNoProgress);
    std::vector<double> project;
    std::vector<double> plain;
    {
        // One untimed round of each first: the first use of this much memory costs both.
        CParallaxisDoc doc;
        doc.LoadStarList(path);
        benchmark::DoNotOptimize(PlainLoad(path));
    }
    for (auto _ : state) {
        // A fresh document each round, so every timed load starts from an empty one.
        CParallaxisDoc doc;
        project.push_back(Milliseconds([&] { doc.LoadStarList(path); }));
        std::vector<PlainStar> stars;
        plain.push_back(Milliseconds([&] { stars = PlainLoad(path); }));
        if (doc.GetStarCount() != lines || stars.size() != size_t(lines)) {
            state.SkipWithError("not every line was loaded");
        }
        // Manual time is both reads together, in seconds; only the two timed calls count.
        state.SetIterationTime((project.back() + plain.back()) / 1000.0);
    }
    SetLoadProgressFactory(previous);
    state.counters["project_ms"] = Median(project);
    state.counters["plain_ms"] = Median(plain);
    // Ratio of medians: 120 ms against 40 ms gives 3.
    state.counters["ratio"] = Median(project) / Median(plain);
}

double PeakResidentMegabytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kilobytes, so dividing by 1024 gives MB.
    return usage.ru_maxrss / 1024.0;
}

// A million-line list loaded, the view told (with limit lines on, which it then builds), the
// window about the middle of the map drawn flat, and its limit lines built again. Peak memory is
// the process's high-water mark: run alone (--benchmark_filter=MillionLines) for a true figure.
void BM_MillionLines(benchmark::State& state) {
    const int lines = 1000000;
    const QString path = StarListOf(lines);
    QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis")).clear();
    // The peak is a high-water mark that never falls, so the growth counts only what rises above
    // any earlier peak in the process.
    const double peakBefore = PeakResidentMegabytes();
    double load = 0, update = 0, render = 0, rebuild = 0;
    for (auto _ : state) {
        CParallaxisDoc doc;
        CParallaxisView view;
        view.SetDocument(&doc);
        view.m_pDoc = &doc;
        view.m_viewMode = kFlat;
        view.m_scaleIndex = 1;
        view.m_showLineLimit = 1;
        view.m_lineLimit = 8.0;
        load = Milliseconds([&] { doc.LoadStarList(path); });
        // What the load asks of the view, timed apart from the reading.
        update = Milliseconds([&] {
            view.ComputeAxisEnds();
            view.ComputeOriginDistances();
            view.RebuildStarLines();
            view.RecomputeProjection();
        });
        // The off-screen surface is created and marked ready by hand, as the view is never shown
        // here.
        view.m_memDC = std::make_unique<CDrawingSurface>();
        view.m_memDCReady = 1;
        view.resize(bench::kWindowWidth, bench::kWindowHeight);
        view.viewport()->resize(bench::kWindowWidth, bench::kWindowHeight);
        // A window's worth of the map about its middle, drawn and shown.
        QImage window(bench::kWindowWidth, bench::kWindowHeight,
                      QImage::Format_ARGB32_Premultiplied);
        const std::int64_t renderedBefore = view.m_renderedPixels;
        render = Milliseconds([&] {
            view.ResizeOffscreenBitmap();
            QPainter painter(&window);
            // Moves the image's centre onto the window's centre: an image centred at (2000, 1500)
            // gives a shift of (-1280, -1095) for a 1440 x 810 window.
            painter.translate(
                -(view.m_imageRect.center() - QPoint(window.width() / 2, window.height() / 2)));
            view.OnDraw(&painter);
        });
        state.counters["render_pixels"] =
            static_cast<double>(view.m_renderedPixels - renderedBefore);
        rebuild = Milliseconds([&] { view.RebuildStarLines(); });
        // The sum of the four parts, in seconds.
        state.SetIterationTime((load + update + render + rebuild) / 1000.0);
        state.counters["stars"] = doc.GetStarCount();
        state.counters["lines"] = static_cast<double>(view.m_lineSet.size());
        state.counters["image_w"] = view.m_imageRect.width();
        state.counters["image_h"] = view.m_imageRect.height();
    }
    // These hold the last iteration's figures; with Iterations(1) that is the only one.
    state.counters["load_ms"] = load;
    state.counters["view_update_ms"] = update;
    state.counters["render_flat_ms"] = render;
    state.counters["rebuild_lines_ms"] = rebuild;
    state.counters["peak_MB"] = PeakResidentMegabytes();
    state.counters["peak_growth_MB"] = PeakResidentMegabytes() - peakBefore;
}

void Sizes(benchmark::internal::Benchmark* b) {
    // Five list sizes, from 300 to a million lines.
    b->Arg(300)->Arg(4096)->Arg(32768)->Arg(131072)->Arg(1000000);
    b->Unit(benchmark::kMillisecond)->Apply(bench::MinMax);
}

}  // namespace

BENCHMARK(BM_LoadStarList)->Apply(Sizes);
// A single manually timed iteration, since each one loads a million lines.
BENCHMARK(BM_MillionLines)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::MinMax);
// Four runs, 32767 and 81440 lines each with and without the window; 25 iterations give 25 samples
// for each median.
BENCHMARK(BM_LoadAgainstPlainReader)
    ->ArgsProduct({{32767, 81440}, {0, 1}})
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStarListNoDialog)->Apply(Sizes);
