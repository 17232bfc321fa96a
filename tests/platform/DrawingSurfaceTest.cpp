/*
 * Checks CDrawingSurface, a drawing context over a QImage, pixel by pixel. It covers line
 * rasterising and clipping, arcs, aligned and opaque text compared with Qt's own aliased text, the
 * prepared-text and text-cache behaviour with its shared byte bound, fills, blits between colour
 * and monochrome images, SaveDC and RestoreDC, and drawing one part of a larger picture. Most
 * tests draw on a Canvas, which owns an image, selects it into a surface and clears it. They then
 * compare the set of device pixels that differ from the background against a set computed by hand
 * or drawn another way.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/DrawingSurface.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// COLORREF keeps red in the low byte and blue in the third, so 0xFFFF00 is blue plus green (cyan),
// and kRed and kBlue have no overlapping bits.
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// A colour surface over its own image, cleared to one colour.
struct Canvas {
    QImage image;
    // Members are destroyed in reverse order, so dc goes before the image it draws on.
    CDrawingSurface dc;

    // The defaults give a 64 by 48 black canvas; the constructor fill also leaves the surface's
    // background colour set to the clearing colour, which the save and restore test relies on.
    explicit Canvas(int w = 64, int h = 48, COLORREF background = kBlack)
        : image(CDrawingSurface::CreateColorBitmap(w, h)) {
        dc.SelectBitmap(&image);
        dc.FillSolidRect(0, 0, w, h, background);
    }

    // Device pixels whose colour differs from the given one.
    PixelSet PixelsNot(COLORREF background) {
        PixelSet set;
        // GetPixel takes logical coordinates, so the origin is set to 0,0 to read device pixels
        // and then put back, leaving the caller's viewport unchanged.
        const QPoint org = dc.SetViewportOrg(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (dc.GetPixel(x, y) != background) {
                    set.insert({x, y});
                }
            }
        }
        dc.SetViewportOrg(org);
        return set;
    }

    // All pixels minus those of other colours; for example, a default canvas holds 64 × 48 = 3072
    // pixels.
    int Count(COLORREF color) {
        const int all = image.width() * image.height();
        return all - static_cast<int>(PixelsNot(color).size());
    }

    // Uniting each pixel into an initially null QRect yields the tight box, or a null rect when no
    // pixel differs.
    QRect BoundingBox(COLORREF background) {
        QRect box;
        for (const auto& [x, y] : PixelsNot(background)) {
            box |= QRect(x, y, 1, 1);
        }
        return box;
    }
};

// Moves expected logical pixels to device pixels, such as the viewport shift of 10 rows in the
// line test.
PixelSet Shifted(const std::vector<Pixel>& pixels, int dx, int dy) {
    PixelSet set;
    for (const auto& [x, y] : pixels) {
        set.insert({x + dx, y + dy});
    }
    return set;
}

// Keeps only the pixels inside rect, giving the expected result of a clipped line from the
// reference pixels.
PixelSet Clipped(const PixelSet& pixels, const QRect& rect) {
    PixelSet set;
    for (const auto& p : pixels) {
        if (rect.contains(p.first, p.second)) {
            set.insert(p);
        }
    }
    return set;
}

// Draws with a zero-width solid pen and reselects the previous pen afterwards, so the surface's
// selected pen is left as it was.
void Line(CDrawingSurface& dc, int x0, int y0, int x1, int y1, COLORREF color = kWhite) {
    const CPen previous = dc.SelectPen(CPen(PS_SOLID, 0, color));
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
    dc.SelectPen(previous);
}

}  // namespace

// --- Lines ---------------------------------------------------------------------------------

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<Pixel> pixels;
};

TEST(DrawingSurfaceLine, DrawsTheNearestPixelsWithoutTheEndPixel) {
    const std::vector<LineCase> cases = {
        {"sloped",
         10,
         -3,
         20,
         5,
         {{10, -3},
          {11, -2},
          {12, -1},
          {13, -1},
          {14, 0},
          {15, 1},
          {16, 2},
          {17, 3},
          {18, 3},
          {19, 4}}},
        {"horizontal", 2, 5, 8, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
        {"horizontal leftward", 8, 5, 4, 5, {{8, 5}, {7, 5}, {6, 5}, {5, 5}}},
        {"vertical", 4, 1, 4, 5, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"vertical upward", 4, 5, 4, 2, {{4, 5}, {4, 4}, {4, 3}}},
        {"diagonal", 1, 1, 5, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"anti-diagonal", 5, 1, 1, 5, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
        {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"single point", 3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The viewport origin moves negative rows into the image.
        Canvas canvas;
        canvas.dc.SetViewportOrg(0, 10);
        Line(canvas.dc, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(canvas.PixelsNot(kBlack), Shifted(c.pixels, 0, 10));
    }
}

// 10.9 and -3.9 truncate to 10 and -3, and 20.2 to 20, reproducing the integer line from 10,-3 to
// 20,5. DrawLineD takes its own colour and leaves the default pen selected.
TEST(DrawingSurfaceLine, DoubleEntryTruncatesTowardZero) {
    Canvas canvas;
    canvas.dc.SetViewportOrg(0, 10);
    canvas.dc.DrawLineD(10.9, -3.9, 20.2, 5.0, kWhite);
    Canvas expected;
    expected.dc.SetViewportOrg(0, 10);
    Line(expected.dc, 10, -3, 20, 5);
    EXPECT_EQ(canvas.PixelsNot(kBlack), expected.PixelsNot(kBlack));
    EXPECT_EQ(canvas.dc.GetPen(), CPen()) << "the selected pen is kept";
}

// The fixed seed makes failures repeat. The reference canvas is 200 by 200 with its origin at
// 50,50, so every endpoint from -40 to 110 lands in device 10 to 160, inside it. Clipping must
// only drop pixels and never move the ones that stay.
TEST(DrawingSurfaceLine, ClippingKeepsExactlyTheVisiblePixels) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-40, 110);
    const QRect clip(13, 9, 30, 21);
    for (int i = 0; i < 300; ++i) {
        const int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " -> " << x1 << "," << y1);
        // Reference: the same line on a canvas big enough to hold it whole.
        Canvas whole(200, 200);
        whole.dc.SetViewportOrg(50, 50);
        Line(whole.dc, x0, y0, x1, y1);
        PixelSet reference;
        for (const auto& [x, y] : whole.PixelsNot(kBlack)) {
            reference.insert({x - 50, y - 50});
        }
        Canvas canvas;
        canvas.dc.SelectClipRect(clip);
        Line(canvas.dc, x0, y0, x1, y1);
        ASSERT_EQ(canvas.PixelsNot(kBlack), Clipped(reference, clip));
    }
}

// From 5,5 the far line runs 3e9 right and 1e9 down, beyond int range, yet must take the same
// pixels as a 3000 by 1000 line of the same 3:1 slope. Horizontal lines at extreme ends must fill
// all 64 columns of their rows, and infinite, NaN or wholly missing lines draw nothing.
TEST(DrawingSurfaceLine, FarEndsDrawTheVisiblePartAndNonFiniteDrawNothing) {
    // Lines far beyond 16 bits keep their slope: same pixels as a short line of that slope.
    Canvas far;
    far.dc.DrawLineD(5, 5, 5 + 3e9, 5 + 1e9, kWhite);
    Canvas shortLine;
    Line(shortLine.dc, 5, 5, 5 + 3000, 5 + 1000);
    EXPECT_EQ(far.PixelsNot(kBlack), shortLine.PixelsNot(kBlack));

    Canvas wide;
    wide.dc.DrawLineD(-1e300, 20, 1e300, 20, kWhite);
    wide.dc.DrawLineD(-70000, 30, 70000, 30, kWhite);  // would wrap in 16 bits
    Line(wide.dc, INT32_MIN, 40, INT32_MAX, 40);
    for (int row : {20, 30, 40}) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(wide.dc.GetPixel(x, row), kWhite) << x << "," << row;
        }
    }
    EXPECT_EQ(wide.PixelsNot(kBlack).size(), 3u * 64u);

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Canvas none;
    none.dc.DrawLineD(inf, 10, 20, 10, kWhite);
    none.dc.DrawLineD(10, nan, 20, 10, kWhite);
    none.dc.DrawLineD(10, 10, -inf, inf, kWhite);
    none.dc.DrawLineD(1e300, 1e300, 2e300, -1e300, kWhite);  // misses the image
    EXPECT_TRUE(none.PixelsNot(kBlack).empty());
}

// SetROP2 returns the previous mode, copy-pen by default. Mask-pen ANDs the pen colour into each
// pixel: white AND cyan gives cyan, while cyan 0xFFFF00 AND red 0x0000FF gives 0, black. The
// Ellipse outline follows the same operation.
TEST(DrawingSurfaceLine, MaskPenAndsThePenColourIntoTheImage) {
    Canvas canvas(64, 48, kWhite);
    EXPECT_EQ(canvas.dc.SetROP2(R2_MASKPEN), R2_COPYPEN);
    Line(canvas.dc, 0, 10, 30, 10, kCyan);
    Line(canvas.dc, 20, 0, 20, 30, kRed);
    EXPECT_EQ(canvas.dc.GetPixel(5, 10), kCyan);    // white AND cyan
    EXPECT_EQ(canvas.dc.GetPixel(20, 5), kRed);     // white AND red
    EXPECT_EQ(canvas.dc.GetPixel(20, 10), kBlack);  // cyan AND red
    canvas.dc.SelectPen(CPen(PS_SOLID, 0, kRed));
    canvas.dc.Ellipse(40, 20, 47, 27);  // white AND red again
    EXPECT_EQ(canvas.dc.GetPixel(40, 23), kRed);
}

// The clip is in device coordinates while the line is logical: with origin 5,3 the line lies on
// device row 3, and only device columns 10 to 19 survive. The current position reports the logical
// end, 40,0.
TEST(DrawingSurfaceLine, ClipAndViewportOrigin) {
    Canvas canvas;
    canvas.dc.SetViewportOrg(5, 3);
    canvas.dc.SelectClipRect(10, 0, 20, 48);  // device coordinates
    Line(canvas.dc, -5, 0, 40, 0);            // device row 3, columns 0..49
    PixelSet expected;
    for (int x = 10; x < 20; ++x) {
        expected.insert({x, 3});
    }
    EXPECT_EQ(canvas.PixelsNot(kBlack), expected);
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), QPoint(40, 0));

    // Without the clip, logical 2,10 is device 7,13, and SetViewportOrg returns the old origin
    // 5,3.
    canvas.dc.SelectNoClip();
    Line(canvas.dc, 0, 10, 3, 10);
    EXPECT_EQ(canvas.dc.GetPixel(2, 10), kWhite);  // logical
    EXPECT_EQ(canvas.dc.SetViewportOrg(0, 0), QPoint(5, 3));
    EXPECT_EQ(canvas.dc.GetPixel(7, 13), kWhite);  // device
}

// PS_DOT draws 3 pixels on and 3 off, counted from the line's start at x = 0, so x = 3 to 5 are
// gaps even though the clip begins at x = 2. Opaque mode fills the gaps with the background
// colour, transparent mode leaves them untouched, and the end pixel x = 20 is never drawn.
TEST(DrawingSurfaceLine, DottedPenDrawsThreeOnThreeOff) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode);
        Canvas canvas;
        canvas.dc.SetBkMode(mode);
        canvas.dc.SetBkColor(kBlue);
        canvas.dc.SelectClipRect(2, 0, 64, 48);  // the pattern counts from the line's start
        const CPen previous = canvas.dc.SelectPen(CPen(PS_DOT, 0, kRed));
        canvas.dc.MoveTo(0, 4);
        canvas.dc.LineTo(20, 4);
        canvas.dc.SelectPen(previous);
        for (int x = 2; x < 20; ++x) {
            const COLORREF gap = mode == OPAQUE ? kBlue : kBlack;
            EXPECT_EQ(canvas.dc.GetPixel(x, 4), x % 6 < 3 ? kRed : gap) << x;
        }
        EXPECT_EQ(canvas.dc.GetPixel(20, 4), kBlack);
    }
}

// --- Arcs ----------------------------------------------------------------------------------

TEST(DrawingSurfaceArc, SevenPixelCircleIsSymmetric) {
    Canvas canvas;
    const int x = 20, y = 20;
    canvas.dc.SelectPen(CPen(PS_SOLID, 0, kWhite));
    // Start and end on the same radial draw the whole ellipse. The box runs from x-3 to x+4 with
    // its right and bottom edges excluded, so the circle spans 7 pixels around 20,20.
    canvas.dc.Arc(x - 3, y - 3, x + 4, y + 4, x + 4, y + 4, x + 4, y + 4);
    const PixelSet pixels = canvas.PixelsNot(kBlack);
    EXPECT_EQ(pixels.size(), 16u);
    EXPECT_EQ(canvas.BoundingBox(kBlack), QRect(x - 3, y - 3, 7, 7));
    // Each pixel must have its mirror across both axes and its transpose in the set, giving 8-fold
    // symmetry, and must lie within half a pixel of radius 3.
    for (const auto& [px, py] : pixels) {
        const int u = px - x, v = py - y;
        EXPECT_TRUE(pixels.count({x - u, y + v}) && pixels.count({x + u, y - v}) &&
                    pixels.count({x + v, y + u}))
            << u << "," << v;
        EXPECT_NEAR(std::hypot(u, v), 3.0, 0.5) << u << "," << v;
    }
    for (const Pixel& p : {Pixel{x - 3, y}, Pixel{x + 3, y}, Pixel{x, y - 3}, Pixel{x, y + 3}}) {
        EXPECT_TRUE(pixels.count(p));
    }
}

// The box 10..31 has centre 20,20 and radius 10. The start radial points east towards 40,20 and
// the end radial points north towards 20,0; counter-clockwise with y growing downward, the arc
// covers only x ≥ 20, y ≤ 20, ending at 30,20 and 20,10.
TEST(DrawingSurfaceArc, PartialArcRunsCounterClockwise) {
    Canvas canvas;
    canvas.dc.SelectPen(CPen(PS_SOLID, 0, kWhite));
    // From the right end to the top end: the upper right quarter only.
    canvas.dc.Arc(10, 10, 31, 31, 40, 20, 20, 0);
    const PixelSet pixels = canvas.PixelsNot(kBlack);
    ASSERT_FALSE(pixels.empty());
    for (const auto& [x, y] : pixels) {
        EXPECT_TRUE(x >= 20 && y <= 20) << x << "," << y;
    }
    EXPECT_TRUE(pixels.count({30, 20}) && pixels.count({20, 10}));
}

// --- Text ----------------------------------------------------------------------------------

struct AnchorCase {
    const char* name;
    // Horizontal and vertical TA_ flags combined; the two functions give the cell's logical left
    // and top for that pairing.
    unsigned align;
    // Expected cell from the reference point, text width and font metrics.
    int (*left)(int x, int width);
    int (*top)(int y, int ascent, int descent);
};

// An opaque text fills a cell of GetTextExtent size placed at the anchor, plus the viewport offset
// 10,5. For example, right baseline puts the left edge at 50 - w and the top at 35 - ascent. Every
// cell pixel must be either white ink or the blue background.
TEST(DrawingSurfaceText, OpaqueCellSitsAtTheAlignmentAnchor) {
    const std::vector<AnchorCase> cases = {
        {"left baseline", TA_LEFT | TA_BASELINE, [](int x, int) { return x; },
         [](int y, int a, int) { return y - a; }},
        {"top left", TA_LEFT | TA_TOP, [](int x, int) { return x; },
         [](int y, int, int) { return y; }},
        {"centre baseline", TA_CENTER | TA_BASELINE, [](int x, int w) { return x - w / 2; },
         [](int y, int a, int) { return y - a; }},
        {"right baseline", TA_RIGHT | TA_BASELINE, [](int x, int w) { return x - w; },
         [](int y, int a, int) { return y - a; }},
        {"bottom centre", TA_CENTER | TA_BOTTOM, [](int x, int w) { return x - w / 2; },
         [](int y, int a, int d) { return y - a - d; }},
        {"top centre", TA_CENTER | TA_TOP, [](int x, int w) { return x - w / 2; },
         [](int y, int, int) { return y; }},
    };
    QFont font;
    font.setPixelSize(12);
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 80);
        canvas.dc.SelectFont(font);
        canvas.dc.SetTextAlign(c.align);
        canvas.dc.SetBkMode(OPAQUE);
        canvas.dc.SetBkColor(kBlue);
        canvas.dc.SetTextColor(kWhite);
        canvas.dc.SetViewportOrg(10, 5);
        canvas.dc.TextOut(50, 35, "HHH");
        const QSize extent = canvas.dc.GetTextExtent("HHH");
        const int ascent = canvas.dc.GetTextAscent(), descent = canvas.dc.GetTextDescent();
        ASSERT_GT(extent.width(), 0);
        // The extent's height must equal ascent plus descent, so the vertical anchors can be
        // computed from those metrics.
        EXPECT_EQ(extent.height(), ascent + descent);
        const QRect cell(10 + c.left(50, extent.width()), 5 + c.top(35, ascent, descent),
                         extent.width(), extent.height());
        EXPECT_EQ(canvas.BoundingBox(kBlack), cell);
        // The cell's top-left corner, read in logical coordinates, is background and not ink.
        EXPECT_EQ(canvas.dc.GetPixel(c.left(50, extent.width()), c.top(35, ascent, descent)),
                  kBlue);
        const int area = cell.width() * cell.height();
        const int ink = canvas.Count(kWhite);
        EXPECT_GT(ink, 10);
        EXPECT_EQ(ink + canvas.Count(kBlue), area) << "the cell holds only ink and background";
    }
}

// Mask-pen applies to the lines, whose cyan ANDed with white stays cyan, but not to the text.
// Every other non-white pixel must be exactly kRed, with no blended shades, and must lie right of
// x = 10 and above baseline plus descent.
TEST(DrawingSurfaceText, TransparentTextIgnoresTheRasterOperation) {
    Canvas canvas(120, 60, kWhite);
    QFont font;
    font.setPixelSize(14);
    canvas.dc.SelectFont(font);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(kRed);
    canvas.dc.SetROP2(R2_MASKPEN);
    canvas.dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    Line(canvas.dc, 0, 50, 100, 50, kCyan);  // a line between two texts: painter and scanlines mix
    canvas.dc.TextOut(10, 30, "Sol 1.3:-3.4");
    Line(canvas.dc, 0, 52, 100, 52, kCyan);
    const PixelSet ink = canvas.PixelsNot(kWhite);
    int red = 0;
    for (const auto& [x, y] : ink) {
        const COLORREF c = canvas.dc.GetPixel(x, y);
        if (y == 50 || y == 52) {
            EXPECT_EQ(c, kCyan) << x;
            continue;
        }
        EXPECT_EQ(c, kRed) << x << "," << y << ": plain text colour, no blending";
        EXPECT_GE(x, 10);
        EXPECT_LT(y, 30 + canvas.dc.GetTextDescent());
        ++red;
    }
    EXPECT_GT(red, 20);
}

// The ink of a text is what Qt itself draws without antialiasing, for the fonts and texts the
// program writes, however the texts before it on the same surface ran: longer, shorter, in
// other fonts.
TEST(DrawingSurfaceText, InkIsWhatQtDrawsWithoutAntialiasing) {
    // Nine texts in three fonts with three colour pairs are drawn in sequence on one canvas, so
    // any state left by an earlier text would show in a later comparison.
    QFont label(QStringLiteral("arial"));
    label.setPointSize(8);
    QFont large;
    large.setPixelSize(17);
    large.setBold(true);
    QFont slanted;
    slanted.setPixelSize(13);
    slanted.setItalic(true);
    const QString texts[] = {
        QStringLiteral("Sirius"),
        QStringLiteral("1.3:-3.4:10.0"),
        QStringLiteral("-12:7:0"),
        QStringLiteral("12.5"),
        QStringLiteral("+X"),
        QStringLiteral("Wj|gy AV To"),
        QStringLiteral("HIP 071683 Rigil Kentaurus, Alpha Centauri A (a long name)"),
        QString::fromLatin1("\xc5ngstr\xf6m \xe9\xe8"),
        QStringLiteral("i")};
    const struct {
        COLORREF ink;
        COLORREF background;
    } colours[] = {{kWhite, kBlack}, {kCyan, kRed}, {RGB(0, 0, 255), kWhite}};
    const QPoint at(23, 41);
    Canvas canvas(520, 80);
    for (const QFont& font : {label, large, slanted}) {
        for (const QString& text : texts) {
            for (const auto& colour : colours) {
                SCOPED_TRACE(testing::Message()
                             << font.toString().toStdString() << " " << text.toStdString());
                // The fill both clears the canvas and sets the background colour for this case.
                canvas.dc.FillSolidRect(0, 0, 520, 80, colour.background);
                canvas.dc.SelectFont(font);
                canvas.dc.SetTextAlign(TA_LEFT | TA_BASELINE);
                canvas.dc.SetBkMode(TRANSPARENT);
                canvas.dc.SetTextColor(colour.ink);
                canvas.dc.TextOut(at.x(), at.y(), text);

                QImage qt(520, 80, QImage::Format_RGB32);
                qt.fill(Qt::black);
                {
                    QFont aliased(font);
                    aliased.setStyleStrategy(QFont::NoAntialias);
                    QPainter painter(&qt);
                    painter.setRenderHint(QPainter::TextAntialiasing, false);
                    painter.setFont(aliased);
                    painter.setPen(Qt::white);
                    painter.drawText(at, text);
                }
                int inked = 0;
                for (int y = 0; y < 80; ++y) {
                    for (int x = 0; x < 520; ++x) {
                        // The reference is white on black, so a pixel counts as ink when its blue
                        // channel passes half; the surface must give exactly the ink colour there
                        // and the background colour everywhere else.
                        const bool ink = qBlue(qt.pixel(x, y)) > 127;
                        inked += ink;
                        ASSERT_EQ(canvas.dc.GetPixel(x, y), ink ? colour.ink : colour.background)
                            << x << "," << y;
                    }
                }
                EXPECT_GT(inked, 3);
            }
        }
    }
}

// Text prepared under the selected font must give an image identical to the plain text for every
// alignment and both background modes. The origin -20,5 and the clip 0..200 by 20..46 cut some of
// the three copies at x = 40, 110 and 200.
TEST(DrawingSurfaceText, PreparedTextDrawsAsThePlainTextAndFollowsTheFont) {
    QFont small, large;
    small.setPixelSize(12);
    large.setPixelSize(17);
    const QString text = "Sol 1.3:-3.4";
    // One canvas draws the plain text, the other the prepared one; the clip cuts the text.
    const auto draw = [&](Canvas& canvas, unsigned align, int mode, const auto& textOut) {
        canvas.dc.SetTextAlign(align);
        canvas.dc.SetBkMode(mode);
        canvas.dc.SetBkColor(kBlue);
        canvas.dc.SetTextColor(kWhite);
        canvas.dc.SetViewportOrg(-20, 5);
        canvas.dc.SelectClipRect(0, 20, 200, 46);
        for (const int x : {40, 110, 200}) {
            textOut(x, 35);
        }
    };
    for (const unsigned align : {TA_LEFT | TA_BASELINE, TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE,
                                 TA_RIGHT | TA_BASELINE, TA_CENTER | TA_BOTTOM}) {
        for (const int mode : {TRANSPARENT, OPAQUE}) {
            SCOPED_TRACE(testing::Message() << "align " << align << " mode " << mode);
            Canvas plain(200, 80), prepared(200, 80);
            plain.dc.SelectFont(small);
            prepared.dc.SelectFont(small);
            const CPreparedText label = prepared.dc.PrepareText(text);
            // Preparing on a surface with a given font makes the result count as prepared for that
            // surface.
            EXPECT_TRUE(prepared.dc.IsPrepared(label));
            draw(plain, align, mode, [&](int x, int y) { plain.dc.TextOut(x, y, text); });
            draw(prepared, align, mode, [&](int x, int y) { prepared.dc.TextOut(x, y, label); });
            EXPECT_GT(plain.Count(kWhite), 20);
            EXPECT_EQ(prepared.image, plain.image);
        }
    }
    // Another font, or an image of another resolution, shapes the text anew; another surface
    // of the same font and resolution (a band drawn on another thread) draws it as it is.
    Canvas prepared(200, 80), elsewhere(200, 80), plainLarge(200, 80), plainSmall(200, 80);
    Canvas finer(200, 80);
    // Doubling the image's dots per metre gives it another resolution while keeping the same pixel
    // size.
    finer.image.setDotsPerMeterX(2 * finer.image.dotsPerMeterX());
    finer.image.setDotsPerMeterY(2 * finer.image.dotsPerMeterY());
    finer.dc.SelectBitmap(&finer.image);
    prepared.dc.SelectFont(small);
    const CPreparedText label = prepared.dc.PrepareText(text);
    // After a font change the prepared text is no longer prepared for this surface, and drawing it
    // must match plain text in the new font, which plainLarge holds.
    prepared.dc.SelectFont(large);
    EXPECT_FALSE(prepared.dc.IsPrepared(label));
    elsewhere.dc.SelectFont(small);
    // A different surface with the same font and resolution accepts the prepared text as it is.
    EXPECT_TRUE(elsewhere.dc.IsPrepared(label));
    finer.dc.SelectFont(small);
    EXPECT_FALSE(finer.dc.IsPrepared(label));
    plainLarge.dc.SelectFont(large);
    plainSmall.dc.SelectFont(small);
    const unsigned align = TA_LEFT | TA_BASELINE;
    draw(prepared, align, OPAQUE, [&](int x, int y) { prepared.dc.TextOut(x, y, label); });
    draw(elsewhere, align, OPAQUE, [&](int x, int y) { elsewhere.dc.TextOut(x, y, label); });
    draw(plainLarge, align, OPAQUE, [&](int x, int y) { plainLarge.dc.TextOut(x, y, text); });
    draw(plainSmall, align, OPAQUE, [&](int x, int y) { plainSmall.dc.TextOut(x, y, text); });
    EXPECT_EQ(prepared.image, plainLarge.image);
    EXPECT_EQ(elsewhere.image, plainSmall.image);
    // The two fonts must give different images; otherwise the two equalities above would prove
    // nothing.
    EXPECT_NE(plainLarge.image, plainSmall.image);
}

// Centred, right-aligned and opaque texts are placed by their advance, measured once and kept
// with the text: drawn again, from the cache or prepared, they land where the first did, at
// the advance Qt measures, in fonts whose texts are composed and in fonts drawn whole.
TEST(DrawingSurfaceText, AlignedAndOpaqueTextsArePlacedByTheAdvanceEveryTime) {
    // The expected cell comes from Qt's horizontalAdvance: its left edge is 500 - advance for
    // right alignment and 500 - advance / 2 for centring, and its top is 120 - ascent. For
    // example, an advance of 31 centred starts at 485. The first draw measures, the second draws
    // again as plain text, and the third uses the prepared text; all three must give the same box.
    QFont label(QStringLiteral("arial"));
    label.setPointSize(8);
    QFont bold;
    bold.setPixelSize(15);
    bold.setBold(true);
    QFont large;  // outlines: drawn whole
    large.setPixelSize(70);
    const QString texts[] = {QStringLiteral("12.5"), QStringLiteral("-12:7:0"),
                             QStringLiteral("Wj|gy AV To"), QStringLiteral("i"),
                             QString::fromLatin1("\xc5ngstr\xf6m")};
    for (const QFont& font : {label, bold, large}) {
        for (const unsigned align : {TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BASELINE}) {
            for (const QString& text : texts) {
                SCOPED_TRACE(testing::Message() << font.toString().toStdString() << " "
                                                << text.toStdString() << " align " << align);
                Canvas canvas(1000, 160);
                canvas.dc.SelectFont(font);
                canvas.dc.SetTextAlign(align);
                canvas.dc.SetBkMode(OPAQUE);
                canvas.dc.SetBkColor(kBlue);
                canvas.dc.SetTextColor(kWhite);
                const int advance = QFontMetrics(font).horizontalAdvance(text);
                const int height = canvas.dc.GetTextAscent() + canvas.dc.GetTextDescent();
                const QRect cell(500 - (align == (TA_RIGHT | TA_BASELINE) ? advance : advance / 2),
                                 120 - canvas.dc.GetTextAscent(), advance, height);
                const CPreparedText prepared = canvas.dc.PrepareText(text);
                for (int time = 0; time < 3; ++time) {
                    canvas.dc.FillSolidRect(0, 0, 1000, 160, kBlack);
                    // FillSolidRect sets the background colour to black, so blue is put back
                    // before each opaque draw.
                    canvas.dc.SetBkColor(kBlue);
                    if (time == 2) {
                        canvas.dc.TextOut(500, 120, prepared);
                    } else {
                        canvas.dc.TextOut(500, 120, text);
                    }
                    EXPECT_EQ(canvas.BoundingBox(kBlack), cell) << "time " << time;
                }
            }
        }
    }
}

// A surface taken over by one thread after another (the bands of a picture, drawn on whichever
// pool thread is free) draws what it draws on one thread; it is let go on yet another.
TEST(DrawingSurfaceText, ASurfaceDrawnOnThreadAfterThreadDrawsTheSame) {
    QFont font(QStringLiteral("arial"));
    font.setPointSize(8);
    // The two runs, from 0 and from 20, share 20 texts, so the second run repeats texts already
    // drawn. For example, i = 5 lands at x = 185, y = 10 + 265 % 180 = 95.
    const auto draw = [&](Canvas& canvas, int from) {
        canvas.dc.SelectFont(font);
        canvas.dc.SetBkMode(TRANSPARENT);
        canvas.dc.SetTextColor(kWhite);
        for (int i = from; i < from + 40; ++i) {
            canvas.dc.TextOut((i * 37) % 300, 10 + (i * 53) % 180, QStringLiteral("HIP %1").arg(i));
        }
    };
    Canvas alone(320, 200);
    draw(alone, 0);
    draw(alone, 20);
    // The heap canvas is drawn on two threads in turn and destroyed on a third, and its image must
    // equal the one drawn entirely on this thread.
    auto moved = std::make_unique<Canvas>(320, 200);
    std::thread([&] { draw(*moved, 0); }).join();
    std::thread([&] { draw(*moved, 20); }).join();
    EXPECT_EQ(moved->image, alone.image);
    std::thread([&] { moved.reset(); }).join();
}

// The masks of every surface are bounded together; the one holding the most gives back when
// the bound is passed, not the one that asks.
TEST(DrawingSurfaceText, PastTheBoundTheSurfaceHoldingTheMostGivesBack) {
    struct Bound {
        // Sets a bound of 256 << 10 = 262144 bytes, and the destructor restores the previous bound
        // even when an assertion ends the test early.
        std::size_t previous = CDrawingSurface::SetTextCacheBound(256u << 10);
        ~Bound() { CDrawingSurface::SetTextCacheBound(previous); }
    } bound;
    QFont font;
    font.setPixelSize(13);
    Canvas holder(200, 40), asker(200, 40);
    holder.dc.SelectFont(font);
    asker.dc.SelectFont(font);
    holder.dc.SetBkMode(TRANSPARENT);
    asker.dc.SetBkMode(TRANSPARENT);
    asker.dc.TextOut(0, 0, QStringLiteral("Sol"));
    const std::size_t asked = asker.dc.TextCacheBytes();
    ASSERT_GT(asked, 0u);
    // The holder grows past 200 KiB of cache; the asker's new texts then push the shared total
    // past the bound.
    for (int i = 0; holder.dc.TextCacheBytes() < (200u << 10); ++i) {
        holder.dc.TextOut(0, 0, QStringLiteral("HIP %1").arg(i));
    }
    // The asker passes the bound: its own texts stay, the holder's go.
    for (int i = 0; i < 2000 && holder.dc.TextCacheBytes() >= (200u << 10); ++i) {
        asker.dc.TextOut(0, 0, QStringLiteral("Gliese %1").arg(i));
        EXPECT_GE(asker.dc.TextCacheBytes(), asked) << i;
    }
    EXPECT_LT(holder.dc.TextCacheBytes(), 200u << 10);
    EXPECT_GT(asker.dc.TextCacheBytes(), asked);
    // The texts given back are drawn again as before.
    Canvas again(200, 40);
    again.dc.SelectFont(font);
    again.dc.SetBkMode(TRANSPARENT);
    holder.dc.FillSolidRect(0, 0, 200, 40, kBlack);
    holder.dc.SetTextColor(kWhite);
    again.dc.SetTextColor(kWhite);
    holder.dc.TextOut(3, 4, QStringLiteral("HIP 1"));
    again.dc.TextOut(3, 4, QStringLiteral("HIP 1"));
    EXPECT_EQ(holder.image, again.image);
}

// --- Fills, blits, state ---------------------------------------------------------------------

TEST(DrawingSurfaceFill, FillSetsTheBackgroundColourAndHonoursClipAndOrigin) {
    // Origin 2,1 maps logical 5,5 to device 7,6, and the device clip 0..10 cuts the fill to
    // columns 7 to 9 and rows 6 to 9, a 3 by 4 box. Under mask-pen, red on black would give black,
    // so the red pixels show that fills ignore it.
    Canvas canvas;
    canvas.dc.SetROP2(R2_MASKPEN);  // fills ignore it
    canvas.dc.SetViewportOrg(2, 1);
    canvas.dc.SelectClipRect(0, 0, 10, 10);
    canvas.dc.FillSolidRect(5, 5, 20, 20, kRed);
    EXPECT_EQ(canvas.dc.GetBkColor(), kRed);
    EXPECT_EQ(canvas.BoundingBox(kBlack), QRect(7, 6, 3, 4));
    EXPECT_EQ(canvas.dc.GetPixel(7, 8), kRed);
}

// From colour to monochrome, pixels equal to the source's background colour become 1 (white) and
// others 0. From monochrome to colour, 1 becomes the destination's background colour and 0 its
// text colour. SRCAND then gives 0xF0 & 0x3C = 0x30, 0x0F & 0xFF = 0x0F and 0x55 & 0x0F = 0x05,
// and SRCPAINT ORs back up to 0x3C, 0xFF, 0x0F.
TEST(DrawingSurfaceBlit, MonochromeConversionsFollowTheBackgroundAndTextColours) {
    // A colour source: its background colour becomes 1 in a mask.
    QImage picture = CDrawingSurface::CreateColorBitmap(3, 1);
    CDrawingSurface src(&picture);
    src.SetPixel(0, 0, kRed);
    src.SetPixel(1, 0, kBlue);
    src.SetPixel(2, 0, kRed);
    src.SetBkColor(kRed);
    QImage maskImage = CDrawingSurface::CreateMonochromeBitmap(3, 1);
    CDrawingSurface mask(&maskImage);
    EXPECT_TRUE(mask.IsMonochrome());
    ASSERT_TRUE(mask.BitBlt(0, 0, 3, 1, src, 0, 0, SRCCOPY));
    EXPECT_EQ(mask.GetPixel(0, 0), kWhite);
    EXPECT_EQ(mask.GetPixel(1, 0), kBlack);
    EXPECT_EQ(mask.GetPixel(2, 0), kWhite);

    // Mask to colour: 1 is the destination's background colour, 0 its text colour.
    Canvas canvas(3, 1);
    canvas.dc.SetBkColor(kCyan);
    canvas.dc.SetTextColor(kRed);
    ASSERT_TRUE(canvas.dc.BitBlt(0, 0, 3, 1, mask, 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kCyan);
    EXPECT_EQ(canvas.dc.GetPixel(1, 0), kRed);

    // SRCAND and SRCPAINT combine bitwise.
    canvas.dc.FillSolidRect(0, 0, 3, 1, RGB(0xF0, 0x0F, 0x55));
    src.SetPixel(0, 0, RGB(0x3C, 0xFF, 0x0F));
    ASSERT_TRUE(canvas.dc.BitBlt(0, 0, 1, 1, src, 0, 0, SRCAND));
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(0x30, 0x0F, 0x05));
    ASSERT_TRUE(canvas.dc.BitBlt(0, 0, 1, 1, src, 0, 0, SRCPAINT));
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(0x3C, 0xFF, 0x0F));
    EXPECT_FALSE(canvas.dc.BitBlt(0, 0, 1, 1, src, 0, 0, 0x00660046));  // not supported
}

// The picture is black apart from red at 0,0 and white at 2,1. In the mask, black pixels become 1.
// The image is ANDed with the mask seen as colour (1 as black, 0 as white), so its transparent
// pixels become black. The target ANDed with the mask keeps its pixels where the mask is 1 and
// clears them where it is 0, then the OR paints the picture in. For example, device 6,1 is cleared
// and then gets red, while 7,1 stays blue.
TEST(DrawingSurfaceBlit, TransparentPictureShowsTheBackgroundThroughItsBlackPixels) {
    // The transparent-picture sequence: image copy, mask, masked image, AND then OR.
    Canvas target(10, 6, kBlue);
    QImage picture = CDrawingSurface::CreateColorBitmap(3, 2);
    {
        CDrawingSurface p(&picture);
        p.SetPixel(0, 0, kRed);
        p.SetPixel(2, 1, kWhite);
    }
    CDrawingSurface source(&picture);
    QImage work = target.dc.CreateCompatibleBitmap(3, 2);
    CDrawingSurface image(&work);
    image.BitBlt(0, 0, 3, 2, source, 0, 0, SRCCOPY);
    QImage maskBits = CDrawingSurface::CreateMonochromeBitmap(3, 2);
    CDrawingSurface mask(&maskBits);
    image.SetBkColor(kBlack);
    mask.BitBlt(0, 0, 3, 2, image, 0, 0, SRCCOPY);
    image.SetBkColor(kBlack);
    image.SetTextColor(kWhite);
    image.BitBlt(0, 0, 3, 2, mask, 0, 0, SRCAND);
    target.dc.SetBkColor(kWhite);
    target.dc.SetTextColor(kBlack);
    // At x = -1 the picture's first column falls off the edge, so 0,4 stays blue while the white
    // pixel lands at 1,5.
    target.dc.BitBlt(-1, 4, 3, 2, mask, 0, 0, SRCAND);  // partly off the left edge
    target.dc.BitBlt(-1, 4, 3, 2, image, 0, 0, SRCPAINT);
    target.dc.BitBlt(6, 1, 3, 2, mask, 0, 0, SRCAND);
    target.dc.BitBlt(6, 1, 3, 2, image, 0, 0, SRCPAINT);
    EXPECT_EQ(target.dc.GetPixel(6, 1), kRed);
    EXPECT_EQ(target.dc.GetPixel(7, 1), kBlue);
    EXPECT_EQ(target.dc.GetPixel(8, 2), kWhite);
    EXPECT_EQ(target.dc.GetPixel(0, 4), kBlue);
    EXPECT_EQ(target.dc.GetPixel(1, 5), kWhite);
    EXPECT_EQ(target.PixelsNot(kBlue), (PixelSet{{6, 1}, {8, 2}, {1, 5}}));

    // The one-pass form gives the same picture.
    Canvas direct(10, 6, kBlue);
    // The origin 1,0 shifts logical -2 and 5 to device -1 and 6, the same places the sequence
    // above used.
    direct.dc.SetViewportOrg(1, 0);
    ASSERT_TRUE(direct.dc.TransparentBlt(-2, 4, 3, 2, picture, kBlack));
    ASSERT_TRUE(direct.dc.TransparentBlt(5, 1, 3, 2, picture, kBlack));
    EXPECT_EQ(direct.image, target.image);
}

// SaveDC returns the new depth, starting at 1. RestoreDC(-1) pops one level, and RestoreDC(level)
// returns to the state before that save and discards it. With nothing saved, both -1 and 3 then
// fail.
TEST(DrawingSurfaceState, SaveAndRestore) {
    Canvas canvas;
    CDrawingSurface& dc = canvas.dc;
    QFont big;
    big.setPixelSize(30);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SelectFont(big);
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(kRed);
    dc.SetTextColor(kBlue);
    dc.SetROP2(R2_MASKPEN);
    dc.SelectPen(CPen(PS_DOT, 0, kCyan));
    dc.SelectClipRect(1, 2, 3, 4);
    dc.SetViewportOrg(7, 8);
    dc.MoveTo(9, 9);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkColor(kCyan);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkColor(), kRed);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetFont(), QFont());
    EXPECT_EQ(dc.GetTextAlign(), TA_CENTER | TA_BASELINE);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), kBlack);  // left by the canvas's clearing fill
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetPen(), CPen());
    EXPECT_FALSE(dc.GetClipRect().has_value());
    EXPECT_EQ(dc.GetViewportOrg(), QPoint(0, 0));
    EXPECT_EQ(dc.GetCurrentPosition(), QPoint(0, 0));
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(3));
}

// With no image selected, drawing does nothing and GetPixel returns CLR_INVALID. SelectBitmap
// returns the previous selection, which is null at first.
TEST(DrawingSurfaceState, NoImageSelectedDrawsNothingAndSelectReturnsThePrevious) {
    CDrawingSurface dc;
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);
    dc.FillSolidRect(0, 0, 5, 5, kRed);
    dc.TextOut(0, 0, "x");
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    QImage a = CDrawingSurface::CreateColorBitmap(2, 2);
    QImage b = CDrawingSurface::CreateColorBitmap(2, 2);
    EXPECT_EQ(dc.SelectBitmap(&a), nullptr);
    EXPECT_EQ(dc.SelectBitmap(&b), &a);
    EXPECT_EQ(dc.SelectBitmap(nullptr), &b);
}

TEST(DrawingSurfaceState, ACopyOfTheImageKeepsItsPixels) {
    Canvas canvas;
    // A QImage copy shares its data until written, so drawing must detach the canvas image and
    // leave the snapshot opaque black.
    const QImage snapshot = canvas.image;
    Line(canvas.dc, 0, 0, 10, 0);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(snapshot.pixel(0, 0), 0xff000000u);
}

namespace {

// Everything the surface draws, through a viewport origin and a clip, with both raster
// operations and both background modes, lines from far outside and a dotted pen.
void DrawEverything(CDrawingSurface& dc, const QImage& picture, const CDrawingSurface& source) {
    // Runs once on the whole picture and once on each part, so every result here must depend only
    // on the position in the 200 by 150 picture and not on which part is selected.
    dc.SetViewportOrg(3, -2);
    dc.FillSolidRect(0, 0, 200, 150, RGB(0, 0, 60));
    dc.SelectClipRect(5, 4, 190, 141);
    dc.SelectPen(CPen(PS_DOT, 0, RGB(200, 200, 0)));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(9, 9, 9));
    dc.MoveTo(-30, 7);
    dc.LineTo(220, 131);
    dc.DrawLineD(1e17, -3e16, -5.5, 77.9);
    dc.DrawLineD(-1e300, 60.2, 1e300, 61.7, RGB(0, 255, 0));
    dc.SelectPen(CPen(PS_SOLID, 0, RGB(255, 0, 255)));
    dc.Ellipse(20, 30, 151, 120);
    dc.Arc(60, 10, 97, 41, 97, 41, 60, 25);
    dc.SetROP2(R2_MASKPEN);
    dc.DrawLineD(0, 149, 199, 0, kCyan);
    dc.DrawLineD(0, 0, 199, 149, kRed);
    dc.SetROP2(R2_COPYPEN);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(101, 77, QStringLiteral("Epsilon Indi Ba"));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(-4, 128, QStringLiteral("-1.0:2.5:1e20"));
    dc.SetPixel(64, 64, RGB(1, 2, 3));
    dc.TransparentBlt(120, 90, 15, 15, picture, kBlack);
    dc.BitBlt(150, 20, 40, 30, source, 0, 0, SRCPAINT);
}

}  // namespace

// The cuts split 200 by 150 into 36 areas, including one-pixel strips. Each area, drawn through
// SelectPart at its offset into a 200 by 150 picture, must equal the same area of the whole
// drawing.
TEST(DrawingSurfacePart, EachPartIsThePictureThereForEveryPrimitive) {
    QImage picture = CDrawingSurface::CreateColorBitmap(15, 15);
    for (int i = 0; i < 15; ++i) {
        picture.setPixel(i, 7, 0xFFFFFF80);
        picture.setPixel(7, i, 0xFF80FFFF);
    }
    Canvas source(50, 40, RGB(0, 128, 0));
    source.dc.DrawLineD(0, 0, 49, 39, kBlue);

    Canvas whole(200, 150);
    DrawEverything(whole.dc, picture, source.dc);
    const int xs[] = {0, 1, 37, 100, 101, 163, 200};
    const int ys[] = {0, 5, 59, 77, 78, 140, 150};
    for (int r = 0; r + 1 < 7; ++r) {
        for (int c = 0; c + 1 < 7; ++c) {
            // The QPoint corners are inclusive, hence the -1 on the far edges.
            const QRect area(QPoint(xs[c], ys[r]), QPoint(xs[c + 1] - 1, ys[r + 1] - 1));
            QImage part = CDrawingSurface::CreateColorBitmap(area.width(), area.height());
            CDrawingSurface dc;
            dc.SelectPart(&part, area.topLeft(), QSize(200, 150));
            DrawEverything(dc, picture, source.dc);
            ASSERT_EQ(part, whole.image.copy(area)) << area.x() << "," << area.y();
            // Pixels read back in the picture's co-ordinates; the drawable area is the clip
            // within the part, in logical co-ordinates.
            EXPECT_EQ(dc.GetPixel(area.x() - 3, area.y() + 2),
                      whole.dc.GetPixel(area.x() - 3, area.y() + 2));
            // The device clip 5,4 to 190,141 with its far edges excluded is QRect(5, 4, 185, 137).
            // It is intersected with the part, then moved by -3,+2 into logical coordinates for
            // origin 3,-2; an empty intersection is expected as a null rect.
            const QRect drawable = QRect(5, 4, 185, 137) & area;
            EXPECT_EQ(dc.GetDrawableArea(),
                      drawable.isEmpty() ? QRect() : drawable.translated(-3, 2));
        }
    }
}
