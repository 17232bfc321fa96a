#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QAbstractTableModel>
#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/Dialog.h"
#include "platform/Report.h"
#include "shell/LineWizardDialog.h"
#include "shell/StarPairGrid.h"
#include "view/ParallaxisView.h"
#include "view/StarTree.h"
#include "view/ViewDialogs.h"

namespace {

// A catalogue of `count` stars spread through a cube, with the closest-neighbour lines as the
// line set the grid pre-checks.
struct Catalogue {
    explicit Catalogue(int count) {
        std::mt19937 rng(count);
        std::uniform_real_distribution<double> coord(-50.0, 50.0);
        for (int i = 0; i < count; ++i) {
            CStarRecord star;
            const std::string name = std::to_string(i);
            star.m_strName = QByteArray(std::string(8 - name.size(), '0').c_str()) + name.c_str();
            star.m_position[0] = {coord(rng), coord(rng), coord(rng)};
            star.m_class = static_cast<short>(i % 8);
            doc.InsertStarSorted(star);
        }
        view.SetDocument(&doc);
        view.m_pDoc = &doc;
        view.BuildClosestNeighborLines();
    }
    CParallaxisDoc doc;
    CParallaxisView view;
};

Catalogue& CatalogueOf(int count) {
    static std::map<int, std::unique_ptr<Catalogue>> catalogues;
    auto& entry = catalogues[count];
    if (!entry) {
        entry = std::make_unique<Catalogue>(count);
    }
    return *entry;
}

// The grid in a window the size of the Line Wizard's placeholder, laid out and painted once.
struct OpenGrid {
    explicit OpenGrid(Catalogue& c) {
        window.resize(620, 440);
        auto* placeholder = new QLabel(&window);
        placeholder->setGeometry(8, 60, 600, 420);
        grid.m_pDoc = &c.doc;
        grid.m_pView = &c.view;
        grid.m_pLineList = &c.view.m_lineSet;
        grid.AttachGrid(placeholder);
        benchmark::DoNotOptimize(grid.View()->grab());
    }
    QWidget window;
    CStarPairGrid grid;
};

constexpr int kLargeList = 32767;

// Every timing below is repeated, and reported by its minimum, median and maximum.
void Spread(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max",
            [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

// The process's peak resident memory so far, in MB.
double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The open Line Wizard's grid over the large list, shared by the button timings.
OpenGrid& LargeGrid() {
    static OpenGrid open(CatalogueOf(kLargeList));
    return open;
}

// The limit at which the large list has about `pairs` pairs, found by halving.
double LimitForPairs(double pairs) {
    std::vector<StarEntry> entries;
    const CParallaxisDoc& doc = CatalogueOf(kLargeList).doc;
    for (int i = 0; i < doc.GetStarCount(); ++i) {
        entries.push_back({doc.GetStarPosition(i, 0), i});
    }
    const CStarTree tree(std::move(entries));
    double low = 0.0;
    double high = 200.0;
    for (int step = 0; step < 30; ++step) {
        const double mid = (low + high) / 2;
        double count = 0;
        tree.ForEachPairWithin(mid, [&](int, int, double) { ++count; });
        (count < pairs ? low : high) = mid;
    }
    return high;
}

// Peak memory of the process once the wizard over the large list is open; run it on its own
// (--benchmark_filter=BM_LineWizardOpenMemory) for the wizard's own figure.
void BM_LineWizardOpenMemory(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LargeGrid().grid.GetNumberRows());
    }
    state.counters["peakMB"] = PeakResidentMB();
}
BENCHMARK(BM_LineWizardOpenMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddClosestNeighbor(benchmark::State& state) {
    CStarPairGrid& grid = LargeGrid().grid;
    for (auto _ : state) {
        grid.AddClosestNeighborLines();
    }
    state.counters["pairs"] = double(grid.Checks().Count());
    state.counters["peakMB"] = PeakResidentMB();
}
BENCHMARK(BM_AddClosestNeighbor)->Apply(Spread);

// "Add Line Limit" on an empty grid, at the limit that checks about 3 million pairs.
void BM_AddLineLimit3M(benchmark::State& state) {
    static const double limit = LimitForPairs(3e6);
    CStarPairGrid& grid = LargeGrid().grid;
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearAllLines();
        state.ResumeTiming();
        grid.AddLinesWithinLimit(limit);
    }
    state.counters["limit"] = limit;
    state.counters["pairs"] = double(grid.Checks().Count());
    state.counters["peakMB"] = PeakResidentMB();
}
BENCHMARK(BM_AddLineLimit3M)->Apply(Spread);

// The view's dialogs with a Line Wizard that has just ended with OK over the given checks.
class EndedWizard : public IViewDialogs {
public:
    std::optional<double> EditLineLimit(double) override { return {}; }
    std::optional<int> EditScale(int) override { return {}; }
    std::optional<int> EditViewAngleStep(int) override { return {}; }
    std::optional<double> EditEyeSeparation(double) override { return {}; }
    std::optional<double> EditMaxDistance(double) override { return {}; }
    std::optional<Vector3> EditOrigin(const Vector3&, const CParallaxisDoc*, short) override {
        return {};
    }
    bool ConfirmResetColors() override { return false; }
    std::optional<LineWizardChoice> RunLineWizard(CParallaxisDoc*, CParallaxisView*,
                                                  const std::vector<CStarLine>*, double) override {
        return LineWizardChoice{2.0, std::move(checks)};
    }
    CPairChecks checks;
};

// OK with the pairs a limit checked: from the ended dialog's checks to the view's line set.
void OkAtLimit(benchmark::State& state, double limit) {
    Catalogue& c = CatalogueOf(kLargeList);
    CStarPairGrid& grid = LargeGrid().grid;
    grid.ClearAllLines();
    grid.AddLinesWithinLimit(limit);
    EndedWizard wizard;
    IViewDialogs* previous = SetViewDialogs(&wizard);
    int messages = 0;
    const px::ReportHook hook = px::SetReportHook([&](const px::ReportedMessage&) {
        ++messages;
        return QMessageBox::Ok;
    });
    double lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wizard.checks = grid.Checks();
        // The view starts from its closest-neighbour lines, without the room the last run left.
        std::vector<CStarLine>().swap(c.view.m_lineSet);
        c.view.BuildClosestNeighborLines();
        state.ResumeTiming();
        c.view.OnSetCustomized();
        lines = double(c.view.m_lineSet.size());
    }
    px::SetReportHook(hook);
    SetViewDialogs(previous);
    state.counters["pairs"] = double(grid.Checks().Count());
    state.counters["lines"] = lines;
    state.counters["messages"] = messages;
    state.counters["peakMB"] = PeakResidentMB();
    grid.ClearAllLines();
    c.view.ClearStarLines();
    c.view.BuildClosestNeighborLines();
}

void BM_LineWizardOk3M(benchmark::State& state) {
    static const double limit = LimitForPairs(3e6);
    OkAtLimit(state, limit);
}
BENCHMARK(BM_LineWizardOk3M)->Apply(Spread);

// The largest limit the wizard takes: every pair is checked, and OK refuses the lines with a
// message instead of ending the program.
void BM_AddLineLimitMaximum(benchmark::State& state) {
    CStarPairGrid& grid = LargeGrid().grid;
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearAllLines();
        state.ResumeTiming();
        grid.AddLinesWithinLimit(10000.0);
    }
    state.counters["pairs"] = double(grid.Checks().Count());
    state.counters["peakMB"] = PeakResidentMB();
    grid.ClearAllLines();
}
BENCHMARK(BM_AddLineLimitMaximum)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_LineWizardOkMaximum(benchmark::State& state) {
    OkAtLimit(state, 10000.0);
}
BENCHMARK(BM_LineWizardOkMaximum)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StarPairGridSetup(benchmark::State& state) {
    Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OpenGrid open(c);
        benchmark::DoNotOptimize(open.grid.GetNumberRows());
    }
    state.counters["cells"] = double(state.range(0)) * double(state.range(0));
}
BENCHMARK(BM_StarPairGridSetup)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Baseline: a bare table view over an empty model of the same size, painted once.
class EmptyModel : public QAbstractTableModel {
public:
    explicit EmptyModel(int n) : m_n(n) {}
    int rowCount(const QModelIndex&) const override { return m_n; }
    int columnCount(const QModelIndex&) const override { return m_n; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_n;
};

void BM_BareTableViewSetup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QWidget window;
        window.resize(620, 440);
        EmptyModel model(n);
        auto* table = new QTableView(&window);
        table->setGeometry(8, 60, 600, 420);
        table->horizontalHeader()->setMinimumSectionSize(1);
        table->horizontalHeader()->setDefaultSectionSize(16);
        table->verticalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setDefaultSectionSize(14);
        table->setModel(&model);
        benchmark::DoNotOptimize(table->grab());
        delete table;
    }
}
BENCHMARK(BM_BareTableViewSetup)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Heap held by an open grid of 2 000 stars, all pre-checked lines included.
void BM_StarPairGridMemory(benchmark::State& state) {
    Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    double bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto open = std::make_unique<OpenGrid>(c);
        bytes = double(mallinfo2().uordblks) - double(before);
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    state.counters["heapMB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_StarPairGridMemory)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The dialog over 2 000 stars with 5 000 pairs checked, ended with OK.
struct CheckedDialog {
    explicit CheckedDialog(Catalogue& c) {
        dialog.m_pDoc = &c.doc;
        dialog.m_pView = &c.view;
        dialog.m_pLineList = &c.view.m_lineSet;
        const px::DialogHook previous = px::SetDialogHook([](CDialog& d) {
            d.OnOK();
            return d.Result();
        });
        dialog.DoModal();
        px::SetDialogHook(previous);
        std::mt19937 rng(5000);
        const int n = c.doc.GetStarCount();
        std::uniform_int_distribution<int> star(0, n - 1);
        CUGCell cell;
        while (dialog.m_grid.Checks().Count() < 5000) {
            for (int k = 0; k < 500; ++k) {
                const int a = star(rng);
                const int b = star(rng);
                dialog.m_grid.GetCell(n - 1 - std::max(a, b), std::min(a, b), &cell);
                if (cell.GetCellType() == dialog.m_grid.m_checkTypeIndex) {
                    cell.SetNumber(1.0);
                    dialog.m_grid.SetCell(n - 1 - std::max(a, b), std::min(a, b), &cell);
                }
            }
        }
    }
    CLineWizardDialog dialog;
};

// The view's dialogs with a Line Wizard that has just ended with OK: the view's read-back
// starts from its cells.
class ClosedWizard : public IViewDialogs {
public:
    explicit ClosedWizard(const CLineWizardDialog& dialog) : m_dialog(dialog) {}
    std::optional<double> EditLineLimit(double) override { return {}; }
    std::optional<int> EditScale(int) override { return {}; }
    std::optional<int> EditViewAngleStep(int) override { return {}; }
    std::optional<double> EditEyeSeparation(double) override { return {}; }
    std::optional<double> EditMaxDistance(double) override { return {}; }
    std::optional<Vector3> EditOrigin(const Vector3&, const CParallaxisDoc*, short) override {
        return {};
    }
    bool ConfirmResetColors() override { return false; }
    std::optional<LineWizardChoice> RunLineWizard(CParallaxisDoc*, CParallaxisView*,
                                                  const std::vector<CStarLine>*, double) override {
        return LineWizardChoice{m_dialog.m_lineLimit, m_dialog.m_grid.Checks()};
    }

private:
    const CLineWizardDialog& m_dialog;
};

// From the closed dialog's cells to the view's new line set.
void BM_LineWizardReadBack(benchmark::State& state) {
    Catalogue& c = CatalogueOf(2000);
    CheckedDialog checked(c);
    ClosedWizard wizard(checked.dialog);
    IViewDialogs* previous = SetViewDialogs(&wizard);
    for (auto _ : state) {
        c.view.OnSetCustomized();
        benchmark::DoNotOptimize(c.view.m_lineSet.data());
    }
    SetViewDialogs(previous);
    state.counters["lines"] = double(c.view.m_lineSet.size());
    c.view.ClearStarLines();
    c.view.BuildClosestNeighborLines();
}
BENCHMARK(BM_LineWizardReadBack)->Unit(benchmark::kMillisecond);

// Baseline: reading every body cell, as a walk without the sparse store would.
void BM_FullCellWalk(benchmark::State& state) {
    Catalogue& c = CatalogueOf(2000);
    CheckedDialog checked(c);
    const CStarPairGrid& grid = checked.dialog.m_grid;
    for (auto _ : state) {
        int found = 0;
        CUGCell cell;
        for (long r = 0; r < grid.GetNumberRows(); ++r) {
            for (int col = 0; col < grid.GetNumberCols(); ++col) {
                grid.GetCell(col, r, &cell);
                found += cell.GetCellType() == grid.m_checkTypeIndex && cell.GetNumber() == 1.0;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FullCellWalk)->Unit(benchmark::kMillisecond);

}  // namespace
