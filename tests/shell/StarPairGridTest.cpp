/*
 * Tests CStarPairGrid: a grid with one row per star and one column per star in reverse order, so
 * that column c stands for star m_lastStar - c. A cell is a check cell only when both of its stars
 * are shown and the row's star has the lower index. Its value 1 means the pair is joined by a
 * line. GridFixture places stars at given positions, hides the chosen ones through class 0, hands
 * the grid the document, view and line list, and Attach builds the grid over a placeholder label.
 * The tests cover headings, pre-checking from existing lines, the bulk add and clear operations,
 * which are checked against brute-force pair searches, mouse and keyboard toggling, tooltips and
 * drawing. A final group tests the cell store of CUGCtrl on its own.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/StarPairGrid.h"
#include "tests/view/ViewTestSupport.h"
#include "view/VectorMath.h"

namespace {

using Pairs = std::set<std::pair<int, int>>;

// A view over a small catalogue and the grid over it; stars of class 0 are hidden.
struct GridFixture {
    explicit GridFixture(const std::vector<Vector3>& positions, std::vector<int> hidden = {}) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Stars listed in hidden get class 0 and all others get class 4.
            const bool isHidden = std::find(hidden.begin(), hidden.end(), int(i)) != hidden.end();
            v.AddStar(positions[i], isHidden ? 0 : 4);
        }
        // Turning class 0 off is what hides the listed stars.
        v.view.m_showClass[0] = 0;
        grid.m_pDoc = &v.doc;
        grid.m_pView = &v.view;
        grid.m_pLineList = &lines;
    }
    // The grid is built over a label inside a 400 by 400 window. Tests that need pixels or input
    // call window.show() afterwards.
    void Attach() {
        window.resize(400, 400);
        placeholder = new QLabel("Static", &window);
        placeholder->setGeometry(5, 5, 390, 390);
        grid.AttachGrid(placeholder);
    }
    // Body cells by row: 'x' a check cell, '.' an inert one.
    std::vector<std::string> Pattern() const {
        std::vector<std::string> rows;
        CUGCell cell;
        for (long r = 0; r < grid.GetNumberRows(); ++r) {
            std::string row;
            for (int c = 0; c < grid.GetNumberCols(); ++c) {
                grid.GetCell(c, r, &cell);
                row += cell.GetCellType() == grid.m_checkTypeIndex ? 'x' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The checked cells as star pairs (row star, column star).
    Pairs Checked() const {
        Pairs pairs;
        CUGCell cell;
        for (long r = 0; r < grid.GetNumberRows(); ++r) {
            for (int c = 0; c < grid.GetNumberCols(); ++c) {
                grid.GetCell(c, r, &cell);
                if (cell.GetCellType() == grid.m_checkTypeIndex && cell.GetNumber() == 1.0) {
                    // With four stars m_lastStar is 3, so column 0 is star 3 and column 3 is star
                    // 0. Only a value of exactly 1.0 counts as checked, so a cell holding 0.5 is
                    // left out.
                    pairs.insert({int(r), grid.m_lastStar - c});
                }
            }
        }
        return pairs;
    }
    double Number(int col, long row) const {
        CUGCell cell;
        grid.GetCell(col, row, &cell);
        return cell.GetNumber();
    }

    ViewWithDoc v;
    std::vector<CStarLine> lines;
    CStarPairGrid grid;
    QWidget window;
    QLabel* placeholder = nullptr;
};

// All stars lie on the x axis, so the distance between two stars is just the difference of their x
// values.
std::vector<Vector3> OnALine(std::initializer_list<double> xs) {
    std::vector<Vector3> positions;
    for (double x : xs) {
        positions.push_back({x, 0, 0});
    }
    return positions;
}

TEST(StarPairGrid, CheckCellsFillTheTriangleOfShownPairsAndHeadingsFollowTheStars) {
    GridFixture f(OnALine({0, 1, 2, 3}), {1});
    f.Attach();
    EXPECT_EQ(f.grid.GetNumberRows(), 4);
    EXPECT_EQ(f.grid.GetNumberCols(), 4);
    // Star 1 is hidden. Row 0, for star 0, has check cells for stars 3 and 2 (columns 0 and 1),
    // none for the hidden star 1, and none for itself. Row 2, for star 2, has a check cell only
    // for star 3. Rows 1 and 3 have none.
    EXPECT_EQ(f.Pattern(), (std::vector<std::string>{"xx..", "....", "x...", "...."}));

    CUGCell cell;
    // Column 2 stands for the hidden star 1: a blank in the column font, no alignment.
    f.grid.GetCell(2, -1, &cell);
    EXPECT_EQ(cell.GetText(), " ");
    EXPECT_EQ(cell.GetFont(), &f.grid.m_columnHeadingFont);
    EXPECT_EQ(cell.GetAlignment(), 0);
    EXPECT_EQ(cell.GetBackColor(), 0xB9B900u);
    f.grid.GetCell(0, -1, &cell);
    // Column 0 holds the last star, so its heading names star 3 and sits at the bottom of the
    // heading cell.
    EXPECT_EQ(cell.GetText(), "000003");
    EXPECT_EQ(cell.GetAlignment(), kCellAlignBottom);
    EXPECT_EQ(f.grid.m_columnHeadingFont.Escapement(), 900);
    // Row 1 is the hidden star's: only the stripe.
    f.grid.GetCell(-1, 1, &cell);
    EXPECT_EQ(cell.GetText(), "");
    EXPECT_EQ(cell.GetFont(), nullptr);
    EXPECT_EQ(cell.GetBackColor(), 0xC0C0C0u);
    f.grid.GetCell(-1, 2, &cell);
    EXPECT_EQ(cell.GetText(), "000002");
    EXPECT_EQ(cell.GetFont(), &f.grid.m_rowHeadingFont);
    EXPECT_EQ(cell.GetAlignment(), kCellAlignLeft);
    // Inert cells take their row's stripe; check cells have no colour of their own.
    f.grid.GetCell(3, 2, &cell);
    EXPECT_EQ(cell.GetBackColor(), 0xB9B900u);
    f.grid.GetCell(3, 1, &cell);
    EXPECT_EQ(cell.GetBackColor(), 0xC0C0C0u);
    f.grid.GetCell(0, 0, &cell);
    EXPECT_FALSE(cell.HasBackColor());
    EXPECT_EQ(cell.GetText(), "");
    EXPECT_EQ(cell.GetNumber(), 0.0);
    // Both heading areas are 120 units deep, which leaves room for the upright names.
    EXPECT_EQ(f.grid.GetSH_Width(), 120);
    EXPECT_EQ(f.grid.GetTH_Height(), 120);
    // No body cell is stored, so the check states are not held in the cell store.
    EXPECT_TRUE(f.grid.GetStoredBodyCells().empty());
}

TEST(StarPairGrid, NamesInHeadingsAreLatin1) {
    GridFixture f(OnALine({0, 1}));
    CStarRecord star;
    // The byte 0xE9 must be read as Latin-1 é, not as UTF-8.
    star.m_strName = QByteArray("Gl\xE9se");
    star.m_class = 4;
    // The new record sorts after the two numbered stars, which puts it in column 0.
    f.v.doc.InsertStarSorted(star);
    f.Attach();
    CUGCell cell;
    f.grid.GetCell(0, -1, &cell);
    EXPECT_EQ(cell.GetText(), QString::fromUtf8("Gl\u00E9se"));
}

TEST(StarPairGrid, PreChecksLinesEitherWayAndIgnoresLinesWithoutACheckCell) {
    GridFixture f(OnALine({0, 1, 2, 3}), {1});
    f.lines = {{0, 3, 3.0}, {3, 0, 3.0},  {2, 0, 2.0},   // both directions find the pair
               {0, 1, 1.0}, {2, 2, 0.0},                 // hidden star, itself
               {0, 7, 0.0}, {-1, 2, 0.0}, {4, 0, 0.0}};  // outside the grid
    f.Attach();
    // The two lines between stars 0 and 3, one in each direction, give a single checked pair. The
    // lines through the hidden star, from a star to itself, or to indices outside the grid are
    // skipped without error.
    EXPECT_EQ(f.Checked(), (Pairs{{0, 3}, {0, 2}}));
    // The checks are kept as bits; the cell store holds nothing more of these cells.
    EXPECT_EQ(f.grid.Checks().Count(), 2u);
    EXPECT_TRUE(f.grid.GetStoredBodyCells().empty());
}

TEST(StarPairGrid, ClosestNeighbourTakesTheHigherIndexOnATieAndOnlyAdds) {
    GridFixture f(OnALine({0, 1, 2, 10}));
    f.lines = {{0, 3, 10.0}};
    f.Attach();
    // Star 0's closest star is 1. Star 1 has stars 0 and 2 at distance 1 and takes 2, the higher
    // index. Star 2's closest is 1, and star 3's closest is 2, at distance 8. The existing line
    // between 0 and 3 is kept.
    f.grid.AddClosestNeighborLines();
    // Star 1 has 0 and 2 at the same distance: 2 wins; star 3's closest is 2.
    EXPECT_EQ(f.Checked(), (Pairs{{0, 1}, {1, 2}, {2, 3}, {0, 3}}));
}

TEST(StarPairGrid, ClosestNeighbourReachesExactlyTheStartingMinimum) {
    GridFixture f(OnALine({0, 9999999.0, 3e7, 5e7}), {3});
    f.Attach();
    // Star 1 lies exactly 9999999 from star 0 and is taken. Star 2's nearest shown star is over
    // 2e7 away, so it gets no line, and star 3 is hidden.
    f.grid.AddClosestNeighborLines();
    EXPECT_EQ(f.Checked(), (Pairs{{0, 1}}));
}

TEST(StarPairGrid, WithinLimitIsInclusiveAndAdditive) {
    GridFixture f(OnALine({0, 2, 5, 5}));
    f.lines = {{0, 2, 5.0}};
    f.Attach();
    // With limit 0, only the two stars that share x = 5 are paired. The earlier line between 0 and
    // 2 is kept.
    f.grid.AddLinesWithinLimit(0.0);
    EXPECT_EQ(f.Checked(), (Pairs{{0, 2}, {2, 3}}));
    f.grid.AddLinesWithinLimit(2.0);
    EXPECT_EQ(f.Checked(), (Pairs{{0, 1}, {0, 2}, {2, 3}}));
    // Distance 2 already qualified at limit 2, so the bound is inclusive. Limit 3 adds pairs 1–2
    // and 1–3, both exactly 3 apart.
    f.grid.AddLinesWithinLimit(3.0);
    EXPECT_EQ(f.Checked(), (Pairs{{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}));
}

TEST(StarPairGrid, ClearUnchecksEveryPairAndLeavesNothingStored) {
    GridFixture f(OnALine({0, 1, 2}));
    f.lines = {{0, 2, 2.0}, {1, 2, 1.0}};
    f.Attach();
    f.grid.AddLinesWithinLimit(1.0);
    // Clearing removes the checks made by the bulk add and the pre-checked line alike.
    f.grid.ClearAllLines();
    EXPECT_TRUE(f.Checked().empty());
    EXPECT_TRUE(f.grid.GetStoredBodyCells().empty());
}

// A list with ties, stars at one position, hidden stars and a star without a finite
// position: the grid's index answers as comparing every pair would.
struct MixedList {
    MixedList() {
        // A fixed seed makes the list the same on every run. Coordinates drawn from 0 to 6 on all
        // three axes give many ties and coinciding stars, and every star whose index leaves 3 when
        // divided by 7 is hidden.
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> coord(0, 6);
        for (int i = 0; i < 60; ++i) {
            positions.push_back({double(coord(rng)), double(coord(rng)), double(coord(rng))});
            if (i % 7 == 3) {
                hidden.push_back(i);
            }
        }
        // Every comparison with a NaN distance is false, so star 20 is never within any limit and
        // is never anyone's closest star.
        positions[20] = {std::nan(""), 0, 0};
    }
    std::vector<Vector3> positions;
    std::vector<int> hidden;
};

bool Shown(const MixedList& list, int i) {
    return std::find(list.hidden.begin(), list.hidden.end(), i) == list.hidden.end();
}

Pairs PairsWithin(const MixedList& list, double limit) {
    Pairs pairs;
    for (int a = 0; a < int(list.positions.size()); ++a) {
        for (int b = a + 1; b < int(list.positions.size()); ++b) {
            if (Shown(list, a) && Shown(list, b) &&
                PointDistance(list.positions[a], list.positions[b]) <= limit) {
                pairs.insert({a, b});
            }
        }
    }
    return pairs;
}

Pairs ClosestPairs(const MixedList& list) {
    Pairs pairs;
    const int n = int(list.positions.size());
    for (int i = 0; i < n; ++i) {
        // The search starts from 9999999. Because the comparison is <= and j rises, ties go to the
        // higher index.
        double best = 9999999.0;
        int bestStar = -1;
        for (int j = 0; j < n; ++j) {
            if (j == i || !Shown(list, i) || !Shown(list, j)) {
                continue;
            }
            const double d = PointDistance(list.positions[i], list.positions[j]);
            if (d <= best) {
                best = d;
                bestStar = j;
            }
        }
        if (bestStar != -1) {
            // The pair is stored lower index first, which matches how Checked reports a row star
            // and a column star.
            pairs.insert({std::min(i, bestStar), std::max(i, bestStar)});
        }
    }
    return pairs;
}

TEST(StarPairGrid, BulkOperationsAndSingleChecksMatchComparingEveryPair) {
    const MixedList list;
    GridFixture f(list.positions, list.hidden);
    // Star 5 to 2 is stored in reverse order and still pre-checks pair (2, 5). Star 3 is hidden,
    // so the second line has no cell.
    f.lines = {{5, 2, 1.0}, {3, 9, 1.0}};  // star 3 is hidden
    f.Attach();
    Pairs expected{{2, 5}};
    EXPECT_EQ(f.Checked(), expected);

    f.grid.AddClosestNeighborLines();
    const Pairs closest = ClosestPairs(list);
    expected.insert(closest.begin(), closest.end());
    EXPECT_EQ(f.Checked(), expected);

    // Each limit only adds checks, so the expected set builds up across the loop.
    for (double limit : {0.0, 1.0, 1.5, 2.0, 3.0}) {
        f.grid.AddLinesWithinLimit(limit);
        const Pairs within = PairsWithin(list, limit);
        expected.insert(within.begin(), within.end());
        EXPECT_EQ(f.Checked(), expected) << limit;
    }

    // Single cells: one checked, one unchecked, and a number other than 0 or 1 kept as set.
    CUGCell cell;
    // The cell is read, changed and written back, so its other fields stay as they were. Star b's
    // column is m_lastStar - b.
    const auto set = [&](int a, int b, double number) {
        f.grid.GetCell(f.grid.m_lastStar - b, a, &cell);
        cell.SetNumber(number);
        f.grid.SetCell(f.grid.m_lastStar - b, a, &cell);
    };
    const std::pair<int, int> on{0, 58}, half{1, 57};
    // The pair to uncheck is the first expected one, or the second if the first happens to equal
    // the pair being checked.
    const std::pair<int, int> off =
        *expected.begin() == on ? *++expected.begin() : *expected.begin();
    set(on.first, on.second, 1.0);
    set(off.first, off.second, 0.0);
    set(half.first, half.second, 0.5);
    expected.insert(on);
    expected.erase(off);
    expected.erase(half);
    EXPECT_EQ(f.Checked(), expected);
    EXPECT_EQ(f.Number(f.grid.m_lastStar - half.second, half.first), 0.5);
    // The check count equals the number of cells holding exactly 1, so the 0.5 cell adds nothing.
    EXPECT_EQ(f.grid.Checks().Count(), expected.size());

    f.grid.AddLinesWithinLimit(1e9);
    // Every pair of shown stars with finite positions lies within 1e9. The result is therefore
    // exactly the reference set: the manual uncheck is undone and the 0.5 cell now reads 1.
    EXPECT_EQ(f.Checked(), PairsWithin(list, 1e9));
    f.grid.ClearAllLines();
    EXPECT_TRUE(f.Checked().empty());
    // Clearing resets every cell to 0.
    EXPECT_EQ(f.Number(f.grid.m_lastStar - half.second, half.first), 0.0);
    EXPECT_EQ(f.grid.Checks().Count(), 0u);
    EXPECT_TRUE(f.grid.GetStoredBodyCells().empty());
}

TEST(StarPairGrid, NoStarsGiveAnEmptyGridThatStillRedraws) {
    // With no stars the grid has no rows, yet the bulk operations still run and leave nothing
    // stored.
    GridFixture f({});
    f.Attach();
    EXPECT_EQ(f.grid.GetNumberRows(), 0);
    f.grid.AddClosestNeighborLines();
    f.grid.AddLinesWithinLimit(5.0);
    f.grid.ClearAllLines();
    EXPECT_TRUE(f.grid.GetStoredBodyCells().empty());
}

TEST(StarPairGrid, ClicksAndTheSpaceBarToggleCheckCellsOnly) {
    GridFixture f(OnALine({0, 1, 2}));
    f.Attach();
    f.window.show();
    CUGGridView* view = f.grid.View();
    QWidget* cells = view->viewport();
    const auto centre = [&](int col, int row) {
        return view->visualRect(view->Model()->index(row, col)).center();
    };

    // Cell (1, 0) pairs star 0 with star 1. A click toggles it and also makes it the current cell,
    // which Space then toggles again.
    QTest::mouseClick(cells, Qt::LeftButton, {}, centre(1, 0));
    EXPECT_EQ(f.Number(1, 0), 1.0);
    EXPECT_EQ(f.grid.GetCurrentCol(), 1);
    QTest::mouseClick(cells, Qt::LeftButton, {}, centre(1, 0));
    EXPECT_EQ(f.Number(1, 0), 0.0);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(f.Number(1, 0), 1.0);

    // An inert cell becomes current and stays as it was.
    QTest::mouseClick(cells, Qt::LeftButton, {}, centre(2, 2));
    EXPECT_EQ(f.grid.GetCurrentCol(), 2);
    EXPECT_EQ(f.grid.GetCurrentRow(), 2);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(f.Checked(), (Pairs{{0, 1}}));
    EXPECT_EQ(f.grid.Checks().Count(), 1u);
    EXPECT_TRUE(f.grid.GetStoredBodyCells().empty());

    // The arrow keys still move the current cell: up to the check cell of stars 0 and 2.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(f.Checked(), (Pairs{{0, 1}, {0, 2}}));
}

TEST(StarPairGrid, RightClickOpensNoEditor) {
    GridFixture f(OnALine({0, 1, 2}));
    f.Attach();
    f.window.show();
    CUGGridView* view = f.grid.View();
    for (const QPoint cell : {QPoint(0, 0), QPoint(2, 2)}) {
        const QPoint at = view->visualRect(view->Model()->index(cell.y(), cell.x())).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        // Neither a check cell nor an inert cell starts an editor after a right click, and no line
        // edit appears.
        EXPECT_FALSE(f.grid.StartEdit());
        EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);
    }
}

TEST(StarPairGrid, HintNamesColumnAndRow) {
    GridFixture f(OnALine({0, 1, 2}));
    f.Attach();
    const QAbstractItemModel* model = f.grid.View()->model();
    EXPECT_EQ(model->data(model->index(1, 2), Qt::ToolTipRole).toString(), "Col:2 Row:1");
    // Header tooltips report row -1.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "Col:0 Row:-1");
}

// The cells drawn on screen: the red X only in the checked box, the stripes in their colours.
TEST(StarPairGrid, ChecksShowARedXAndInertCellsTheirStripe) {
    GridFixture f(OnALine({0, 1, 2}));
    f.lines = {{0, 2, 2.0}};
    f.Attach();
    f.window.show();
    CUGGridView* view = f.grid.View();
    const QImage shot = view->viewport()->grab().toImage();
    const auto cellRect = [&](int col, int row) {
        const QRect r = view->visualRect(view->Model()->index(row, col));
        // The grabbed image is in device pixels, so the logical cell rectangle is scaled by the
        // same ratio.
        const qreal dpr = shot.devicePixelRatio();
        return QRect(r.topLeft() * dpr, r.size() * dpr);
    };
    const auto count = [&](const QRect& r, QColor colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                n += shot.pixelColor(x, y) == colour;
            }
        }
        return n;
    };
    // Cell (0, 0), for stars 0 and 2, was pre-checked by the line between them.
    EXPECT_GT(count(cellRect(0, 0), Qt::red), 8);                  // pre-checked
    EXPECT_EQ(count(cellRect(1, 0), Qt::red), 0);                  // unchecked box
    EXPECT_GT(count(cellRect(1, 0), Qt::black), 8);                // its frame
    EXPECT_GT(count(cellRect(2, 0), QColor(0, 185, 185)), 100);    // row 0 stripe
    EXPECT_GT(count(cellRect(2, 1), QColor(192, 192, 192)), 100);  // row 1 stripe
    EXPECT_GT(count(cellRect(2, 1), Qt::white), 8);                // its top line

    // A column heading's name reads upwards: its ink is far taller than wide.
    QHeaderView* top = view->horizontalHeader();
    const QImage heading = top->viewport()->grab().toImage();
    const qreal dpr = heading.devicePixelRatio();
    QRect ink;
    for (int y = 0; y < heading.height(); ++y) {
        for (int x = int(top->sectionViewportPosition(0) * dpr);
             x < int((top->sectionViewportPosition(0) + top->sectionSize(0)) * dpr); ++x) {
            // Every dark pixel inside column 0's section is added to the bounding box of the text.
            if (qGray(heading.pixel(x, y)) < 80) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(ink.height(), 3 * ink.width());
}

}  // namespace

namespace {

TEST(GridCellStore, KeepsOnlyBodyCellsThatDifferAndListsThemRowByRow) {
    CUGCtrl grid;
    // With 3 rows and 8 columns, the valid body positions are columns 0 to 7 and rows 0 to 2.
    grid.SetNumberRows(3);
    grid.SetNumberCols(8);
    CUGCell cell;
    for (const auto& [col, row] : {std::pair{5, 0}, {0, 1}, {3, 0}, {7, 2}}) {
        grid.GetCell(col, row, &cell);
        cell.SetNumber(1.0);
        grid.SetCell(col, row, &cell);
    }
    grid.GetCell(1, 1, &cell);
    cell.SetText("7.5");
    grid.SetCell(1, 1, &cell);
    grid.GetCell(7, 2, &cell);
    cell.SetNumber(0.0);  // back to what an empty cell reads
    grid.SetCell(7, 2, &cell);
    // Cell (7, 2) was set back to the empty value and is dropped. The rest are listed by row, with
    // columns in ascending order within each row, whatever order they were set in.
    EXPECT_EQ(grid.GetStoredBodyCells(),
              (std::vector<std::pair<int, long>>{{3, 0}, {5, 0}, {0, 1}, {1, 1}}));
    grid.GetCell(1, 1, &cell);
    // Text stored in a cell reads back as its number.
    EXPECT_EQ(cell.GetNumber(), 7.5);

    // Headings are stored at -1; positions outside the grid are refused and read empty.
    cell.ClearAll();
    cell.SetText("top");
    EXPECT_TRUE(grid.SetCell(4, -1, &cell));
    EXPECT_FALSE(grid.SetCell(8, 0, &cell));
    // Row 3 lies outside the grid. The failed read still clears the passed cell, which held "top"
    // just before.
    EXPECT_FALSE(grid.GetCell(0, 3, &cell));
    EXPECT_EQ(cell.GetText(), "");
    grid.GetCell(4, -1, &cell);
    EXPECT_EQ(cell.GetText(), "top");
}

}  // namespace
