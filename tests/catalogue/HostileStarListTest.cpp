/*
 * Feeds the star-list loader with inputs that are not ordinary text files. Each case must end
 * either in exactly one report that names the file, or in a catalogue with the expected star count
 * and finite plane extents. Files are made in a StarListFolder, reports are collected by a
 * ReportCapture, and lines are built with StarListLine. WithValue plants one number in the field
 * that the parser reads as the first position's x. Further tests cover a sparse terabyte file,
 * out-of-range numbers, memory running out partway through a read on a throwing device, and a
 * lowered star-count limit.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>
#include <new>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListReader.h"
#include "platform/FileName.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/fixtures/StarListFile.h"

namespace {

QByteArray Repeated(const QByteArray& line, int count) {
    return line.repeated(count);
}

QByteArray WithValue(const char* number) {
    QByteArray line = StarListLine("Odd", 'G', {0, 0, 0});
    // The number is right-justified into the 9 bytes from offset 77; "1e300", for example, becomes
    // four spaces and then 1e300.
    line.replace(77, 9, QByteArray(number).rightJustified(9, ' '));
    return line + "\n";
}

bool FiniteExtents(const CParallaxisDoc& doc) {
    // Both coordinate types are checked, corners and extents alike; an extent under 1 in either
    // direction fails.
    for (int type = 0; type < 2; ++type) {
        for (const auto& plane : doc.m_planeCorner) {
            for (const auto& corner : plane) {
                const Vector3& p = corner[type];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                    return false;
                }
            }
        }
        if (doc.GetPlaneExtent(type).width() < 1 || doc.GetPlaneExtent(type).height() < 1) {
            return false;
        }
    }
    return true;
}

// Each hostile input ends in a clear message naming the file, or in a sound catalogue; the
// program goes on.
TEST(HostileStarList, EachInputEndsInAMessageOrASoundCatalogue) {
    StarListFolder folder;
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        // Each case holds a maker, so its file is written only when the loop reaches that case.
        return [&folder, name, bytes] { return folder.Write(name, bytes); };
    };
    QString byteName;  // removed by hand: the folder's clean-up cannot name it
    const struct {
        const char* what;
        std::function<QString()> make;
        const char* message;  // part of the one message expected; nullptr for none
        int stars;
    } cases[] = {
        {"an endless stream",
         [&folder] {
             const QString path = folder.Path("z.str");
             // A link to /dev/zero reads forever, so the loader has to refuse it by its file type
             // rather than by reading it.
             QFile::link("/dev/zero", path);
             return path;
         },
         "it is not a regular file", 0},
        {"a FIFO with no writer",
         [&folder] {
             const QString path = folder.Path("f.str");
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         },
         "it is not a regular file", 0},
        {"a folder",
         [&folder] {
             QDir(folder.Path("")).mkdir("d.str");
             return folder.Path("d.str");
         },
         "it is a folder, not a file", 0},
        {"a name longer than the system allows",
         [&folder] { return folder.Path(QString(300, 'n') + ".str"); }, "the name is too long", 0},
        {"a missing file", [&folder] { return folder.Path("gone.str"); }, "the file was not found",
         0},
        {"a file under a file", [&folder] { return folder.Write("plain", "x") + "/a.str"; },
         "a part of the path is not a folder", 0},
        {"a name that is not valid UTF-8",
         [&folder, &byteName] {
             const QString path =
                 px::DecodeFileName(QFile::encodeName(folder.Path("")) + "/caf\xE9\xFF.str");
             const QByteArray bytes = StarListLine("Byte", 'G', {1, 2, 3});
             // Written with fopen on the encoded bytes so that the name reaches the file system
             // unchanged; a name that is not valid UTF-8 must still load its one star.
             FILE* out = std::fopen(px::EncodeFileName(path).constData(), "wb");
             std::fwrite(bytes.constData(), 1, bytes.size(), out);
             std::fclose(out);
             return byteName = path;
         },
         nullptr, 1},
        {"one line of 1 MB",
         write("mb.str", StarListLine("Wide", 'K', {1, 2, 3}) +
                             QByteArray(StarListText::kLineLimit - 131, 'w') + "\n"),
         nullptr, 1},
        {"one line of 5 MB and no line feed",
         write("huge.str", StarListLine("Huge", 'K', {1, 2, 3}) +
                               QByteArray(5 * StarListText::kLineLimit, 'h')),
         nullptr, 1},
        {"200 000 lines",
         write("many.str", Repeated(StarListLine("S", 'M', {1, 1, 1}) + "\n", 200000)), nullptr,
         200000},
        {"only carriage returns", write("cr.str", QByteArray(100000, '\r')), nullptr, 1},
        {"NUL bytes inside lines",
         write("nul.str", QByteArray("\0\0\0\0\0\0\0\0\0\0\0N\0me\n", 16).repeated(3)), nullptr, 3},
        {"a number beyond the double range", write("big.str", WithValue("1e999")), nullptr, 1},
        {"a negative number beyond the range", write("neg.str", WithValue("-1e999")), nullptr, 1},
        {"a number below the smallest", write("tiny.str", WithValue("1e-400")), nullptr, 1},
        {"a stray value of 1e300", write("far.str", WithValue("1e300")), nullptr, 1},
    };
    for (const auto& c : cases) {
        CParallaxisDoc doc;
        const QString path = c.make();
        // Created after make(), so only reports from the load itself are counted.
        ReportCapture capture;
        doc.LoadStarList(path);
        if (c.message) {
            ASSERT_EQ(capture.messages.size(), 1u) << c.what;
            const QString& text = capture.messages[0].text;
            EXPECT_TRUE(text.contains(c.message)) << c.what << ": " << text.toStdString();
            // The message must carry the path in the system's own separators.
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path)))
                << c.what << ": " << text.toStdString();
        } else {
            EXPECT_TRUE(capture.messages.empty())
                << c.what << ": " << capture.messages[0].text.toStdString();
        }
        EXPECT_EQ(doc.GetStarCount(), c.stars) << c.what;
        EXPECT_TRUE(FiniteExtents(doc)) << c.what;
    }
    ::unlink(px::EncodeFileName(byteName).constData());
}

TEST(HostileStarList, ATerabyteHoleInsideALineIsSteppedOver) {
    StarListFolder folder;
    const QString path = folder.Write("sparse.str", StarListLine("First", 'G', {1, 0, 0}) + "\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A sparse hole of 2^40 zero bytes after the first line's line feed; the test is skipped where
    // the file system cannot grow a file that far.
    const qint64 hole = qint64(1) << 40;
    if (!file.resize(file.size() + hole)) {
        GTEST_SKIP() << "the file system holds no file of a terabyte";
    }
    file.seek(file.size());
    file.write("\n" + StarListLine("Last", 'K', {2, 0, 0}) + "\n");
    file.close();
    CParallaxisDoc doc;
    doc.LoadStarList(path);
    // The line of NULs is a star too, whose name of NULs sorts first.
    ASSERT_EQ(doc.GetStarCount(), 3);
    EXPECT_EQ(doc.GetStarName(0), QByteArray(30, '\0'));
    EXPECT_EQ(doc.GetStarName(1).trimmed(), "First");
    EXPECT_EQ(doc.GetStarName(2).trimmed(), "Last");
}

TEST(HostileStarList, NumbersOutsideTheRangeReadAsZero) {
    // Values that overflow, underflow or use a d exponent must all read as 0.
    for (const char* number : {"1e999", "-1e999", "1e-400", "1d999"}) {
        EXPECT_EQ(ParseStarLine(WithValue(number)).m_position[0].x, 0.0) << number;
    }
    // 1e300 is in range and is kept exactly, unlike the values above.
    EXPECT_EQ(ParseStarLine(WithValue("1e300")).m_position[0].x, 1e300);
}

TEST(HostileStarList, AWideFileNamesItsPlaneExtentWithinRange) {
    StarListFolder folder;
    CParallaxisDoc doc;
    doc.LoadStarList(folder.Write("far.str", WithValue("1e300")));
    // The extent for a coordinate of 1e300 stops at the largest int rather than overflowing.
    EXPECT_EQ(doc.GetPlaneExtent(0).width(), std::numeric_limits<int>::max());
}

// Gives its bytes, then runs out of memory as a read would.
class ExhaustingDevice : public QIODevice {
public:
    explicit ExhaustingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (m_at >= m_bytes.size()) {
            // Once its bytes are used up, the next read throws bad_alloc, the way an allocation
            // during reading would.
            throw std::bad_alloc();
        }
        const qint64 n = std::min<qint64>(max, m_bytes.size() - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, n);
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
};

TEST(HostileStarList, OutOfMemoryInTheFirstPassIsReportedAndLoadsNothing) {
    StarListFolder folder;
    CParallaxisDoc doc;
    // A catalogue is loaded first, to show that the failed read leaves nothing of it behind.
    doc.LoadStarList(folder.Write("old.str", StarListLine("Old", 'G', {5, 5, 5})));
    // Seven whole lines and then a partial one, so the failure comes while star 8 is being read.
    ExhaustingDevice device(Repeated(StarListLine("S", 'G', {1, 1, 1}) + "\n", 7) + "partial");
    device.open(QIODevice::ReadOnly);
    ReportCapture capture;
    doc.ReadStarList(device, "/data/stream.str");
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "Out of memory error while loading star #8");
    EXPECT_EQ(doc.GetStarCount(), 0);
    // An empty catalogue has an extent of 1 by 1.
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(1, 1));
}

TEST(HostileStarList, MoreLinesThanAStarIndexHoldsAreTooManyStars) {
    StarListFolder folder;
    const QString path = folder.Write("count.str", Repeated("\n", 101));
    // 101 empty lines against a limit of 100.
    const qint64 previous = SetStarCountLimit(100);
    CParallaxisDoc doc;
    ReportCapture capture;
    doc.LoadStarList(path);
    // Restored before any assertion, because a failing ASSERT returns early and would leave the
    // limit lowered for later tests.
    SetStarCountLimit(previous);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].text.contains("too many stars"));
    EXPECT_TRUE(capture.messages[0].text.contains(path));
    EXPECT_EQ(doc.GetStarCount(), 0);
    // The file name is kept even though no star is loaded.
    EXPECT_EQ(doc.m_strStarFile, path);
}

}  // namespace
