#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractTableModel>
#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "shell/StarPairGrid.h"
#include "view/ParallaxisView.h"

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

}  // namespace
