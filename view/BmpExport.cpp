/*
 * Saves a picture as an uncompressed BMP. MakeBitmapInfo builds the header and an empty colour
 * table from a bitmap's size and depth. CBmpWriter::Prepare then rounds the bit count, fills the
 * table from a fixed system palette and fetches the first band. Write sends the file header, the
 * info header with its table, and the pixel bytes. Rows pulls pixels from a BandSource callback a
 * band at a time, bottom band first, converting each band just before it is needed, so the whole
 * picture is never held at once. WriteBmpFile runs both steps against an atomic save file and
 * reports whichever step fails.
 */
#include "view/BmpExport.h"

#include <QHash>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "platform/Report.h"
#include "platform/SaveFile.h"

namespace {

// Bands of about this many bytes of picture are fetched at a time.
constexpr std::int64_t kBandBytes = 4 * 1024 * 1024;

// RGBQUAD keeps its bytes in blue, green, red, reserved order, so the arguments are reordered, and
// the reserved byte is always 0.
constexpr RGBQUAD Quad(int r, int g, int b) {
    return RGBQUAD{std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 0};
}

// The sixteen colours of a 4-bit display.
constexpr std::array<RGBQUAD, 16> kSixteenColors = {
    Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
    Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
    Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
    Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255),
};

// The colour table a palette display supplies: black and white; the sixteen colours; the
// sixteen, a 6 x 6 x 6 cube and 24 greys.
std::vector<RGBQUAD> SystemPalette(int bitCount) {
    // Only 1, 4 and 8 bits get a table, of 2, 16 and 256 (16 + 216 + 24) entries; any other depth
    // gets an empty table.
    std::vector<RGBQUAD> table;
    if (bitCount == 1) {
        table = {Quad(0, 0, 0), Quad(255, 255, 255)};
    } else if (bitCount == 4) {
        table.assign(kSixteenColors.begin(), kSixteenColors.end());
    } else if (bitCount == 8) {
        table.assign(kSixteenColors.begin(), kSixteenColors.end());
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    // Steps of 51 give six levels per channel, from 0 to 255.
                    table.push_back(Quad(r * 51, g * 51, b * 51));
                }
            }
        }
        for (int i = 0; i < 24; ++i) {
            // The greys run from 8 to 238 in steps of 10.
            table.push_back(Quad(8 + 10 * i, 8 + 10 * i, 8 + 10 * i));
        }
    }
    return table;
}

// Nearest entry of the table, remembered per colour (a picture has few distinct colours).
class PaletteMatcher {
public:
    explicit PaletteMatcher(const std::vector<RGBQUAD>& table) : m_table(table) {}

    // Picks the entry with the smallest squared RGB distance. On a tie the lower index wins,
    // because only a strictly smaller distance replaces the best, and an empty table yields 0.
    // Each answer is cached per colour, and the cache has no size bound.
    int Index(QRgb rgb) {
        const auto found = m_cache.constFind(rgb);
        if (found != m_cache.constEnd()) {
            return *found;
        }
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < int(m_table.size()); ++i) {
            const int dr = qRed(rgb) - m_table[i].rgbRed;
            const int dg = qGreen(rgb) - m_table[i].rgbGreen;
            const int db = qBlue(rgb) - m_table[i].rgbBlue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        m_cache.insert(rgb, best);
        return best;
    }

private:
    std::vector<RGBQUAD> m_table;
    QHash<QRgb, int> m_cache;
};

// One picture row in the file's pixel format, padding zeroed.
void ConvertRow(const QRgb* pixels, int width, int bitCount, PaletteMatcher& palette,
                unsigned char* out, std::int64_t rowBytes) {
    // Zeroing the row first clears the padding and the 32-bit reserved byte, and lets the packed
    // case OR its bits into place.
    std::fill(out, out + rowBytes, 0);
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x];
        switch (bitCount) {
            case 32:
                out[4 * x] = qBlue(p);
                out[4 * x + 1] = qGreen(p);
                out[4 * x + 2] = qRed(p);
                break;
            case 24:
                out[3 * x] = qBlue(p);
                out[3 * x + 1] = qGreen(p);
                out[3 * x + 2] = qRed(p);
                break;
            case 16: {
                // This packs five bits per channel with red highest and the top bit left 0, stored
                // low byte first. For example, pure red 255 gives 31 << 10 = 0x7C00, written as
                // 0x00 then 0x7C.
                const int word = ((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3);
                out[2 * x] = word & 0xFF;
                out[2 * x + 1] = word >> 8;
                break;
            }
            default: {
                const int index = palette.Index(p);
                // Pixels are packed from the high bits down. At 4 bits, x = 0 takes shift 4 and x
                // = 1 takes shift 0; at 1 bit, x = 0 takes shift 7. Indices fit because each table
                // has at most 2^bitCount entries.
                const int perByte = 8 / bitCount;
                const int shift = 8 - bitCount * (x % perByte + 1);
                out[x / perByte] |= static_cast<unsigned char>(index << shift);
                break;
            }
        }
    }
}

// Appends the value as little-endian bytes, lowest first.
void PutLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

QByteArray FileHeaderBytes(const BITMAPINFOHEADER& header) {
    // Pixel data starts after the file header, the info header and four bytes per colour entry,
    // and the file size adds biSizeImage. This holds only if bmiColors has biClrUsed entries, as
    // MakeBitmapInfo arranges, because InfoBytes writes every entry of bmiColors.
    const std::uint32_t offset = kBmpFileHeaderSize + header.biSize + 4 * header.biClrUsed;
    QByteArray bytes("BM");
    PutLe(bytes, offset + header.biSizeImage, 4);
    PutLe(bytes, 0, 2);
    PutLe(bytes, 0, 2);
    PutLe(bytes, offset, 4);
    return bytes;
}

QByteArray InfoBytes(const BITMAPINFO& info) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    QByteArray bytes;
    PutLe(bytes, h.biSize, 4);
    PutLe(bytes, std::uint32_t(h.biWidth), 4);
    PutLe(bytes, std::uint32_t(h.biHeight), 4);
    PutLe(bytes, h.biPlanes, 2);
    PutLe(bytes, h.biBitCount, 2);
    PutLe(bytes, h.biCompression, 4);
    PutLe(bytes, h.biSizeImage, 4);
    PutLe(bytes, std::uint32_t(h.biXPelsPerMeter), 4);
    PutLe(bytes, std::uint32_t(h.biYPelsPerMeter), 4);
    PutLe(bytes, h.biClrUsed, 4);
    PutLe(bytes, h.biClrImportant, 4);
    for (const RGBQUAD& quad : info.bmiColors) {
        const char entry[4] = {char(quad.rgbBlue), char(quad.rgbGreen), char(quad.rgbRed),
                               char(quad.rgbReserved)};
        bytes.append(entry, 4);
    }
    return bytes;
}

bool WriteAll(QIODevice& out, const char* data, qint64 size) {
    // An empty write counts as success without touching the device.
    return size == 0 || out.write(data, size) == size;
}

}  // namespace

// The pixel stream, bottom row first, made band by band as it is read.
class CBmpWriter::Rows {
public:
    // m_nextBottom starts at the height and is one past the lowest row not yet fetched, counting
    // rows from the top. Bands are taken upward from it.
    Rows(const BITMAPINFO& info, const BandSource& source, const std::vector<RGBQUAD>& table)
        : m_width(info.bmiHeader.biWidth),
          m_height(info.bmiHeader.biHeight),
          m_bitCount(DibBitCount(info.bmiHeader.biPlanes, info.bmiHeader.biBitCount)),
          m_rowBytes(DibRowBytes(m_width, m_bitCount)),
          m_source(source),
          m_palette(table),
          m_nextBottom(m_height) {}

    // Makes the band buffers; false when there is no memory for them.
    bool Allocate() {
        // The band height is as many rows as fit in kBandBytes at 4 bytes a pixel, clamped between
        // 1 and the picture height. A 640-wide picture gives 4194304 / 2560 = 1638 rows, so a
        // 480-row picture arrives in one band.
        const std::int64_t rowPixels = std::max<std::int64_t>(1, std::int64_t(m_width) * 4);
        m_bandRows =
            int(std::clamp<std::int64_t>(kBandBytes / rowPixels, 1, std::max(1, m_height)));
        try {
            m_band = QImage(std::max(1, m_width), m_bandRows, QImage::Format_RGB32);
            // Reserves room for one band of converted bytes plus one write piece, covering the
            // unsent tail Write keeps before it fetches more.
            m_bytes.reserve(std::size_t(m_rowBytes * m_bandRows + kBmpWritePiece));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return !m_band.isNull();
    }

    // Fetches the next band up the picture into the pending bytes; false when the rows
    // cannot be had.
    bool FetchBand() {
        // The last band is shorter when the height is not a multiple of the band height, and the
        // band image is cut to match. Once every row is fetched, rows is 0 and the call fails.
        const int rows = std::min(m_bandRows, m_nextBottom);
        const int top = m_nextBottom - rows;
        if (m_band.height() != rows) {
            m_band = m_band.copy(0, 0, m_band.width(), rows);
        }
        // The source may replace the band image, so its size is checked again after the call.
        if (rows <= 0 || !m_source(top, m_band) || m_band.height() != rows ||
            m_band.width() < m_width) {
            return false;
        }
        if (m_band.format() != QImage::Format_RGB32) {
            m_band = m_band.convertToFormat(QImage::Format_RGB32);
        }
        const std::size_t start = m_bytes.size();
        m_bytes.resize(start + std::size_t(m_rowBytes) * rows);
        unsigned char* out = m_bytes.data() + start;
        // Each band is converted from its bottom row up, so the stream stays bottom row first
        // across bands.
        for (int y = rows - 1; y >= 0; --y, out += m_rowBytes) {
            ConvertRow(reinterpret_cast<const QRgb*>(m_band.constScanLine(y)), m_width, m_bitCount,
                       m_palette, out, m_rowBytes);
        }
        // The boundary moves up only after a whole band has been converted.
        m_nextBottom = top;
        return true;
    }

    std::vector<unsigned char>& Pending() { return m_bytes; }

private:
    int m_width;
    int m_height;
    int m_bitCount;
    std::int64_t m_rowBytes;
    // This is a reference, so the BandSource must outlive this object; CBmpWriter keeps it in
    // m_source.
    const BandSource& m_source;
    PaletteMatcher m_palette;
    int m_nextBottom;
    int m_bandRows = 1;
    QImage m_band;
    std::vector<unsigned char> m_bytes;
};

namespace {

void Report(const char* text, const char* caption) {
    px::ReportMessage(QString::fromLatin1(text), px::MessageIcon::Exclamation, QMessageBox::Ok,
                      QString::fromLatin1(caption));
}

}  // namespace

int DibBitCount(int planes, int bitsPixel) {
    // Rounds planes × bits up to the next supported depth: 1 × 15 gives 16, 2 × 2 gives 4, and
    // anything above 24 gives 32.
    const int bits = planes * bitsPixel;
    for (int rounded : {1, 4, 8, 16, 24}) {
        if (bits <= rounded) {
            return rounded;
        }
    }
    return 32;
}

int DibColorCount(int bitCount) {
    // Palette depths get 2^bits entries (2, 16 or 256); 16 bits and above get none.
    return bitCount < 16 ? 1 << bitCount : 0;
}

std::int64_t DibRowBytes(int width, int bitCount) {
    // Rows are padded to a multiple of four bytes. For example, 3 pixels at 24 bits are 72 bits,
    // and (72 + 31) / 32 = 3 words, which is 12 bytes.
    return ((std::int64_t(width) * bitCount + 31) / 32) * 4;
}

std::unique_ptr<BITMAPINFO> MakeBitmapInfo(const BITMAP& bitmap) {
    const int bitCount = DibBitCount(bitmap.bmPlanes, bitmap.bmBitsPixel);
    const int colors = DibColorCount(bitCount);
    auto info = std::make_unique<BITMAPINFO>();
    info->bmiColors.resize(colors);
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = kBmpInfoHeaderSize;
    h.biWidth = bitmap.bmWidth;
    h.biHeight = bitmap.bmHeight;
    h.biPlanes = static_cast<std::uint16_t>(bitmap.bmPlanes);
    h.biBitCount = static_cast<std::uint16_t>(bitmap.bmBitsPixel);
    h.biCompression = 0;
    // The header keeps the bitmap's own planes and bits for Prepare to round later, but the image
    // size already uses the rounded depth. A negative height gives size 0.
    h.biSizeImage = static_cast<std::uint32_t>(DibRowBytes(bitmap.bmWidth, bitCount) *
                                               std::max(0, bitmap.bmHeight));
    h.biClrUsed = static_cast<std::uint32_t>(colors);
    h.biClrImportant = 0;
    return info;
}

BandSource ImageBands(const QImage& image) {
    // The image is captured by value, and a band that would reach outside it is refused rather
    // than clipped.
    return [image](int top, QImage& band) {
        if (top < 0 || top + band.height() > image.height() || band.width() > image.width()) {
            return false;
        }
        band = image.copy(0, top, band.width(), band.height());
        return !band.isNull();
    };
}

CBmpWriter::CBmpWriter(BITMAPINFO& info, BandSource source)
    : m_info(info), m_source(std::move(source)) {}

CBmpWriter::~CBmpWriter() = default;

BmpWriteStep CBmpWriter::Prepare() {
    BITMAPINFOHEADER& header = m_info.bmiHeader;
    // The pixels come in the rounded bit count, and the header says so.
    const int bitCount = DibBitCount(header.biPlanes, header.biBitCount);
    // Rows is built before the header changes and takes its depth from the same rounding.
    const std::vector<RGBQUAD> table = SystemPalette(bitCount);
    try {
        m_rows = std::make_unique<Rows>(m_info, m_source, table);
    } catch (const std::bad_alloc&) {
        return BmpWriteStep::Memory;
    }
    if (!m_rows->Allocate()) {
        return BmpWriteStep::Memory;
    }
    // Zero or negative sizes are refused as fetch failures. The first band is fetched here, so a
    // source that cannot supply rows fails before anything is written.
    if (header.biHeight <= 0 || header.biWidth <= 0 || !m_rows->FetchBand()) {
        return BmpWriteStep::Fetch;
    }
    // The header is rewritten only after the first band succeeds, so a failing Prepare leaves it
    // untouched.
    header.biBitCount = static_cast<std::uint16_t>(bitCount);
    header.biPlanes = 1;
    // Copies as many entries as both sides have; if bmiColors is longer, the remaining entries are
    // left as they were.
    std::copy_n(table.begin(), std::min(table.size(), m_info.bmiColors.size()),
                m_info.bmiColors.begin());
    return BmpWriteStep::Done;
}

// Must follow a successful Prepare, which creates m_rows and has already fetched the first band.
BmpWriteStep CBmpWriter::Write(QIODevice& out) {
    const QByteArray fileHeader = FileHeaderBytes(m_info.bmiHeader);
    if (!WriteAll(out, fileHeader.constData(), fileHeader.size())) {
        return BmpWriteStep::Header;
    }
    const QByteArray infoBytes = InfoBytes(m_info);
    if (!WriteAll(out, infoBytes.constData(), infoBytes.size())) {
        return BmpWriteStep::ColorTable;
    }

    // Sends exactly biSizeImage bytes in pieces of at most kBmpWritePiece. If the bands run out
    // first, FetchBand fails and the write stops with Fetch.
    std::int64_t remaining = m_info.bmiHeader.biSizeImage;
    std::vector<unsigned char>& pending = m_rows->Pending();
    std::size_t used = 0;
    while (remaining > 0) {
        const std::int64_t piece = std::min<std::int64_t>(remaining, kBmpWritePiece);
        while (std::int64_t(pending.size() - used) < piece) {
            // The sent prefix is dropped before each fetch, so the buffer holds only the unsent
            // tail plus the new band.
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(used));
            used = 0;
            if (!m_rows->FetchBand()) {
                return BmpWriteStep::Fetch;
            }
        }
        if (!WriteAll(out, reinterpret_cast<const char*>(pending.data() + used), piece)) {
            return BmpWriteStep::Pixels;
        }
        used += std::size_t(piece);
        remaining -= piece;
    }
    return BmpWriteStep::Done;
}

BmpWriteStep WriteBmpData(QIODevice& out, BITMAPINFO& info, const BandSource& source) {
    CBmpWriter writer(info, source);
    const BmpWriteStep prepared = writer.Prepare();
    // Writes to any device and returns the step that failed, without showing any message.
    return prepared == BmpWriteStep::Done ? writer.Write(out) : prepared;
}

void WriteBmpFile(const QString& path, BITMAPINFO& info, const BandSource& source) {
    CBmpWriter writer(info, source);
    BmpWriteStep step = writer.Prepare();
    // The save file is opened only after Prepare succeeds. On any failure it is cancelled rather
    // than committed.
    px::AtomicSaveFile file(path);
    if (step == BmpWriteStep::Done) {
        // Unbuffered, so that each piece reaches the system and a failure shows where it is.
        if (!file.Open(QIODevice::Unbuffered)) {
            Report("Failure to create BMP file on hard drive", "CreateFile error");
            return;
        }
        step = writer.Write(file.Device());
    }
    if (step != BmpWriteStep::Done) {
        file.Cancel();
    }
    // Each failing step gets its own message; only a complete write is committed.
    switch (step) {
        case BmpWriteStep::Done:
            if (!file.Commit()) {
                Report("Failure while closing file", "CloseHandle error");
            }
            break;
        case BmpWriteStep::Memory:
            Report("Not enough RAM to save BMP file", "GlobalAlloc error");
            break;
        case BmpWriteStep::Fetch:
            Report("Failure to fetch Device Independent Bitmap", "GetDIBits error");
            break;
        case BmpWriteStep::Header:
            Report("Failure while writing BMP header to file", "WriteFile error");
            break;
        case BmpWriteStep::ColorTable:
            Report("Failure while writing RGBQUAD array to file", "WriteFile error");
            break;
        case BmpWriteStep::Pixels:
            Report("Failure while writing bitmap to file", "WriteFile error");
            break;
    }
}
