/*
 * Checks the view's render pass on an image set up by the fixture: where each mode draws its
 * divider, how the two eye passes run by RunEyePasses are clipped or colour-masked, how DrawLine
 * truncates and clips its end points, what the line switch hides, and that rendering needs an
 * image and leaves the memory context's state alone. Each test first calls Ready with a mode and
 * an image size, then reads pixels back through At, CountColor or Image.
 */
#include <cmath>
#include <limits>
#include <set>

#include "tests/view/RenderFixture.h"
#include "view/EyePass.h"

namespace {

constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;

using RenderPass = RenderFixture;

// In both pair modes the divider is the single column 320 of a 640-wide image: 480 grey pixels in
// all, with background on either side.
TEST_F(RenderPass, PairModesDrawTheDividerColumnOnly) {
    view->m_showLines = 0;
    for (short mode : {kCrossEyed, kWideEyed}) {
        Ready(mode, 640, 480);
        for (int y = 0; y < 480; ++y) {
            ASSERT_EQ(At(320, y), kGrey) << y;
            ASSERT_EQ(At(319, y), view->m_bgColor) << y;
            ASSERT_EQ(At(321, y), view->m_bgColor) << y;
        }
        EXPECT_EQ(CountColor(kGrey), 480);
    }
}

// With lines off and a black background, the anaglyph image still comes out white in all 640 x 480
// pixels, so this mode does not paint the background colour and draws no grey column.
TEST_F(RenderPass, AnaglyphIsWhiteWithoutDivider) {
    view->m_showLines = 0;
    view->m_bgColor = 0;
    Ready(kAnaglyph, 640, 480);
    EXPECT_EQ(CountColor(kWhite), 640 * 480);
}

// eye0Left shows that cross-eyed puts eye 0 on the right half and wide-eyed puts it on the left.
// Each eye draws a row from -100 to 1000, and only the 320 columns of its own half may take its
// colour.
TEST_F(RenderPass, EachEyeIsClippedToItsHalf) {
    struct Case {
        short mode;
        int eye0Left;  // first column of eye 0's half
        int eye1Left;
    };
    for (const Case& c : {Case{kCrossEyed, 320, 0}, Case{kWideEyed, 0, 320}}) {
        Ready(c.mode, 640, 480);
        CDrawingSurface& dc = *view->m_memDC;
        const COLORREF colors[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};
        RunEyePasses(*view, dc, [&](int eye, CEyePasses&) {
            view->DrawLine(dc, -100, 10 + eye, 1000, 10 + eye, colors[eye]);
        });
        for (int eye = 0; eye < 2; ++eye) {
            const int left = eye == 0 ? c.eye0Left : c.eye1Left;
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= left && x < left + 320;
                ASSERT_EQ(At(x, 10 + eye) == colors[eye], inside)
                    << c.mode << " " << eye << " " << x;
            }
        }
        // The whole-image clip is back after the passes.
        ASSERT_TRUE(dc.GetClipRect().has_value());
        EXPECT_EQ(*dc.GetClipRect(), QRect(0, 0, 640, 480));
    }
}

// The page is filled white first so the masks show. passes.Color turns the same colour into each
// eye's own: eye 0's vertical line leaves 0xFFFF00 and eye 1's horizontal line leaves 0x0000FF in
// COLORREF byte order, and where both lines pass the result is black. Afterwards the raster op
// must be back to copy.
TEST_F(RenderPass, AnaglyphEyesMaskToCyanRedAndBlackWhereTheyCross) {
    Ready(kAnaglyph, 640, 480);
    CDrawingSurface& dc = *view->m_memDC;
    dc.FillSolidRect(0, 0, 640, 480, kWhite);
    RunEyePasses(*view, dc, [&](int eye, CEyePasses& passes) {
        if (eye == 0) {
            view->DrawLine(dc, 100, 0, 100, 200, passes.Color(eye, RGB(1, 2, 3)));
        } else {
            view->DrawLine(dc, 0, 50, 200, 50, passes.Color(eye, RGB(1, 2, 3)));
        }
    });
    EXPECT_EQ(At(100, 10), 0xFFFF00u);
    EXPECT_EQ(At(10, 50), 0x0000FFu);
    EXPECT_EQ(At(100, 50), 0x000000u);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
}

// Ends are truncated, so (10.9, -3.9)-(20.2, 5.0) becomes (10, -3)-(20, 5). Rows -3 to -1 fall off
// the image and the end point is left out, which leaves six pixels, two of them on row 3.
TEST_F(RenderPass, DrawLineTruncatesAndLeavesOutTheEndPixel) {
    Ready(kFlat, 100, 100);
    CDrawingSurface& dc = *view->m_memDC;
    dc.FillSolidRect(0, 0, 100, 100, 0);
    const COLORREF c = RGB(255, 0, 0);
    view->DrawLine(dc, 10.9, -3.9, 20.2, 5.0, c);
    // The line (10, -3)-(20, 5): rows below 0 fall outside, (20, 5) itself is not drawn.
    const std::set<std::pair<int, int>> expected = {{14, 0}, {15, 1}, {16, 2},
                                                    {17, 3}, {18, 3}, {19, 4}};
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (At(x, y) == c) {
                drawn.insert({x, y});
            }
        }
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(RenderPass, FarAndNonFiniteEndPointsNeverWrap) {
    Ready(kFlat, 100, 100);
    CDrawingSurface& dc = *view->m_memDC;
    const COLORREF c = RGB(255, 0, 0);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    dc.FillSolidRect(0, 0, 100, 100, 0);
    // A line reaching 1e12 on either side is clipped to exactly the 100 pixels of row 40.
    view->DrawLine(dc, -1e12, 40, 1e12, 40, c);
    EXPECT_EQ(CountColor(c), 100);
    // 70000 would wrap to 4464 in 16 bits and cross the image.
    dc.FillSolidRect(0, 0, 100, 100, 0);
    view->DrawLine(dc, 70000.0, 200.0, 70000.0, -200.0, c);
    EXPECT_EQ(CountColor(c), 0);
    // An infinite or NaN coordinate at either end draws nothing at all.
    for (double bad : {inf, -inf, nan}) {
        view->DrawLine(dc, 10, 10, bad, 50, c);
        view->DrawLine(dc, bad, 10, 50, 50, c);
    }
    EXPECT_EQ(CountColor(c), 0);
}

// The first picture has lines, planes, radials and altitude lines switched on but m_showLines off.
// The second has lines on and all those layers, plus the axes and the XY plane, off. Equal images
// mean m_showLines alone hides every one of those layers, while the stars still show.
TEST_F(RenderPass, LinesOffLeavesBackgroundDividerAndStars) {
    AddStar("Sol", 0.3, 0.2, 0.1);
    AddStar("Tau", -0.5, -0.4, 0.2);
    view->m_showNames = 0;
    view->m_showBitmapStars = 0;
    view->m_lineSet = {CStarLine(0, 1, 1.0)};
    view->m_showXZPlane = view->m_showYZPlane = view->m_showRadials = view->m_showLineAltXY = 1;
    view->m_showLines = 0;
    Ready(kCrossEyed, 640, 480);
    const QImage withEverythingOff = Image();

    view->m_showLines = 1;
    view->m_lineSet.clear();
    view->m_showXYZAxis = view->m_showXYPlane = view->m_showXZPlane = view->m_showYZPlane = 0;
    view->m_showRadials = view->m_showLineAltXY = 0;
    RenderWhole();
    EXPECT_EQ(Image(), withEverythingOff);
    EXPECT_GT(CountColor(view->m_classColor[4]), 0);
    // Rendering does not refill the cleared line set.
    EXPECT_EQ(view->m_lineSet.size(), 0u);
}

// Neither render may draw or make a bitmap, first without a memory context and then with a context
// marked ready but holding no bitmap. RenderImagePart then fails and leaves its output null.
TEST_F(RenderPass, NothingIsDrawnBeforeTheImageExists) {
    AddStar("Sol", 0, 0, 0);
    view->RenderImage();  // no memory context yet
    view->m_memDC = std::make_unique<CDrawingSurface>();
    view->m_memDCReady = 1;
    view->RenderImage();  // context, but no image
    QImage part;
    EXPECT_FALSE(view->RenderImagePart(QRect(0, 0, 10, 10), part));
    EXPECT_TRUE(part.isNull());
    EXPECT_EQ(view->m_memDC->GetBitmap(), nullptr);
    EXPECT_FALSE(view->m_pImageBitmap);
}

// The clip is given as left, top, right, bottom, so (1, 2, 30, 40) reads back as a 29 x 38
// rectangle at (1, 2). The render must leave the clip, the viewport origin, the background mode
// and the selected bitmap as it found them.
TEST_F(RenderPass, RenderingLeavesTheMemoryContextAsFound) {
    AddStar("Sol", 0, 0, 0);
    Ready(kFlat, 600, 700);
    const QImage picture = Image();
    CDrawingSurface& dc = *view->m_memDC;
    dc.SetViewportOrg(3, 4);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectClipRect(1, 2, 30, 40);
    QImage again;
    ASSERT_TRUE(view->RenderImagePart(view->m_imageRect, again));
    // Whatever state it found, the picture is the same, and the state is still there.
    EXPECT_EQ(again, picture);
    EXPECT_EQ(dc.GetViewportOrg(), QPoint(3, 4));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.GetClipRect(), QRect(1, 2, 29, 38));
    EXPECT_EQ(dc.GetBitmap(), &canvas);
}

}  // namespace
