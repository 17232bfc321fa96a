/*
 * Checks the embossing helpers pixel by pixel. DrawEmbossedImage draws a small L-shaped picture
 * over a destination whose pixels are all different, once plainly and once with its colour flag
 * set. The radio-dot bitmap is compared with an expected filled circle. ShapeList builds the
 * picture and also records its non-grey pixels in a set, and the first test uses that set to
 * predict every destination pixel.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <utility>

#include "menus/Emboss.h"
#include "menus/ImageList.h"
#include "menus/SysColors.h"
#include "platform/CmdUI.h"
#include "platform/DrawingSurface.h"

namespace {

// The grey every strip is filled with; Add gets it as the mask colour, so these pixels are the
// picture's background.
constexpr COLORREF kMask = RGB(192, 192, 192);

// One 6 by 5 picture: an L of dark red and blue pixels on the masked grey.
CImageList ShapeList(std::set<std::pair<int, int>>& shape) {
    QImage strip(6, 5, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    for (int y = 0; y < 4; ++y) {
        strip.setPixel(1, y, qRgb(128, 0, 0));
        shape.insert({1, y});
    }
    for (int x = 2; x < 5; ++x) {
        strip.setPixel(x, 3, qRgb(0, 0, 255));
        shape.insert({x, 3});
    }
    CImageList list;
    // The list's picture size equals the strip, so the single Add below makes exactly picture 0.
    list.Create(6, 5, ILC_MASK, 0, 10);
    list.Add(strip, kMask);
    return list;
}

// A destination whose every pixel differs from its neighbours, so a stray write shows.
COLORREF Background(int x, int y) {
    // Red steps by 7 per column and green by 5 per row, so every pixel of the 12 by 10 target is
    // unique; for example (3, 2) gives RGB(61, 70, 90).
    return RGB(40 + 7 * x, 60 + 5 * y, 90);
}

TEST(EmbossTest, ShapeInShadowOverItsHighlightCopyOnePixelDownRight) {
    std::set<std::pair<int, int>> shape;
    const CImageList list = ShapeList(shape);
    QImage target = CDrawingSurface::CreateColorBitmap(12, 10);
    CDrawingSurface dc(&target);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            dc.SetPixel(x, y, Background(x, y));
        }
    }
    // Kept so the test can check that DrawEmbossedImage leaves the surface's text and background
    // colours as they were.
    const COLORREF textColor = dc.GetTextColor();
    dc.SetBkColor(RGB(1, 2, 3));

    DrawEmbossedImage(dc, list, 0, 3, 2, false);

    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetTextColor(), textColor);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The shape lands at offset (3, 2) and its highlight copy at (4, 3); shadow wins where
            // they overlap, e.g. (5, 5) hits shape (2, 3) and highlight (1, 2) and must be shadow.
            const bool inShape = shape.count({x - 3, y - 2}) > 0;
            const bool inHighlight = shape.count({x - 4, y - 3}) > 0;
            COLORREF expected = Background(x, y);
            if (inShape) {
                expected = GetSysColor(COLOR_BTNSHADOW);
            } else if (inHighlight) {
                expected = GetSysColor(COLOR_BTNHIGHLIGHT);
            }
            EXPECT_EQ(dc.GetPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(EmbossTest, ColourFlagCombinesThePictureColoursWithTheBrushBitByBit) {
    std::set<std::pair<int, int>> shape;
    const CImageList list = ShapeList(shape);
    QImage target = CDrawingSurface::CreateColorBitmap(8, 8);
    CDrawingSurface dc(&target);
    dc.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
    DrawEmbossedImage(dc, list, 0, 0, 0, true);
    // (source AND destination) OR ((NOT source) AND brush), the destination white.
    const COLORREF red = RGB(128, 0, 0);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // First pass over white, with the highlight brush: red | (~red & highlight); the shadow pass
    // then works on that result.
    const COLORREF afterHighlight = (red & 0xFFFFFF) | (~red & highlight & 0xFFFFFF);
    EXPECT_EQ(dc.GetPixel(1, 1), ((red & afterHighlight) | (~red & shadow)) & 0xFFFFFF);
    // (7, 7) lies outside the 6 by 5 picture, so it keeps the white fill.
    EXPECT_EQ(dc.GetPixel(7, 7), RGB(255, 255, 255));
}

TEST(EmbossTest, RadioDotIsAFilledCircleInTheShrunkSquare) {
    RepaintRadioDotBitmap();
    const QImage* dot = GetRadioDotBitmap();
    ASSERT_NE(dot, nullptr);
    ASSERT_EQ(dot->size(), QSize(13, 13));
    // Both accessors must hand out the same bitmap object.
    EXPECT_EQ(dot, &RadioDotBitmap());
    // Rows of the 5 by 5 ellipse in (4, 4)-(9, 9): the corners stay white.
    const char* const kRows[] = {".###.", "#####", "#####", "#####", ".###."};
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const bool inSquare = x >= 4 && x < 9 && y >= 4 && y < 9;
            const bool black = inSquare && kRows[y - 4][x - 4] == '#';
            // Indexes one byte per pixel, so the bitmap is expected in an 8-bit format with 0 for
            // black and 255 for white.
            EXPECT_EQ(dot->constScanLine(y)[x], black ? 0 : 255) << x << "," << y;
        }
    }
}

}  // namespace
