#pragma once

#include <QSize>
#include <QTransform>
#include <cstdint>

// The page arithmetic of printing the image at its size on the screen: one image pixel covers
// on paper the part of an inch it covers on the screen, tiled over pages left to right, then
// top to bottom.

// Pixels per inch of the screen, 96 when there is no screen.
QSize ScreenPixelsPerInch();

struct PrintLayout {
    int pageWidth = 0;  // printable area, printer pixels
    int pageHeight = 0;
    std::uint32_t pagesAcross = 1;
    std::uint32_t pagesDown = 1;
    std::uint32_t lastPage = 1;
};

// Counts pages by whole inches of the image and of the printable area; at least one page
// across and down, also for an image or a printable area under one inch.
PrintLayout ComputePrintLayout(QSize printable, QSize printerPixelsPerInch, QSize image,
                               QSize screenPixelsPerInch);

struct PageTile {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    std::int32_t left = 0;  // the tile's offset on the image, printer pixels
    std::int32_t top = 0;
};

// Page numbers count from 1.
PageTile PageTileFor(std::uint32_t page, const PrintLayout& layout);

// Image pixels to printer pixels for the page: scaled by printer over screen resolution, the
// tile's top-left corner on the page's top-left corner.
QTransform PageTransform(const PageTile& tile, QSize printerPixelsPerInch,
                         QSize screenPixelsPerInch);
