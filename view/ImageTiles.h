#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

// The off-screen image as the window shows it: it has its full size, but its pixels are made
// only where they are shown, in square tiles that are kept until the picture changes. What a
// tile holds is exactly what a render of the whole image holds there.
class CImageTiles {
public:
    static constexpr int kTileSide = 128;
    // Rendered tiles kept at most, in bytes; beyond it the ones shown longest ago go.
    static constexpr qint64 kKeepBytes = qint64(64) << 20;

    // Renders the part `area` of the image (image pixels) into `into`, an image of its size.
    using RenderPart = std::function<void(const QRect& area, QImage& into)>;
    // Shows a tile's pixels: `tile` holds the image's pixels of `area`.
    using ShowTile = std::function<void(const QImage& tile, const QRect& area)>;

    explicit CImageTiles(QSize size);

    QSize Size() const { return m_size; }
    QRect Rect() const { return QRect(QPoint(0, 0), m_size); }

    // Every tile must be rendered again before it is shown.
    void MarkStale();
    // Makes every tile that meets `area` current, rendering the stale ones in as few parts
    // as their layout allows, then shows each of them in rows from the top.
    void Show(const QRect& area, const RenderPart& render, const ShowTile& show);

    int CurrentTileCount() const;
    // The tiles that meet `area` (clipped to the image), as a rectangle of tile cells.
    QRect TileCells(const QRect& area) const;
    QRect CellRect(int column, int row) const;

private:
    struct Tile {
        QImage pixels;  // null while stale
        std::uint64_t shown = 0;
    };
    Tile& At(int column, int row) {
        return m_tiles[static_cast<std::size_t>(row) * m_columns + column];
    }
    void RenderStale(const QRect& cells, const RenderPart& render);
    void KeepWithinBudget(const QRect& cells);

    QSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<Tile> m_tiles;
    std::vector<int> m_current;  // indices of the tiles that hold pixels
    std::uint64_t m_clock = 0;
};
