/*
 * Tests the BMP writer at several levels. DibBitCount and MakeBitmapInfo are checked for the
 * depth, image size and palette length they choose. WriteBmpData writes into RecordingDevice,
 * which keeps every write's bytes and size and can refuse writes past a byte limit, so the file
 * layout, the size of each write and the step at which a failure stops can all be read back.
 * WriteBmpFile is checked by reading its output with Qt's BMP reader and by the messages it
 * reports when rows cannot be fetched, the folder is missing or a write fails, and in the last
 * case the old file must be left untouched.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/ReportCapture.h"
#include "view/BmpExport.h"

namespace {

// Keeps every write's size; fails every write from byte `failAt` on.
class RecordingDevice : public QIODevice {
public:
    // Unbuffered, so each write by the code under test reaches writeData as one call and writes
    // holds the sizes the writer chose.
    explicit RecordingDevice(qint64 failAt = -1) : m_failAt(failAt) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    std::vector<qint64> writes;
    QByteArray data;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write that would cross m_failAt is refused whole and none of it is kept; -1 never refuses.
    // With m_failAt 14 the 14-byte file header fits (0 + 14 is not over 14) but the next 40-byte
    // write is refused.
    qint64 writeData(const char* bytes, qint64 size) override {
        if (m_failAt >= 0 && data.size() + size > m_failAt) {
            return -1;
        }
        writes.push_back(size);
        data.append(bytes, size);
        return size;
    }

private:
    qint64 m_failAt;
};

// Reads a little-endian field of size bytes starting at at, building from the most significant
// byte down, so bytes 28 00 00 00 give 40.
std::uint32_t Le(const QByteArray& bytes, int at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Every channel varies with position and is masked to 0..255, e.g. red at x = 40 is 280 & 0xFF =
// 24, so read-back mismatches cannot hide behind repeated pixels.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 7 & 0xFF, y * 3 & 0xFF, (x + y) & 0xFF));
        }
    }
    return image;
}

// Stripes of colours every palette holds.
QImage Stripes(int width, int height, std::initializer_list<QRgb> colours) {
    const std::vector<QRgb> list(colours);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colour steps every 3 columns and every 2 rows: x = 7, y = 5 picks entry (2 + 2)
            // % size.
            image.setPixel(x, y, list[(x / 3 + y / 2) % list.size()]);
        }
    }
    return image;
}

TEST(BmpExport, BitCountsRoundUp) {
    // Each count 0..32 maps to the smallest of 1, 4, 8, 16, 24 and 32 that holds it, with 0 giving
    // 1.
    const int expected[33] = {1,  1,  4,  4,  4,  8,  8,  8,  8,  16, 16, 16, 16, 16, 16, 16, 16,
                              24, 24, 24, 24, 24, 24, 24, 24, 32, 32, 32, 32, 32, 32, 32, 32};
    for (int bits = 0; bits <= 32; ++bits) {
        EXPECT_EQ(DibBitCount(1, bits), expected[bits]) << bits;
    }
    EXPECT_EQ(DibBitCount(4, 1), 4);
    // Counts over 32 are held at 32.
    EXPECT_EQ(DibBitCount(1, 48), 32);
}

TEST(BmpExport, FileLayoutForEachDepth) {
    // Rows are padded to a multiple of 4 bytes: 641 pixels need 1923 bytes at 24 bits, giving
    // 1924, 321 at 4 bits giving 324, and 81 at 1 bit giving 84. Depths of 8 bits and below carry
    // 2^bits palette entries, deeper ones none.
    struct Case {
        int width, height, bits;
        int colors;
        std::int64_t rowBytes;
    } cases[] = {
        {640, 480, 24, 0, 1920}, {640, 480, 32, 0, 2560}, {640, 480, 8, 256, 640},
        {641, 480, 24, 0, 1924}, {640, 480, 16, 0, 1280}, {641, 7, 4, 16, 324},
        {641, 7, 1, 2, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        auto info = MakeBitmapInfo({c.width, c.height, 1, c.bits});
        const std::uint32_t size = std::uint32_t(c.rowBytes * c.height);
        EXPECT_EQ(info->bmiHeader.biSizeImage, size);
        EXPECT_EQ(info->bmiColors.size(), size_t(c.colors));
        RecordingDevice out;
        ASSERT_EQ(WriteBmpData(out, *info, ImageBands(Gradient(c.width, c.height))),
                  BmpWriteStep::Done);
        const QByteArray& f = out.data;
        // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per
        // palette entry: 54 + 1024 = 1078 at 8 bits.
        const std::uint32_t offset = 54 + 4 * c.colors;
        ASSERT_EQ(f.size(), qint64(offset + size));
        EXPECT_EQ(f.left(2), QByteArray("BM"));
        EXPECT_EQ(Le(f, 2, 4), offset + size);
        EXPECT_EQ(Le(f, 6, 4), 0u);
        EXPECT_EQ(Le(f, 10, 4), offset);
        EXPECT_EQ(Le(f, 14, 4), 40u);
        EXPECT_EQ(Le(f, 18, 4), std::uint32_t(c.width));
        // A positive height, so rows are stored bottom-up as the BMP format defines.
        EXPECT_EQ(Le(f, 22, 4), std::uint32_t(c.height));
        EXPECT_EQ(Le(f, 26, 2), 1u);
        EXPECT_EQ(Le(f, 28, 2), std::uint32_t(c.bits));
        EXPECT_EQ(Le(f, 30, 4), 0u);
        EXPECT_EQ(Le(f, 34, 4), size);
        EXPECT_EQ(Le(f, 38, 4), 0u);
        EXPECT_EQ(Le(f, 42, 4), 0u);
        EXPECT_EQ(Le(f, 46, 4), std::uint32_t(c.colors));
        EXPECT_EQ(Le(f, 50, 4), 0u);
        // Padding bytes at the end of the first row are zero.
        for (std::int64_t i = (std::int64_t(c.width) * c.bits + 7) / 8; i < c.rowBytes; ++i) {
            EXPECT_EQ(f[qsizetype(offset + i)], '\0');
        }
    }
}

// After the two header writes, pixels go out in 1024-byte pieces with a shorter last one: 640 × 24
// gives 1920 × 480 = 921600 bytes, exactly 900 pieces, while 641 gives 1924 × 480 = 923520, which
// is 901 full pieces and 896 bytes.
TEST(BmpExport, PixelsGoOutIn1024BytePieces) {
    struct Case {
        int width;
        size_t fullPieces;
        qint64 last;
    } cases[] = {{640, 900, 1024}, {641, 901, 896}};
    for (const Case& c : cases) {
        auto info = MakeBitmapInfo({c.width, 480, 1, 24});
        RecordingDevice out;
        ASSERT_EQ(WriteBmpData(out, *info, ImageBands(Gradient(c.width, 480))), BmpWriteStep::Done);
        ASSERT_GE(out.writes.size(), 3u);
        EXPECT_EQ(out.writes[0], 14);
        EXPECT_EQ(out.writes[1], 40);
        const std::vector<qint64> pixels(out.writes.begin() + 2, out.writes.end());
        // A full last piece is counted in fullPieces; a short one adds one more write.
        const size_t count = c.last == 1024 ? c.fullPieces : c.fullPieces + 1;
        ASSERT_EQ(pixels.size(), count) << c.width;
        EXPECT_EQ(std::count(pixels.begin(), pixels.end() - 1, 1024), qint64(count - 1));
        EXPECT_EQ(pixels.back(), c.last);
    }
}

TEST(BmpExport, ReadsBackAsTheImageAtEveryDepth) {
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    struct Case {
        int bits;
        QImage image;
        // Largest allowed channel difference on read-back; only the 16-bit case, which keeps fewer
        // bits per channel, allows any.
        int tolerance;
    } cases[] = {
        // Over 4 MB: fetched in more than one band.
        {24, Gradient(1100, 1000), 0},
        {32, Gradient(301, 203), 0},
        {16, Gradient(301, 203), 8},
        {8,
         Stripes(301, 203,
                 {black, white, qRgb(255, 0, 0), qRgb(128, 128, 128), qRgb(0, 255, 255),
                  qRgb(51, 102, 153)}),
         0},
        {4,
         Stripes(301, 203, {black, white, qRgb(255, 0, 0), qRgb(128, 128, 128), qRgb(0, 128, 0)}),
         0},
        {1, Stripes(301, 203, {black, white}), 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const QString path = dir.filePath(QStringLiteral("out%1.bmp").arg(c.bits));
        auto info = MakeBitmapInfo({c.image.width(), c.image.height(), 1, c.bits});
        WriteBmpFile(path, *info, ImageBands(c.image));
        QImage back(path, "BMP");
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back.size(), c.image.size());
        // Converted so palette and 16-bit images compare through pixel() like the 32-bit source.
        back = back.convertToFormat(QImage::Format_RGB32);
        int worst = 0;
        for (int y = 0; y < back.height(); ++y) {
            for (int x = 0; x < back.width(); ++x) {
                const QRgb a = back.pixel(x, y), b = c.image.pixel(x, y);
                // Keeps the largest difference of any channel at any pixel.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

// A failAt of 14 lets the file header through and refuses the 40-byte info header, which is
// reported as the ColorTable step, so that step covers the info header too. At 8 bits the palette
// is 1024 bytes, so 54 + 1023 falls inside it, and 54 + 1024 + 4096 falls within the 10000 bytes
// of pixels.
TEST(BmpExport, EachWriteFailureStopsAtItsStep) {
    struct Case {
        qint64 failAt;
        BmpWriteStep step;
    } cases[] = {{0, BmpWriteStep::Header},
                 {14, BmpWriteStep::ColorTable},
                 {54 + 1023, BmpWriteStep::ColorTable},
                 {54 + 1024 + 4096, BmpWriteStep::Pixels}};
    for (const Case& c : cases) {
        auto info = MakeBitmapInfo({100, 100, 1, 8});
        RecordingDevice out(c.failAt);
        EXPECT_EQ(WriteBmpData(out, *info, ImageBands(Gradient(100, 100))), c.step) << c.failAt;
    }
}

TEST(BmpExport, RowsThatCannotBeHadAreReportedAndNothingIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.bmp"));
    auto info = MakeBitmapInfo({10, 10, 1, 24});
    ReportCapture capture;
    // A fetcher that returns false for every band stands for rows that cannot be had.
    WriteBmpFile(path, *info, [](int, QImage&) { return false; });
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text,
              QStringLiteral("Failure to fetch Device Independent Bitmap"));
    EXPECT_EQ(capture.messages[0].caption, QStringLiteral("GetDIBits error"));
    EXPECT_EQ(capture.messages[0].icon, px::MessageIcon::Exclamation);
    // Neither the target nor any other file is left in the folder.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(BmpExport, FolderThatCannotTakeTheFileIsReported) {
    QTemporaryDir dir;
    auto info = MakeBitmapInfo({10, 10, 1, 24});
    ReportCapture capture;
    // Missing folders are not created; the open fails and is reported.
    WriteBmpFile(dir.filePath(QStringLiteral("missing/folder/x.bmp")), *info,
                 ImageBands(Gradient(10, 10)));
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, QStringLiteral("Failure to create BMP file on hard drive"));
    EXPECT_EQ(capture.messages[0].caption, QStringLiteral("CreateFile error"));
}

// The system refuses writes past a file-size limit: the write fails part way through.
TEST(BmpExport, FailingWriteLeavesTheOldFileAsItWas) {
    // Small, pixels of exactly one write buffer, and many buffers.
    const struct {
        int width, height, bits;
    } images[] = {{10, 10, 32}, {64, 64, 32}, {640, 480, 24}};
    for (const auto& image : images) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.bmp"));
        const BITMAP bitmap{image.width, image.height, 1, image.bits};
        {
            auto info = MakeBitmapInfo(bitmap);
            WriteBmpFile(path, *info, ImageBands(Gradient(image.width, image.height)));
        }
        // Size of a complete file, from which FailingLimits picks limits that stop a write part
        // way.
        const qint64 size = QFileInfo(path).size();
        ASSERT_GT(size, 54) << image.width;
        for (const qint64 limit : FailingLimits(size)) {
            {
                // The old file is rewritten before each try, so every limit starts from the same
                // known contents.
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("a good file");
            }
            auto info = MakeBitmapInfo(bitmap);
            ReportCapture capture;
            {
                // Scoped so the limit covers only this write.
                FileSizeLimit limited(limit);
                WriteBmpFile(path, *info, ImageBands(Gradient(image.width, image.height)));
            }
            ASSERT_EQ(capture.messages.size(), 1u) << size << " " << limit;
            EXPECT_EQ(capture.messages[0].text,
                      QStringLiteral("Failure while writing bitmap to file"));
            EXPECT_EQ(capture.messages[0].caption, QStringLiteral("WriteFile error"));
            EXPECT_EQ(FileBytes(path), QByteArray("a good file")) << size << " " << limit;
            // No partial or temporary file is left beside the old one.
            EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("old.bmp")});
        }
    }
}

}  // namespace
