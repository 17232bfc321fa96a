#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// Windows bitmap files: the file header, the 40-byte information header, the colour table and
// the pixel rows, bottom row first, each padded to 4 bytes. Every field little-endian.

// The description of the bitmap a file is made from.
struct BITMAP {
    int bmWidth = 0;
    int bmHeight = 0;
    int bmPlanes = 1;
    int bmBitsPixel = 32;
};

struct RGBQUAD {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

// The information header and its colour table: one block, zeros until filled.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    std::vector<RGBQUAD> bmiColors;
};

inline constexpr int kBmpFileHeaderSize = 14;
inline constexpr int kBmpInfoHeaderSize = 40;
inline constexpr int kBmpWritePiece = 1024;

// planes x bits per pixel rounded up to 1, 4, 8, 16, 24 or 32.
int DibBitCount(int planes, int bitsPixel);
// Colour-table entries for a bit count: 2, 16 or 256 below 16 bits, else 0.
int DibColorCount(int bitCount);
// ((width x bitCount + 31) / 32) x 4, in 64 bits.
std::int64_t DibRowBytes(int width, int bitCount);

// The header for the bitmap (its own planes and bits per pixel) and room for its colour
// table, which stays zero until the pixels are fetched.
std::unique_ptr<BITMAPINFO> MakeBitmapInfo(const BITMAP& bitmap);

// Fills `band` (already of the image's width and the band's height) with the picture's rows
// from `top` down; false when the rows cannot be had.
using BandSource = std::function<bool(int top, QImage& band)>;
// The source of a whole image held in memory.
BandSource ImageBands(const QImage& image);

// Where writing stopped.
enum class BmpWriteStep { Done, Memory, Fetch, Header, ColorTable, Pixels };

// Fetches the picture band by band in the header's format, fills the colour table and writes
// the file header, the information block and the pixels (in pieces of 1 024 bytes).
class CBmpWriter {
public:
    CBmpWriter(BITMAPINFO& info, BandSource source);
    ~CBmpWriter();
    CBmpWriter(const CBmpWriter&) = delete;
    CBmpWriter& operator=(const CBmpWriter&) = delete;

    // Makes the buffers and fetches the first band: Done, Memory or Fetch.
    BmpWriteStep Prepare();
    // After a successful Prepare: everything else, to `out`.
    BmpWriteStep Write(QIODevice& out);

private:
    class Rows;
    BITMAPINFO& m_info;
    BandSource m_source;
    std::unique_ptr<Rows> m_rows;
};

// Prepare, then Write.
BmpWriteStep WriteBmpData(QIODevice& out, BITMAPINFO& info, const BandSource& source);

// Writes the file at `path`: complete, or not at all (a file already there stays as it was).
// Every failure is reported in an exclamation box with its own caption.
void WriteBmpFile(const QString& path, BITMAPINFO& info, const BandSource& source);
