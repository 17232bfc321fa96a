/*
 * Pins the byte layout of a saved view file and checks that a failed save does no harm.
 * ViewFileBytes builds a file from a length-prefixed star-list path, WriteViewPart's 274-byte
 * fixed settings block and a counted, class-tagged list of star lines. The format tests read
 * fields at fixed offsets, parse whole files with ParseViewFile, and expect truncated or damaged
 * input to raise CArchiveException with a given message. The save tests drive
 * CParallaxisDoc::SaveViewFile with views whose Serialize throws or writes a chosen number of
 * bytes, then check the one reported message, the old file's bytes and the folder's contents.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <string>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListView.h"
#include "catalogue/ViewFile.h"
#include "platform/Archive.h"
#include "platform/FileName.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/fixtures/StarListFile.h"

namespace {

// Settings whose every field differs from its neighbours, so a field out of place shows.
SavedViewSettings DistinctSettings() {
    SavedViewSettings s;
    s.m_viewMode = 2;
    s.m_showNames = 1;
    s.m_showLines = 2;
    s.m_lineLimit = 2.25;
    s.m_showLineLimit = 3;
    s.m_showLineClosest = 4;
    s.m_showCustomLines = 5;
    s.m_showXYZAxis = 6;
    s.m_showXYPlane = 7;
    s.m_showXZPlane = 8;
    s.m_showYZPlane = 9;
    s.m_showLineAltXY = 10;
    s.m_showLineAltXZ = 11;
    s.m_showLineAltYZ = 12;
    s.m_showLineShadow = 13;
    s.m_showRadials = 14;
    s.m_showCoords = 15;
    s.m_coordType = 1;
    for (int i = 0; i < 8; ++i) {
        s.m_showClass[i] = 20 + i;
        s.m_classColor[i] = 0x00300000u + i;
    }
    s.m_showBitmapStars = 28;
    s.m_scale[0] = 150.5;
    s.m_scale[1] = 75.25;
    s.m_scaleIndex = 0;
    s.m_viewAngle = 52.5;
    s.m_eyeOffset = 0.7;
    s.m_bgColor = 0x00102030;
    s.m_lineColor = 0x00112233;
    s.m_nameColor = 0x00445566;
    s.m_coordColor = 0x00778899;
    s.m_altColor = 0x00AABBCC;
    s.m_planeXYColor = 0x00010203;
    s.m_planeXZColor = 0x00040506;
    s.m_planeYZColor = 0x00070809;
    s.m_axisColor = 0x000A0B0C;
    s.m_showDecimalCoord = 29;
    s.m_azimuth = 1.25;
    s.m_polarAngle = 0.5;
    s.m_distance = 12.0;
    s.m_distanceFilterLimit = 33.5;
    s.m_distanceFilter = 30;
    s.m_origin = {1.5, -2.5, 3.5};
    return s;
}

// Builds a whole view file in memory in the order the parser reads it: WriteString puts the path
// after its length byte, so a 17-character path takes 18 bytes, and then WriteViewPart adds the
// settings and lines.
QByteArray ViewFileBytes(const QByteArray& path, SavedViewSettings settings,
                         std::vector<CStarLine> lines) {
    QByteArray bytes;
    CArchive ar(bytes, CArchive::store);
    ar.WriteString(path);
    WriteViewPart(ar, settings, lines);
    return bytes;
}

// The second and third lines reuse the first one's class, so the list holds one new-class header
// and then class references; the lengths 2.5, 1.0 and 0.125 are exact in binary.
const std::vector<CStarLine> kThreeLines = {{3, 7, 2.5}, {0, 1, 1.0}, {2, 4, 0.125}};

// Reads a little-endian T at a byte offset; the caller keeps offset plus sizeof(T) within bytes.
template <typename T>
T At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Returns the CArchiveException message that ParseViewFile throws, or "none" when the bytes parse;
// any other exception escapes to the test.
std::string RefusalOf(const QByteArray& bytes) {
    try {
        ParseViewFile(bytes);
    } catch (const CArchiveException& e) {
        return e.what();
    }
    return "none";
}

TEST(ViewFileFormat, FixedPartInFileOrderAndThreeLines) {
    const QByteArray bytes = ViewFileBytes("C:\\STARS\\NEAR.STR", DistinctSettings(), kThreeLines);
    // 361 = 18 path bytes + 274 fixed bytes + 69 line bytes. The 69 are a 2-byte count, a 15-byte
    // class header (ff ff tag, 2-byte schema, 2-byte name length, 9-byte name), one 16-byte line,
    // and two lines that each take a 2-byte class reference plus 16 bytes.
    ASSERT_EQ(bytes.size(), 361);
    EXPECT_EQ(bytes.left(18), QByteArray("\x11"
                                         "C:\\STARS\\NEAR.STR"));

    // v is where the fixed settings start. The offsets show 2-, 4- and 8-byte fields packed with
    // no padding: the mode at v+0..1, m_showNames at v+2..5, m_showLines at v+6..9 and m_lineLimit
    // at v+10..17.
    const qsizetype v = 18;
    EXPECT_EQ(At<qint16>(bytes, v + 0), 2);
    EXPECT_EQ(At<qint32>(bytes, v + 6), 2);
    EXPECT_EQ(At<double>(bytes, v + 10), 2.25);
    EXPECT_EQ(At<qint32>(bytes, v + 66), 15);
    EXPECT_EQ(At<qint16>(bytes, v + 70), 1);
    // m_showClass[7] holds 20 + 7; the eight 4-byte entries run from v+72 to where
    // m_showBitmapStars starts at v+104.
    EXPECT_EQ(At<qint32>(bytes, v + 72 + 7 * 4), 27);
    EXPECT_EQ(At<qint32>(bytes, v + 104), 28);
    EXPECT_EQ(At<double>(bytes, v + 116), 75.25);
    EXPECT_EQ(At<qint16>(bytes, v + 124), 0);
    EXPECT_EQ(At<double>(bytes, v + 126), 52.5);
    EXPECT_EQ(At<double>(bytes, v + 134), 0.7);
    // Colours are stored as 4 little-endian bytes, so 0x00102030 appears as 30 20 10 00.
    EXPECT_EQ(bytes.mid(v + 142, 4).toHex(' '), "30 20 10 00");
    // The first class colour starts 16 bytes after the background colour ends.
    EXPECT_EQ(At<quint32>(bytes, v + 162), 0x00300000u);
    EXPECT_EQ(At<quint32>(bytes, v + 206), 0x000A0B0Cu);
    EXPECT_EQ(At<qint32>(bytes, v + 210), 29);
    EXPECT_EQ(At<double>(bytes, v + 214), 1.25);
    EXPECT_EQ(At<double>(bytes, v + 238), 33.5);
    EXPECT_EQ(At<qint32>(bytes, v + 246), 30);
    EXPECT_EQ(At<double>(bytes, v + 250), 1.5);
    EXPECT_EQ(At<double>(bytes, v + 266), 3.5);

    // The lines follow the fixed part: count 3, the ff ff new-class tag, schema bytes 01 01, name
    // length 9 and "CStarLine". Next comes the first line as two 4-byte star indices and an 8-byte
    // length, then at offset 33 the tag 01 80, which refers back to class 1.
    const QByteArray lines = bytes.mid(v + 274);
    EXPECT_EQ(lines.left(35).toHex(' '),
              "03 00 ff ff 01 01 09 00 43 53 74 61 72 4c 69 6e 65 03 00 00 00 07 00 00 00 00 00 "
              "00 00 00 00 04 40 01 80");
    // The third line's tag comes one 18-byte line (2-byte tag + 16 bytes) after the second line's
    // tag at 33.
    EXPECT_EQ(lines.mid(33 + 18, 2).toHex(' '), "01 80");
}

TEST(ViewFileFormat, NoLinesEndWithAZeroCount) {
    const QByteArray bytes = ViewFileBytes("C:\\STARS\\NEAR.STR", DistinctSettings(), {});
    // With no lines, only the 2-byte zero count follows the fixed part and no class header is
    // written.
    EXPECT_EQ(bytes.size(), 18 + 274 + 2);
    EXPECT_EQ(bytes.right(2).toHex(' '), "00 00");
}

TEST(ViewFileFormat, ReadsBackEveryFieldAndLine) {
    const SavedViewSettings written = DistinctSettings();
    const QByteArray bytes = ViewFileBytes("C:\\STARS\\NEAR.STR", written, kThreeLines);
    const SavedViewFile read = ParseViewFile(bytes);
    EXPECT_EQ(read.starFile, QStringLiteral("C:\\STARS\\NEAR.STR"));
    EXPECT_EQ(read.view.lines, kThreeLines);
    // The settings written again give the same bytes: every field came back.
    EXPECT_EQ(ViewFileBytes("C:\\STARS\\NEAR.STR", read.view.settings, kThreeLines), bytes);
}

TEST(ViewFileFormat, ScaleIndexFollowsTheMode) {
    struct Case {
        short mode;
        short storedIndex;
        short index;
    };
    // Once the stored index is in range, it is replaced on reading: in these cases mode 3 reads
    // back as index 1 and the other modes as 0, whichever of 0 or 1 was stored.
    for (const Case c : {Case{3, 0, 1}, Case{0, 1, 0}, Case{3, 1, 1}, Case{2, 0, 0}}) {
        SavedViewSettings s = DistinctSettings();
        s.m_viewMode = c.mode;
        s.m_scaleIndex = c.storedIndex;
        EXPECT_EQ(ParseViewFile(ViewFileBytes("a.str", s, {})).view.settings.m_scaleIndex, c.index)
            << c.mode << " " << c.storedIndex;
    }
}

TEST(ViewFileFormat, PathIsTheLocalEncodingAndTheWideFormReads) {
    const QString path = QStringLiteral("/data/St\u00e4rne/n\u00e4he.str");
    // The path is written in the local 8-bit encoding and must decode back to the same text.
    QByteArray bytes = ViewFileBytes(path.toLocal8Bit(), DistinctSettings(), {});
    EXPECT_EQ(ParseViewFile(bytes).starFile, path);

    // Builds the wide form: bytes ff fe ff, a one-byte character count, then each UTF-16 unit with
    // its low byte first.
    QByteArray wide = QByteArray::fromHex("fffeff") + char(path.size());
    for (QChar c : path) {
        wide += char(c.unicode() & 0xFF);
        wide += char(c.unicode() >> 8);
    }
    // Swaps only the length byte and the encoded path, so the view part after them stays at the
    // same bytes.
    bytes.replace(0, 1 + path.toLocal8Bit().size(), wide);
    EXPECT_EQ(ParseViewFile(bytes).starFile, path);
}

TEST(ViewFileFormat, APathKeepsBytesThatAreNotValidText) {
    // The cases are plain ASCII, valid UTF-8, bytes that are not valid UTF-8 and a lone lead byte;
    // each must come back byte for byte through EncodeFileName.
    const QByteArray cases[] = {"C:\\STARS\\NEAR.STR", "/data/St\xC3\xA4rne.str",
                                "/data/caf\xE9\xFF.str", "\x80\xC3"};
    for (const QByteArray& path : cases) {
        const SavedViewFile read = ParseViewFile(ViewFileBytes(path, DistinctSettings(), {}));
        EXPECT_EQ(px::EncodeFileName(read.starFile), path) << path.toHex().data();
    }
}

TEST(ViewFileFormat, DamagedFilesAreRefused) {
    const QByteArray good = ViewFileBytes("C:\\STARS\\NEAR.STR", DistinctSettings(), kThreeLines);
    // Every proper prefix of a good file, from empty to one byte short, must be refused rather
    // than read as a shorter view.
    for (qsizetype length = 0; length < good.size(); ++length) {
        EXPECT_NE(RefusalOf(good.left(length)), "none") << length;
    }
    const qsizetype view = 18;
    // firstTag is the ff ff tag after the 2-byte line count. From there, +2 is the schema, +4 the
    // name length, +6 the name, and +31 the second line's 01 80 reference (15-byte header +
    // 16-byte line).
    const qsizetype firstTag = view + 274 + 2;
    // Returns a copy of the good file with bytes overwritten at the given offset; the file's
    // length is unchanged.
    const auto with = [&](qsizetype at, const QByteArray& replacement) {
        QByteArray bytes = good;
        bytes.replace(at, replacement.size(), replacement);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* cause;
    };
    // Each case breaks one rule. The last one writes the ffff escape and then a 32-bit count of
    // 65536 that the remaining bytes cannot hold.
    const Case cases[] = {
        {"mode 7", with(view, QByteArray::fromHex("0700")),
         "its display mode 7 is not one of 0 to 3"},
        {"mode -1", with(view, QByteArray::fromHex("ffff")),
         "its display mode -1 is not one of 0 to 3"},
        {"coordinate type 2", with(view + 70, QByteArray::fromHex("0200")),
         "its coordinate type 2 is not one of 0 to 1"},
        {"scale index 5", with(view + 124, QByteArray::fromHex("0500")),
         "its scale index 5 is not one of 0 to 1"},
        {"wrong schema", with(firstTag + 2, QByteArray::fromHex("0001")),
         "its class \"CStarLine\" has version 100, not 101"},
        {"unknown class", with(firstTag + 6, "CStarLinX"),
         "it names the unknown class \"CStarLinX\""},
        {"64-byte name", with(firstTag + 4, QByteArray::fromHex("4000")),
         "it holds a class name of 64 bytes"},
        {"bad reference", with(firstTag + 31, QByteArray::fromHex("0280")),
         "it refers to class 2, which it has not described"},
        {"count beyond the bytes", with(view + 274, QByteArray::fromHex("ffff00000100")),
         "it declares 65536 objects but ends before them"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusalOf(c.bytes), c.cause) << c.what;
    }
}

// A view that writes part of its bytes and then fails, as a full disk would.
class FailingView : public IStarListView, public ISavedView {
public:
    void ComputeAxisEnds() override {}
    void ComputeOriginDistances() override {}
    void RebuildStarLines() override {}
    void RecomputeProjection() override {}
    // Writes 4 bytes and then throws, so the failure comes after part of the view has been
    // written.
    void Serialize(CArchive& ar) override {
        ar << std::int32_t(1);
        throw CArchiveException(CArchiveException::generic, "No space left on device");
    }
    void ApplyViewPart(SavedViewPart) override {}
};

TEST(ViewFileSave, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    StarListFolder folder;
    const QString path = folder.Write("kept.vew", "old bytes");
    CParallaxisDoc doc;
    FailingView view;
    doc.SetView(&view);
    ReportCapture capture;
    // The save must return false, report once with the path in native separators and the
    // exception's text, keep the old bytes and leave no other file in the folder.
    EXPECT_FALSE(doc.SaveViewFile(path));
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text,
              QStringLiteral("An error occurred while writing \"%1\": No space left on device.")
                  .arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old bytes");
    EXPECT_EQ(QDir(folder.Path("")).entryList(QDir::Files), QStringList{"kept.vew"});
}

// A view whose part is a given number of bytes, written a byte at a time.
class SizedView : public IStarListView, public ISavedView {
public:
    explicit SizedView(qint64 size) : m_size(size) {}
    void ComputeAxisEnds() override {}
    void ComputeOriginDistances() override {}
    void RebuildStarLines() override {}
    void RecomputeProjection() override {}
    // Writes m_size bytes, each i cut to 8 bits, one call at a time, so a size limit can stop the
    // output at any byte; a size of zero or less writes nothing.
    void Serialize(CArchive& ar) override {
        for (qint64 i = 0; i < m_size; ++i) {
            ar << std::uint8_t(i);
        }
    }
    void ApplyViewPart(SavedViewPart) override {}

private:
    qint64 m_size;
};

// The system refuses to grow the file past a limit, as a full disk would.
TEST(ViewFileSave, AWriteTheSystemRefusesIsReportedAndLeavesTheOldFile) {
    // Each size is first saved with no limit to confirm the file is exactly that long, then saved
    // again under each failing limit over a file that holds old bytes.
    for (const qint64 size : kFailingWriteSizes) {
        // With no star list the path takes its one length byte.
        SizedView view(size - 1);
        CParallaxisDoc doc;
        doc.SetView(&view);
        StarListFolder folder;
        const QString whole = folder.Path("whole.vew");
        ASSERT_TRUE(doc.SaveViewFile(whole));
        ASSERT_EQ(QFileInfo(whole).size(), size);
        // Removing the whole file leaves only kept.vew for the folder checks below.
        ASSERT_TRUE(QFile::remove(whole));

        for (const qint64 limit : FailingLimits(size)) {
            const QString path = folder.Write("kept.vew", "old bytes");
            ReportCapture capture;
            bool saved = true;
            {
                // The limit's scope ends with this block, so the checks below read and list files
                // outside it.
                FileSizeLimit limited(limit);
                saved = doc.SaveViewFile(path);
            }
            EXPECT_FALSE(saved) << size << " " << limit;
            ASSERT_EQ(capture.messages.size(), 1u) << size << " " << limit;
            EXPECT_EQ(capture.messages[0].text,
                      QStringLiteral("An error occurred while writing \"%1\": File too large.")
                          .arg(QDir::toNativeSeparators(path)))
                << size << " " << limit;
            EXPECT_EQ(FileBytes(path), "old bytes") << size << " " << limit;
            // Only kept.vew may remain: no partial or temporary file is left beside it.
            EXPECT_EQ(FilesIn(folder.Path("")), QStringList{"kept.vew"}) << size << " " << limit;
        }
    }
}

}  // namespace
