#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"

// What the user waits for in the whole program: an input queued as the window system queues
// it, then the event loop until the map is painted again (the command or the idle pass's
// update handlers, re-projection, render and the paint of the window).

namespace {

using bench::ProgramWindow;

// One program at a time, kept from benchmark to benchmark of the same size.
ProgramWindow& ProgramOf(int stars, short mode) {
    static std::unique_ptr<ProgramWindow> program;
    static int programStars = 0;
    static const bool released = [] {
        bench::AtEndOfRun().push_back([] { program.reset(); });
        return true;
    }();
    (void)released;
    if (!program || programStars != stars) {
        program.reset();
        program = std::make_unique<ProgramWindow>(stars, mode);
        programStars = stars;
    }
    if (program->Ok() && program->View().m_viewMode != mode) {
        const int id = mode == kFlat ? ID_MODEBAR_FLAT : ID_MODEBAR_ANAGLYPH;
        program->Click(program->ModeButton(id));
    }
    return *program;
}

// One press of the azimuth spin's up arrow in anaglyph.
void BM_AzimuthStep(benchmark::State& state) {
    ProgramWindow& program = ProgramOf(static_cast<int>(state.range(0)), kAnaglyph);
    QAbstractButton* up = program.Ok() ? program.AzimuthUp() : nullptr;
    if (!up) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        if (!program.Click(up)) {
            state.SkipWithError("the map was not painted");
            break;
        }
    }
    program.Count(state);
}

// A display-mode change from flat to anaglyph and back.
void BM_ModeChangeFlatAnaglyphFlat(benchmark::State& state) {
    ProgramWindow& program = ProgramOf(static_cast<int>(state.range(0)), kFlat);
    if (!program.Ok()) {
        state.SkipWithError("the program did not start");
        return;
    }
    QAbstractButton* anaglyph = program.ModeButton(ID_MODEBAR_ANAGLYPH);
    QAbstractButton* flat = program.ModeButton(ID_MODEBAR_FLAT);
    for (auto _ : state) {
        if (!program.Click(anaglyph) || !program.Click(flat)) {
            state.SkipWithError("the map was not painted");
            break;
        }
    }
    program.Count(state);
}

// A later flat -> anaglyph change: both pictures have been shown before.
void BM_LaterModeChangeFlatAnaglyph(benchmark::State& state) {
    ProgramWindow& program = ProgramOf(static_cast<int>(state.range(0)), kFlat);
    if (!program.Ok()) {
        state.SkipWithError("the program did not start");
        return;
    }
    QAbstractButton* anaglyph = program.ModeButton(ID_MODEBAR_ANAGLYPH);
    QAbstractButton* flat = program.ModeButton(ID_MODEBAR_FLAT);
    program.Click(anaglyph);
    program.Click(flat);
    for (auto _ : state) {
        const bool painted = program.Click(anaglyph);
        state.PauseTiming();
        if (!painted || !program.Click(flat)) {
            state.SkipWithError("the map was not painted");
        }
        state.ResumeTiming();
    }
    program.Count(state);
}

// The first flat -> anaglyph change of a run: a program started in flat each time, so the
// anaglyph picture and its labels are drawn for the first time.
void BM_FirstModeChangeFlatAnaglyph(benchmark::State& state) {
    const int stars = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<ProgramWindow>(stars, kFlat);
        QAbstractButton* anaglyph =
            program->Ok() ? program->ModeButton(ID_MODEBAR_ANAGLYPH) : nullptr;
        state.ResumeTiming();
        if (!anaglyph || !program->Click(anaglyph)) {
            state.SkipWithError("the map was not painted");
            break;
        }
        state.PauseTiming();
        program->Count(state);
        program.reset();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(32767)->Arg(81440)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply(bench::MinMax);
}

}  // namespace

BENCHMARK(BM_AzimuthStep)->Apply(Sizes);
BENCHMARK(BM_ModeChangeFlatAnaglyphFlat)->Apply(Sizes);
BENCHMARK(BM_LaterModeChangeFlatAnaglyph)->Apply(Sizes);
BENCHMARK(BM_FirstModeChangeFlatAnaglyph)->Apply(Sizes)->Iterations(1);
