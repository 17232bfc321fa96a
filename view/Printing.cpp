/*
 * Does the page arithmetic for printing: ComputePrintLayout counts pages from whole inches,
 * PageTileFor turns a page number into a tile's column, row and pixel offset, and PageTransform
 * maps image pixels onto that tile.
 */
#include "view/Printing.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kDefaultPixelsPerInch = 96;

// A page under one inch counts as one inch, so nothing divides by zero; 20 image inches over
// 8-inch pages is ceil(2.5) = 3, and 0 inches still gives 1.
std::uint32_t PagesFor(int imageInches, int pageInches) {
    if (pageInches <= 0) {
        pageInches = 1;
    }
    const double pages = std::ceil(double(imageInches) / double(pageInches));
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(pages));
}

std::int32_t Offset(std::uint32_t index, int size) {
    // Multiplied in 64 bits and clamped to 0..INT32_MAX, so a far tile cannot overflow and a
    // negative size gives 0.
    const std::int64_t offset = std::int64_t(index) * size;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(offset, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

QSize ScreenPixelsPerInch() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int x = qRound(screen->logicalDotsPerInchX());
        const int y = qRound(screen->logicalDotsPerInchY());
        if (x > 0 && y > 0) {
            return QSize(x, y);
        }
    }
    return QSize(kDefaultPixelsPerInch, kDefaultPixelsPerInch);
}

PrintLayout ComputePrintLayout(QSize printable, QSize printerPixelsPerInch, QSize image,
                               QSize screenPixelsPerInch) {
    PrintLayout layout;
    layout.pageWidth = printable.width();
    layout.pageHeight = printable.height();
    // Whole inches, truncated: 4800 pixels at 600 dpi is 8; an unknown printer resolution gives 0,
    // which PagesFor takes as one inch.
    const int pw =
        printerPixelsPerInch.width() > 0 ? layout.pageWidth / printerPixelsPerInch.width() : 0;
    const int ph =
        printerPixelsPerInch.height() > 0 ? layout.pageHeight / printerPixelsPerInch.height() : 0;
    const int sx =
        screenPixelsPerInch.width() > 0 ? screenPixelsPerInch.width() : kDefaultPixelsPerInch;
    const int sy =
        screenPixelsPerInch.height() > 0 ? screenPixelsPerInch.height() : kDefaultPixelsPerInch;
    // A 150-pixel image at 96 dpi counts as 1 inch, and one under 96 pixels as 0, which still
    // makes one page.
    const int iw = image.width() / sx;
    const int ih = image.height() / sy;
    layout.pagesAcross = PagesFor(iw, pw);
    layout.pagesDown = PagesFor(ih, ph);
    layout.lastPage = layout.pagesAcross * layout.pagesDown;
    return layout;
}

PageTile PageTileFor(std::uint32_t page, const PrintLayout& layout) {
    const std::uint32_t across = std::max<std::uint32_t>(1, layout.pagesAcross);
    // Page 0 is taken as page 1 and across as at least 1, so the modulo never divides by zero;
    // page 5 of 3 across is index 4, column 1, row 1.
    const std::uint32_t index = page > 0 ? page - 1 : 0;
    PageTile tile;
    tile.column = index % across;
    tile.row = index / across;
    tile.left = Offset(tile.column, layout.pageWidth);
    tile.top = Offset(tile.row, layout.pageHeight);
    return tile;
}

QTransform PageTransform(const PageTile& tile, QSize printerPixelsPerInch,
                         QSize screenPixelsPerInch) {
    const double sx = double(printerPixelsPerInch.width()) / screenPixelsPerInch.width();
    const double sy = double(printerPixelsPerInch.height()) / screenPixelsPerInch.height();
    return QTransform(sx, 0, 0, sy, -double(tile.left), -double(tile.top));
}
