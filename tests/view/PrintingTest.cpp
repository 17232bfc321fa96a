/*
 * Tests the print-layout functions alone: how many pages an image needs, which tile each page
 * number covers, and the transform mapping image pixels onto a page.
 */
#include <gtest/gtest.h>

#include "view/Printing.h"

namespace {

const QSize kScreen(96, 96);
const QSize kPrinter(600, 600);

TEST(PrintLayout, PagesCountWholeInches) {
    struct Case {
        const char* name;
        QSize printable;
        QSize image;
        std::uint32_t across, down;
    } cases[] = {
        {"worked example", {4800, 6350}, {1000, 700}, 2, 1},
        {"800 pixels on exactly 8 inches", {4800, 6350}, {800, 700}, 1, 1},
        {"tall image", {4800, 6350}, {700, 2100}, 1, 3},
        {"image under an inch", {4800, 6350}, {50, 20}, 1, 1},
        {"printable area under an inch", {500, 400}, {1000, 700}, 10, 7},
        {"no image", {4800, 6350}, {0, 0}, 1, 1},
    };
    // At 600 printer and 96 screen pixels per inch, 4800 by 6350 counts as 8 by 10 whole inches
    // and 1000 by 700 as 10 by 7, so 2 across and 1 down; 800 pixels counts as 8, one page; a
    // printable area under an inch counts as one inch.
    for (const Case& c : cases) {
        const PrintLayout layout = ComputePrintLayout(c.printable, kPrinter, c.image, kScreen);
        EXPECT_EQ(layout.pagesAcross, c.across) << c.name;
        EXPECT_EQ(layout.pagesDown, c.down) << c.name;
        EXPECT_EQ(layout.lastPage, c.across * c.down) << c.name;
        EXPECT_EQ(layout.pageWidth, c.printable.width()) << c.name;
        EXPECT_EQ(layout.pageHeight, c.printable.height()) << c.name;
    }
}

TEST(PrintLayout, PageTiles) {
    PrintLayout layout;
    layout.pageWidth = 4800;
    layout.pageHeight = 6350;
    layout.pagesAcross = 2;
    struct Case {
        std::uint32_t page, column, row;
        std::int32_t left, top;
    } cases[] = {{1, 0, 0, 0, 0}, {2, 1, 0, 4800, 0}, {5, 0, 2, 0, 12700}, {6, 1, 2, 4800, 12700}};
    // Pages number from 1: page 5 with 2 across is index 4, column 0, row 2, top 2 * 6350 = 12700.
    for (const Case& c : cases) {
        const PageTile tile = PageTileFor(c.page, layout);
        EXPECT_EQ(tile.column, c.column) << c.page;
        EXPECT_EQ(tile.row, c.row) << c.page;
        EXPECT_EQ(tile.left, c.left) << c.page;
        EXPECT_EQ(tile.top, c.top) << c.page;
    }
    // Offsets past 16 bits keep their value.
    layout.pagesAcross = 1;
    EXPECT_EQ(PageTileFor(7, layout).top, 6 * 6350);
}

TEST(PrintLayout, PageTwoOfTheWorkedExampleShowsFromImagePixel768) {
    const PrintLayout layout = ComputePrintLayout({4800, 6350}, kPrinter, {1000, 700}, kScreen);
    const PageTile tile = PageTileFor(2, layout);
    // Image pixels scale by 600 / 96 = 6.25 and shift left by the tile's 4800, so 768 * 6.25 =
    // 4800 lands at 0.
    const QTransform transform = PageTransform(tile, kPrinter, kScreen);
    // The viewport origin is at -4800 printer pixels ...
    EXPECT_EQ(transform.map(QPointF(0, 0)), QPointF(-4800, 0));
    // ... so image pixel 768 lands on the page's left edge, and 767 is the last of page 1.
    EXPECT_EQ(transform.map(QPointF(768, 0)), QPointF(0, 0));
    const QTransform first = PageTransform(PageTileFor(1, layout), kPrinter, kScreen);
    EXPECT_EQ(first.map(QPointF(768, 0)).x(), 4800);
}

}  // namespace
