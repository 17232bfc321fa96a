/*
 * Tests how the view's render layers draw star marks, class pictures, labels, line lengths,
 * skipped lines and shadows into the offscreen image. Each test sets view flags and stars, then
 * calls Ready to project and render. It then reads pixels through At and CountColor, or compares
 * whole images from Image. Text expectations come from WithText, which draws the string with the
 * drawing surface's own text output onto a copy. A match therefore means the layer drew exactly
 * that text, in that font, place, alignment and background mode.
 */
#include <QString>
#include <limits>

#include "tests/view/RenderFixture.h"

namespace {

// Differs from every layer colour the fixture sets, so any pixel of it came from the direct
// DrawStar call.
constexpr COLORREF kRed = RGB(255, 0, 0);

class RenderLayers : public RenderFixture {
protected:
    // The image after drawing the reference with the surface's own text output onto a copy.
    QImage WithText(const QImage& base, int x, int y, const QString& text, const QFont& font,
                    unsigned align, int bkMode, COLORREF textColor, COLORREF bkColor) {
        // Working on a copy leaves the base untouched, so one call's result can serve as the base
        // of the next, as the label test chains them.
        QImage copy = base.copy();
        CDrawingSurface dc(&copy);
        dc.SelectFont(font);
        dc.SetTextAlign(align);
        dc.SetBkMode(bkMode);
        dc.SetTextColor(textColor);
        dc.SetBkColor(bkColor);
        dc.TextOut(x, y, text);
        dc.SelectBitmap(nullptr);
        return copy;
    }
};

TEST_F(RenderLayers, CrossHairStrokesAreElevenPixelsAndTheCircleSeven) {
    AddStar("Sol", 0, 0, 0);
    Ready(kFlat, 200, 200);
    CDrawingSurface& dc = *view->m_memDC;
    // Clearing to black leaves the cross-hair from DrawStar as the only red on the canvas.
    dc.FillSolidRect(0, 0, 200, 200, 0);
    // The strokes are expected to centre on (100, 100), so 100.9 and 100.2 are both cut down to
    // 100 rather than rounded; rounding would put the vertical stroke at 101.
    view->DrawStar(dc, 0, 100.9, 100.2, kRed);

    int left = 200, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (At(x, y) != kRed) {
                continue;
            }
            // Red pixels on the centre column or row belong to the strokes and must lie within
            // five of the centre; any other red pixel is the circle, whose bounding box is
            // gathered.
            if (x == 100) {
                ASSERT_TRUE(y >= 95 && y <= 105) << y;
            } else if (y == 100) {
                ASSERT_TRUE(x >= 95 && x <= 105) << x;
            } else {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    for (int d = -5; d <= 5; ++d) {
        EXPECT_EQ(At(100, 100 + d), kRed) << d;
        EXPECT_EQ(At(100 + d, 100), kRed) << d;
    }
    // The box from 97 to 103 is seven pixels each way, centred on the same point as the strokes.
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(97, 97, 7, 7));
}

TEST_F(RenderLayers, BlackPixelsOfAClassPictureShowTheBackground) {
    QImage picture(15, 15, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    // One black pixel is at the centre and one at a corner, to show black lets the background
    // through anywhere in the picture.
    picture.setPixel(7, 7, 0xFF000000);
    picture.setPixel(0, 0, 0xFF000000);
    view->m_classBitmaps[4] = picture;
    view->m_showNames = 0;
    view->m_showLines = 0;
    AddStar("Sol", 0, 0, 0);
    Ready(kFlat, 200, 200);  // the star lands on (100, 100)

    const COLORREF green = RGB(0, 200, 0);
    const COLORREF bg = view->m_bgColor;
    // The 15-pixel picture centred on (100, 100) covers 93 to 107, so picture pixel (7, 7) lands
    // at (100, 100) and (0, 0) at (93, 93).
    EXPECT_EQ(At(100, 100), bg);
    EXPECT_EQ(At(93, 93), bg);
    EXPECT_EQ(At(94, 93), green);
    EXPECT_EQ(At(107, 107), green);
    // Columns 92 and 108 lie just outside the picture.
    EXPECT_EQ(At(92, 100), bg);
    EXPECT_EQ(At(108, 100), bg);
    EXPECT_EQ(CountColor(green), 15 * 15 - 2);
}

TEST_F(RenderLayers, StarMarksFollowTheModeAndTheClassColour) {
    QImage picture(15, 15, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    view->m_classBitmaps[4] = picture;
    view->m_showNames = 0;
    view->m_showLines = 0;
    AddStar("Sol", 0.2, 0.1, 0.5);

    // Anaglyph stars are always cross-hairs in the eye colours, through the mask pen.
    Ready(kAnaglyph, 640, 480);
    // Anaglyph mode ignores the class picture altogether.
    EXPECT_EQ(CountColor(RGB(0, 200, 0)), 0);
    // Each eye colour is counted together with black, so the check holds however the mask pen
    // combines it with what lies beneath.
    EXPECT_GT(CountColor(0xFFFF00) + CountColor(0x000000), 0);
    EXPECT_GT(CountColor(0x0000FF) + CountColor(0x000000), 0);

    // Without pictures a star is a cross-hair in its class colour; a white class colour
    // asks for the picture again.
    view->m_showBitmapStars = 0;
    Ready(kFlat, 640, 480);
    EXPECT_GT(CountColor(view->m_classColor[4]), 0);
    // With pictures off, white still brings back the whole 15 x 15 green picture.
    view->m_classColor[4] = 0xFFFFFF;
    RenderWhole();
    EXPECT_EQ(CountColor(RGB(0, 200, 0)), 15 * 15);
}

TEST_F(RenderLayers, HiddenAndNonFiniteStarsLeaveNoMark) {
    view->m_showLines = 0;
    view->m_showBitmapStars = 0;
    view->m_showCoords = 1;
    // Class 2 is hidden, which covers the "Hidden" star; the Inf and NaN stars keep the default
    // class 4.
    view->m_showClass[2] = 0;
    for (short mode : {kFlat, kAnaglyph, kCrossEyed}) {
        doc->ClearStars();
        Ready(mode, 640, 480);
        const QImage empty = Image();
        AddStar("Hidden", 0.5, 0.5, 0, 2);
        AddStar("Inf", std::numeric_limits<double>::infinity(), 0, 0);
        AddStar("NaN", 0, std::numeric_limits<double>::quiet_NaN(), 0);
        // The stars were added after Ready projected, so projection must be redone before
        // rendering.
        view->RecomputeProjection();
        RenderWhole();
        EXPECT_EQ(Image(), empty) << mode;
    }
}

TEST_F(RenderLayers, LabelsStandRightOfTheStarInFullFormats) {
    struct Case {
        Vector3 position;
        int decimals;
        const char* text;
    };
    // One decimal rounds 1.26 to 1.3, zero decimals prints whole numbers, and 1e20 is written out
    // in full rather than in exponent form.
    const Case cases[] = {
        {{1.26, -3.4, 10.0}, 1, "1.3:-3.4:10.0"},
        {{1.26, -3.4, 10.0}, 0, "1:-3:10"},
        {{1e20, -2.0, 0.0}, 1, "100000000000000000000.0:-2.0:0.0"},
    };
    view->m_showNames = 1;
    view->m_showCoords = 1;
    // Labels equal the stored positions, so a non-zero origin shows that the labels do not
    // subtract it.
    view->m_origin = {1, 1, 1};  // labels show the stored position
    for (const Case& c : cases) {
        doc->ClearStars();
        AddStar("Sol", c.position.x, c.position.y, c.position.z);
        view->m_showDecimalCoord = c.decimals;
        Ready(kFlat, 400, 100);
        CDrawingSurface& dc = *view->m_memDC;
        dc.FillSolidRect(0, 0, 400, 100, view->m_bgColor);
        const QImage blank = Image();
        // This font, alignment and opaque mode are set beforehand. After the call, font and
        // alignment are back, but text colour is 0 and the mode transparent.
        const QFont before("serif", 20);
        dc.SelectFont(before);
        dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
        dc.SetBkMode(OPAQUE);

        view->DrawStarLabels(dc, 0, 60.7, 50.2, view->m_nameColor, view->m_coordColor);

        QImage expected = WithText(blank, 67, 50, "Sol", *view->m_pNameFont, TA_LEFT | TA_BASELINE,
                                   TRANSPARENT, view->m_nameColor, 0);
        expected = WithText(expected, 67, 50, c.text, *view->m_pCoordFont, TA_LEFT | TA_TOP,
                            TRANSPARENT, view->m_coordColor, 0);
        EXPECT_EQ(Image(), expected) << c.text;
        EXPECT_EQ(dc.GetFont(), before);
        EXPECT_EQ(dc.GetTextAlign(), TA_RIGHT | TA_BOTTOM);
        EXPECT_EQ(dc.GetTextColor(), 0u);
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    }
}

TEST_F(RenderLayers, ANewListWithAsManyStarsGetsItsOwnNames) {
    view->m_showLines = 0;
    AddStar("Alpha", 0.5, 0.5, 0);
    Ready(kFlat, 640, 480);
    const QImage alpha = Image();
    doc->ClearStars();
    AddStar("Beta", 0.5, 0.5, 0);
    RenderWhole();
    const QImage beta = Image();
    EXPECT_NE(beta, alpha);
    // An unchanged image after clearing the name cache shows the Beta render already used the new
    // list's names.
    view->m_nameTexts.clear();
    RenderWhole();
    EXPECT_EQ(Image(), beta);
}

TEST_F(RenderLayers, LengthLabelsSitOnAnOpaqueCellAtTheMidpoint) {
    const struct {
        double length;
        const char* text;
    } cases[] = {{12.3, "12.3"}, {7.0, "7.0"}, {0.04, "0.0"}, {1e12, "1000000000000.0"}};
    AddStar("A", -2.0, 0.5, 0);
    AddStar("B", 2.0, 0.5, 0);
    view->m_showNames = 0;
    view->m_showBitmapStars = 0;
    view->m_showXYZAxis = 0;
    view->m_showXYPlane = 0;
    for (const auto& c : cases) {
        // The label shows the length stored with the line, not the 4-unit distance between A and
        // B.
        view->m_lineSet = {CStarLine(0, 1, c.length)};
        view->m_labelLineLength = 0;
        Ready(kFlat, 640, 480);
        const QImage unlabelled = Image();
        view->m_labelLineLength = 1;
        RenderWhole();
        // Midpoint (0, 0.5) maps to (320, 190).
        EXPECT_EQ(Image(),
                  WithText(unlabelled, 320, 190, c.text, *view->m_pCoordFont,
                           TA_CENTER | TA_BASELINE, OPAQUE, view->m_lineColor, view->m_bgColor))
            << c.text;
    }
}

TEST_F(RenderLayers, LinesToStarsNotLoadedAreSkipped) {
    AddStar("A", -1.0, 0.5, 0.5);
    AddStar("B", 1.0, -0.5, 0.2);
    for (short mode : {kFlat, kCrossEyed, kAnaglyph}) {
        view->m_lineSet = {CStarLine(0, 1, 2.0)};
        Ready(mode, 640, 480);
        const QImage valid = Image();
        // Only stars 0 and 1 are loaded, so lines naming 99, -1 or 2 draw nothing, and the image
        // matches the valid line alone. The list itself keeps all four entries.
        view->m_lineSet = {CStarLine(0, 1, 2.0), CStarLine(0, 99, 1.0), CStarLine(-1, 1, 1.0),
                           CStarLine(2, 2, 1.0)};
        RenderWhole();
        EXPECT_EQ(Image(), valid) << mode;
        EXPECT_EQ(view->m_lineSet.size(), 4u);
    }
}

TEST_F(RenderLayers, ShadowsOnlyInTheStereoModes) {
    AddStar("A", -1.0, 0.5, 1.0);
    AddStar("B", 1.0, -0.5, 1.5);
    view->m_lineSet = {CStarLine(0, 1, 2.0)};
    view->m_showLineShadow = 1;
    view->m_showXYPlane = 0;
    // The grid is off, so only a shadow can produce magenta pixels.
    view->m_planeXYColor = RGB(255, 0, 255);
    Ready(kCrossEyed, 640, 480);
    EXPECT_GT(CountColor(view->m_planeXYColor), 0);
    Ready(kFlat, 640, 480);
    EXPECT_EQ(CountColor(view->m_planeXYColor), 0);
}

}  // namespace
