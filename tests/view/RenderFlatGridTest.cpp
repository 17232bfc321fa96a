#include <limits>

#include "tests/view/RenderFixture.h"

namespace {

// X+ = 2.4, Y+ = 3.0 at scale 100 on a 700 x 800 image: x(u) = 350 + 100u, y(v) = 400 - 100v.
class RenderFlatGrid : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        view->m_showNames = 0;
    }
    void Render(int axes, int grid) {
        view->m_showXYZAxis = axes;
        view->m_showXYPlane = grid;
        Ready(kFlat, 700, 800);
    }
    // Text drawn by the layer is drawn again in the same place and state: nothing changes.
    bool HasText(int x, int y, const char* text, unsigned align, COLORREF color) {
        const QImage before = Image();
        CDrawingSurface& dc = *view->m_memDC;
        dc.SelectFont(*view->m_pCoordFont);
        dc.SetTextAlign(align);
        dc.SetBkMode(OPAQUE);
        dc.SetTextColor(color);
        dc.SetBkColor(view->m_bgColor);
        dc.TextOut(x, y, QString::fromLatin1(text));
        const bool same = Image() == before;
        RenderWhole();
        return same;
    }
    COLORREF axis() const { return view->m_axisColor; }
    COLORREF alt() const { return view->m_altColor; }
    COLORREF bg() const { return view->m_bgColor; }
};

TEST_F(RenderFlatGrid, TicksEveryHalfUnitUpToTheExtents) {
    Render(1, 0);
    // Whole-unit ticks are 20 pixels long, half-unit ones 10, the end pixel left out.
    for (int u : {-2, -1, 0, 1, 2}) {
        const int x = 350 + 100 * u;
        EXPECT_EQ(At(x, 410), axis()) << u;
        EXPECT_EQ(At(x, 391), axis()) << u;
        if (u != 0) {  // the Y axis runs on through 0
            EXPECT_EQ(At(x, 390), bg()) << u;
        }
    }
    for (int x : {200, 300, 400, 500}) {  // u = -1.5, -0.5, 0.5, 1.5
        EXPECT_EQ(At(x, 405), axis()) << x;
        EXPECT_EQ(At(x, 396), axis()) << x;
        EXPECT_EQ(At(x, 395), bg()) << x;
    }
    EXPECT_EQ(At(100, 398), bg());    // no tick at -2.5
    EXPECT_EQ(At(345, 100), axis());  // v = 3.0 gets its tick
    EXPECT_EQ(At(347, 150), axis());  // v = 2.5
    EXPECT_EQ(At(356, 150), bg());
    EXPECT_EQ(At(345, 50), bg());  // no tick at 3.5

    EXPECT_TRUE(HasText(600, 400, "+X", TA_LEFT | TA_BASELINE, axis()));
    EXPECT_TRUE(HasText(100, 400, "-X", TA_RIGHT | TA_BASELINE, axis()));
    EXPECT_TRUE(HasText(350, 90, "+Y", TA_CENTER | TA_BOTTOM, axis()));
    EXPECT_TRUE(HasText(350, 710, "-Y", TA_CENTER | TA_TOP, axis()));
    EXPECT_FALSE(HasText(601, 400, "+X", TA_LEFT | TA_BASELINE, axis()));
}

TEST_F(RenderFlatGrid, GridRulesHalfUnitsDottedAndUnitsSolid) {
    Render(0, 1);
    for (int y = 101; y < 700; ++y) {
        if (y < 380 || y > 420) {               // clear of the numbers' opaque cells on the X axis
            ASSERT_EQ(At(550, y), alt()) << y;  // u = 2, solid
        }
        ASSERT_EQ(At(600, y), bg()) << y;  // no line at u = 2.5
    }
    int dots = 0;
    for (int y = 101; y < 150; ++y) {
        dots += At(500, y) == alt();  // u = 1.5, dotted
    }
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 39);
    EXPECT_EQ(At(300, 100), alt());  // v = 3.0 is an exact multiple and gets its line
    EXPECT_EQ(At(300, 50), bg());
    EXPECT_EQ(At(350, 250), alt());  // no axis drawn over the grid

    for (int u : {1, 2, -1, -2}) {
        EXPECT_TRUE(HasText(350 + 100 * u, 400, QString::asprintf("%3.1f", double(u)).toLatin1(),
                            TA_CENTER | TA_BASELINE, alt()))
            << u;
    }
    for (int v : {1, 2, 3, -1, -2, -3}) {
        EXPECT_TRUE(HasText(350, 400 - 100 * v, QString::asprintf("%3.1f", double(v)).toLatin1(),
                            TA_CENTER | TA_BASELINE, alt()))
            << v;
    }
    EXPECT_FALSE(HasText(350, 400, "0.0", TA_CENTER | TA_BASELINE, alt()));
    EXPECT_FALSE(HasText(650, 400, "3.0", TA_CENTER | TA_BASELINE, alt()));
}

TEST_F(RenderFlatGrid, AxesComeBackOverTheGrid) {
    Render(1, 1);
    EXPECT_EQ(At(350, 250), axis());
    EXPECT_EQ(At(320, 400), axis());
    EXPECT_EQ(At(550, 250), alt());
}

TEST_F(RenderFlatGrid, HugeAndInfiniteExtentsFinish) {
    Render(1, 1);
    const double inf = std::numeric_limits<double>::infinity();
    view->m_axisEnd[0][0][0].x = 1e300;
    view->m_axisEnd[0][1][0].x = -1e300;
    view->m_axisEnd[1][0][0].y = 1e300;
    view->m_axisEnd[1][1][0].y = -inf;
    RenderWhole();
    // Rows span the image; columns have an infinite end and draw nothing.
    EXPECT_EQ(At(650, 300), alt());
    EXPECT_EQ(At(650, 260), bg());
}

}  // namespace
