#include "view/ImageTiles.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/LargeBuffer.h"

namespace {

int CellsFor(int pixels) {
    return (std::max(pixels, 0) + CImageTiles::kTileSide - 1) / CImageTiles::kTileSide;
}

constexpr qint64 kTileBytes = qint64(CImageTiles::kTileSide) * CImageTiles::kTileSide * 4;

// A rectangle of stale tiles, in cells, rendered as one part.
struct CellRun {
    int firstColumn, lastColumn, firstRow, lastRow;
};

void ReleasePart(void* holder) {
    delete static_cast<std::shared_ptr<const QImage>*>(holder);
}

// The pixels of `rect` of the part, shared with it rather than copied.
QImage TileOf(const std::shared_ptr<const QImage>& part, const QRect& rect) {
    const uchar* first = part->constScanLine(rect.top()) + qsizetype(rect.left()) * 4;
    return QImage(first, rect.width(), rect.height(), part->bytesPerLine(), part->format(),
                  &ReleasePart, new std::shared_ptr<const QImage>(part));
}

void FreePartPixels(void* holder) {
    auto* buffer = static_cast<LargeByteBuffer*>(holder);
    delete buffer;
}

// A part's pixels are megabytes written at once, so they are a large buffer: given back to the
// system as soon as the part goes.
QImage MakePart(const QSize& size) {
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.isEmpty() || bytes / 4 / size.width() != size.height()) {
        return QImage();
    }
    std::unique_ptr<LargeByteBuffer> buffer;
    try {
        buffer = std::make_unique<LargeByteBuffer>(std::size_t(bytes));
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    auto* pixels = reinterpret_cast<uchar*>(buffer->get());
    QImage part(pixels, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                &FreePartPixels, buffer.get());
    if (part.isNull()) {
        return QImage();
    }
    buffer.release();  // the image's now
    return part;
}

}  // namespace

CImageTiles::CImageTiles(QSize size)
    : m_size(size), m_columns(CellsFor(size.width())), m_rows(CellsFor(size.height())) {
    m_tiles.resize(static_cast<std::size_t>(m_columns) * m_rows);
}

void CImageTiles::MarkStale() {
    for (int index : m_current) {
        m_tiles[index].pixels = QImage();
    }
    m_current.clear();
}

int CImageTiles::CurrentTileCount() const {
    return static_cast<int>(m_current.size());
}

QRect CImageTiles::TileCells(const QRect& area) const {
    const QRect clipped = area & Rect();
    if (clipped.isEmpty()) {
        return {};
    }
    const int side = kTileSide;
    return QRect(QPoint(clipped.left() / side, clipped.top() / side),
                 QPoint(clipped.right() / side, clipped.bottom() / side));
}

QRect CImageTiles::CellRect(int column, int row) const {
    return QRect(column * kTileSide, row * kTileSide, kTileSide, kTileSide) & Rect();
}

void CImageTiles::Show(const QRect& area, const RenderPart& render, const ShowTile& show) {
    const QRect cells = TileCells(area);
    if (cells.isEmpty()) {
        return;
    }
    RenderStale(cells, render);
    ++m_clock;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int column = cells.left(); column <= cells.right(); ++column) {
            Tile& tile = At(column, row);
            tile.shown = m_clock;
            show(tile.pixels, CellRect(column, row));
        }
    }
    KeepWithinBudget(cells);
}

// Stale tiles are grouped into rectangles, row runs stacked where they span the same columns,
// so that a newly exposed strip or window costs one render pass and not one per tile.
void CImageTiles::RenderStale(const QRect& cells, const RenderPart& render) {
    std::vector<CellRun> open;
    std::vector<CellRun> runs;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        std::vector<CellRun> next;
        for (int column = cells.left(); column <= cells.right(); ++column) {
            if (!At(column, row).pixels.isNull()) {
                continue;
            }
            const int first = column;
            while (column + 1 <= cells.right() && At(column + 1, row).pixels.isNull()) {
                ++column;
            }
            auto above = std::find_if(open.begin(), open.end(), [&](const CellRun& r) {
                return r.firstColumn == first && r.lastColumn == column;
            });
            if (above != open.end()) {
                CellRun grown = *above;
                grown.lastRow = row;
                open.erase(above);
                next.push_back(grown);
            } else {
                next.push_back({first, column, row, row});
            }
        }
        runs.insert(runs.end(), open.begin(), open.end());
        open = std::move(next);
    }
    runs.insert(runs.end(), open.begin(), open.end());

    for (const CellRun& run : runs) {
        const QRect area =
            CellRect(run.firstColumn, run.firstRow) | CellRect(run.lastColumn, run.lastRow);
        QImage part = MakePart(area.size());
        if (part.isNull()) {
            continue;  // no memory for it: the tiles stay stale and show nothing
        }
        render(area, part);
        // The tiles read the part's pixels in place; the part goes with the last of them.
        const auto pixels = std::make_shared<const QImage>(std::move(part));
        for (int row = run.firstRow; row <= run.lastRow; ++row) {
            for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
                At(column, row).pixels =
                    TileOf(pixels, CellRect(column, row).translated(-area.topLeft()));
                m_current.push_back(row * m_columns + column);
            }
        }
    }
}

void CImageTiles::KeepWithinBudget(const QRect& cells) {
    const auto limit = static_cast<std::size_t>(
        std::max<qint64>(kKeepBytes / kTileBytes, qint64(cells.width()) * cells.height()));
    if (m_current.size() <= limit) {
        return;
    }
    // Newest first; the ones just shown are the newest of all and stay.
    std::sort(m_current.begin(), m_current.end(),
              [&](int a, int b) { return m_tiles[a].shown > m_tiles[b].shown; });
    for (std::size_t i = limit; i < m_current.size(); ++i) {
        m_tiles[m_current[i]].pixels = QImage();
    }
    m_current.resize(limit);
}
