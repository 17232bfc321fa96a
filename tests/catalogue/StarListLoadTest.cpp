/*
 * Tests how CParallaxisDoc loads star lists and which reader its open picks. Each test writes
 * files into a StarListFolder, loads them, and checks the stars, the plane corners and extents,
 * and the end steps the document asks of its view. RecordingView logs each step together with the
 * star count and first corner the document holds at that moment, so tests can check both the order
 * of steps and the state behind each one. Global hooks for star records, reports and progress are
 * swapped in around a load and then put back. They inject out-of-memory failures, capture messages
 * or log progress calls. FailingDevice makes ReadStarList meet a read error partway through, and
 * DispatchDoc records which readers OnOpenDocument runs.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/LoadProgress.h"
#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListReader.h"
#include "catalogue/StarListView.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/fixtures/StarListFile.h"

namespace {

// Records the end steps, with the catalogue as each step found it.
class RecordingView : public IStarListView {
public:
    explicit RecordingView(const CParallaxisDoc& doc) : m_doc(doc) {}
    void ComputeAxisEnds() override { Record("ComputeAxisEnds"); }
    void ComputeOriginDistances() override { Record("ComputeOriginDistances"); }
    void RebuildStarLines() override { Record("RebuildStarLines"); }
    void RecomputeProjection() override { Record("RecomputeProjection"); }

    std::vector<std::string> calls;
    std::vector<int> starCounts;
    std::vector<Vector3> firstCorners;

private:
    // Reading the count and corner at call time shows what the document had already updated before
    // it called each step.
    void Record(const char* step) {
        calls.push_back(step);
        starCounts.push_back(m_doc.GetStarCount());
        firstCorners.push_back(m_doc.m_planeCorner[0][0][0]);
    }
    const CParallaxisDoc& m_doc;
};

// The order in which a finished load, or its recovery, calls the view.
const std::vector<std::string> kEndSteps = {"ComputeAxisEnds", "ComputeOriginDistances",
                                            "RebuildStarLines", "RecomputeProjection"};

// Every entry gets CR LF, so the last line is ended too; an empty entry gives a blank line.
QByteArray Lines(std::initializer_list<QByteArray> lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// Names are stored padded to 30 bytes, so they are trimmed before comparing.
std::vector<QByteArray> Names(const CParallaxisDoc& doc) {
    std::vector<QByteArray> names;
    for (int i = 0; i < doc.GetStarCount(); ++i) {
        names.push_back(doc.GetStarName(i).trimmed());
    }
    return names;
}

class StarListLoad : public testing::Test {
protected:
    StarListFolder folder;
    CParallaxisDoc doc;
    // doc is declared before view, so the view's reference binds to a document that is already
    // constructed.
    RecordingView view{doc};
    // The view is attached before any load, so it sees the steps of every load in a test.
    void SetUp() override { doc.SetView(&view); }
};

TEST_F(StarListLoad, StarsAreSortedByBytesAndEqualNamesKeepFileOrder) {
    const QString path = folder.Write(
        "order.str",
        Lines({StarListLine("beta", 'K', {1, 0, 0}), StarListLine("Zeta", 'G', {2, 0, 0}),
               StarListLine("alpha", 'M', {3, 0, 0}), StarListLine("Zeta", 'A', {4, 0, 0}),
               StarListLine("Alpha", 'F', {5, 0, 0}), StarListLine("Zeta", 'B', {6, 0, 0}), ""}));
    doc.LoadStarList(path);
    // Sorting by bytes puts the blank name first and capitals before small letters ('A' 0x41 < 'Z'
    // 0x5A < 'a' 0x61). The three Zeta lines keep file order, which the x values 2, 4 and 6
    // confirm.
    EXPECT_EQ(Names(doc),
              (std::vector<QByteArray>{"", "Alpha", "Zeta", "Zeta", "Zeta", "alpha", "beta"}));
    EXPECT_EQ(doc.GetStarPosition(2, 0).x, 2.0);
    EXPECT_EQ(doc.GetStarPosition(3, 0).x, 4.0);
    EXPECT_EQ(doc.GetStarPosition(4, 0).x, 6.0);
    // The blank line has no class letter, so it gets the unknown class.
    EXPECT_EQ(doc.GetStarClass(0), kUnknownClass);
    EXPECT_EQ(doc.GetStarName(1), QByteArray("Alpha").leftJustified(30));
    EXPECT_EQ(doc.m_strStarFile, path);
    EXPECT_EQ(view.calls, kEndSteps);
}

TEST_F(StarListLoad, OrderMatchesAStableByteSortOfManyNames) {
    // Names sharing long prefixes, short names, high bytes and NULs; many repeats.
    const QByteArray stems[] = {
        "Gliese 1", "Gliese 10", "Gliese 1 A", "Gliese 1\xE9", QByteArray("Gl\0ese", 6),
        "G",        "",          "\xFF",       "gliese 1"};
    std::vector<std::pair<QByteArray, int>> expected;
    QByteArray bytes;
    unsigned seed = 7;
    for (int line = 0; line < 3000; ++line) {
        // A fixed linear congruential step, so the same file is built on every run.
        seed = seed * 1103515245u + 12345u;
        const QByteArray name = stems[(seed >> 8) % std::size(stems)] +
                                QByteArray::number((seed >> 20) % 3).repeated((seed >> 4) % 2);
        QByteArray text = QByteArray(11, ' ') + name;
        // The line number is written as a %9d field at column 77, so each star's x value tells
        // which line it came from.
        text = text.leftJustified(77, ' ') + QString::asprintf("%9d", line).toLatin1();
        bytes += text + "\n";
        // The expected key is the 30-byte name field exactly as it stands in the line, padding
        // included.
        expected.emplace_back(text.mid(11, 30), line);
    }
    // A stable sort keeps equal names in line order, which is what the load must reproduce.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    doc.LoadStarList(folder.Write("many.str", bytes));
    ASSERT_EQ(doc.GetStarCount(), 3000);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(doc.GetStarName(i), expected[i].first) << i;
        ASSERT_EQ(doc.GetStarPosition(i, 0).x, expected[i].second) << i;
    }
}

void NoteStar(int) {}

// A long list is read on every core; read line by line (as it is while a test watches each
// star being made) it must give the same stars, bit for bit, in the same order.
TEST_F(StarListLoad, ALongListGivesTheStarsOfAReadingLineByLine) {
    // The shapes cover a blank line, a short line, a CR inside the name, lower-case and unknown
    // class letters, d and D exponents, and a line far past 131 bytes.
    const QByteArray shapes[] = {
        "",
        "short",
        QByteArray(11, ' ') + "Name with a\rreturn",
        StarListLine("Equal", 'g', {1.5, -2.25, 3}),
        StarListLine("Equal", 'X', {1e3, 0, -7}),
        QByteArray(11, ' ') + QByteArray("Exp").leftJustified(66, ' ') + "  1.5d2   -2.0D-1",
        StarListLine("Long", 'M', {9, 9, 9}) + QByteArray(400, 'x'),
    };
    QByteArray bytes;
    unsigned seed = 11;
    for (int line = 0; line < 20000; ++line) {
        seed = seed * 1103515245u + 12345u;
        QByteArray text = shapes[(seed >> 8) % std::size(shapes)];
        // Rewriting byte 12, the second name byte, in about a third of the longer lines makes some
        // names shared between lines.
        if ((seed >> 16) % 3 == 0 && text.size() > 20) {
            text[12] = char('A' + (seed >> 20) % 26);  // names shared by some lines, not all
        }
        // LF and CR LF endings are mixed at random.
        bytes += text + ((seed >> 24) % 2 ? "\r\n" : "\n");
    }
    const QString path = folder.Write("long.str", bytes);
    doc.LoadStarList(path);
    CParallaxisDoc byLines;
    const StarRecordHook previous = SetStarRecordHook(&NoteStar);
    byLines.LoadStarList(path);
    // The earlier hook is put back, so later loads run as they did before this test.
    SetStarRecordHook(previous);
    ASSERT_EQ(doc.GetStarCount(), 20000);
    ASSERT_EQ(byLines.GetStarCount(), 20000);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(doc.GetStarName(i), byLines.GetStarName(i)) << i;
        ASSERT_EQ(doc.GetStarClass(i), byLines.GetStarClass(i)) << i;
        for (int type = 0; type < 2; ++type) {
            const Vector3 a = doc.GetStarPosition(i, type);
            const Vector3 b = byLines.GetStarPosition(i, type);
            // memcmp compares the bits, so a 0.0 against -0.0, which == would accept, still fails.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
        }
    }
    // byLines has no view, so these calls come only from the fixture document's load.
    EXPECT_EQ(view.calls, kEndSteps);
}

TEST_F(StarListLoad, BoundsAreRoundedOutwardAndSymmetric) {
    // Worked example: |3.2| rounds up to 4, |-1.5| to 2 and |0.4| to 1. The planes are x-y, x-z
    // and y-z, each spanning plus and minus its bound.
    doc.LoadStarList(folder.Write("one.str", StarListLine("One", 'G', {3.2, -1.5, 0.4})));
    const Vector3(&c)[3][4][2] = doc.m_planeCorner;
    EXPECT_EQ(c[0][0][0], (Vector3{-4, 2, 0}));
    EXPECT_EQ(c[0][1][0], (Vector3{4, 2, 0}));
    EXPECT_EQ(c[0][2][0], (Vector3{4, -2, 0}));
    EXPECT_EQ(c[0][3][0], (Vector3{-4, -2, 0}));
    EXPECT_EQ(c[1][0][0], (Vector3{-4, 0, 1}));
    EXPECT_EQ(c[1][2][0], (Vector3{4, 0, -1}));
    EXPECT_EQ(c[2][0][0], (Vector3{0, 2, 1}));
    EXPECT_EQ(c[2][1][0], (Vector3{0, 2, -1}));
    EXPECT_EQ(c[2][3][0], (Vector3{0, -2, 1}));
    // An extent is 2 * bound + 1 on each axis: 2 * 4 + 1 = 9 by 2 * 2 + 1 = 5.
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(9, 5));
    // The galactic position is all zero: its bounds are too.
    EXPECT_EQ(c[0][1][1], (Vector3{}));
    // Bounds of zero give 2 * 0 + 1 = 1 on each axis.
    EXPECT_EQ(doc.GetPlaneExtent(1), QSize(1, 1));
    // The view sees the new corners.
    EXPECT_EQ(view.firstCorners.front(), (Vector3{-4, 2, 0}));
}

TEST_F(StarListLoad, EmptyFileGivesNoStarsZeroCornersAndUnitExtents) {
    // Before any load the extent is 800 by 900.
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(800, 900));
    doc.LoadStarList(folder.Write("empty.str", ""));
    EXPECT_EQ(doc.GetStarCount(), 0);
    // Index 0 of each corner is the equatorial frame and index 1 the galactic one.
    for (const auto& plane : doc.m_planeCorner) {
        for (const auto& corner : plane) {
            EXPECT_EQ(corner[0], Vector3{});
            EXPECT_EQ(corner[1], Vector3{});
        }
    }
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(1, 1));
    EXPECT_EQ(doc.GetPlaneExtent(1), QSize(1, 1));
    EXPECT_EQ(view.calls, kEndSteps);
}

TEST_F(StarListLoad, SecondLoadReplacesTheFirst) {
    doc.LoadStarList(folder.Write("first.str", Lines({StarListLine("A", 'G', {30, 0, 0}),
                                                      StarListLine("B", 'G', {0, 0, 0})})));
    const QString second =
        folder.Write("second.str", StarListLine("C", 'K', {1.5, 0.5, 0}, {2, 2, 2}));
    doc.LoadStarList(second);
    EXPECT_EQ(Names(doc), std::vector<QByteArray>{"C"});
    // Only the second list counts. (1.5, 0.5, 0) gives bounds 2 and 1, so 5 by 3, and the galactic
    // (2, 2, 2) gives 5 by 5. The 30 from the first list no longer matters.
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(5, 3));
    EXPECT_EQ(doc.GetPlaneExtent(1), QSize(5, 5));
    EXPECT_EQ(doc.m_strStarFile, second);
    // Two full loads of four steps each.
    EXPECT_EQ(view.calls.size(), 8u);
}

TEST_F(StarListLoad, MoreThan32767LinesLoadCompletely) {
    QByteArray bytes;
    const int count = 40000;
    // The lines are written in reverse order, so the sort must move every star, and the count
    // passes the 16-bit signed limit.
    for (int i = count - 1; i >= 0; --i) {
        bytes +=
            StarListLine(QString::asprintf("S%06d", i).toLatin1(), 'M', {double(i), 0, 0}) + "\n";
    }
    doc.LoadStarList(folder.Write("many.str", bytes));
    ASSERT_EQ(doc.GetStarCount(), count);
    EXPECT_EQ(doc.GetStarName(count - 1).trimmed(), "S039999");
    // Zero-padded names make byte order match numeric order, so sorted index 32768 is S032768 with
    // x 32768.
    EXPECT_EQ(doc.GetStarPosition(32768, 0).x, 32768.0);
    // The largest x is 39999, so the width is 2 * 39999 + 1.
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(2 * 39999 + 1, 1));
}

TEST_F(StarListLoad, OpenFailureChangesNothingAndNamesTheFile) {
    const QString first = folder.Write("kept.str", StarListLine("Kept", 'G', {1, 1, 1}));
    doc.LoadStarList(first);
    // Cleared so that each case sees only the calls made by its failed open.
    view.calls.clear();
    const struct {
        QString path;
        const char* cause;
    } cases[] = {
        {folder.Path("missing.str"), "not found"},
        {folder.Path(""), "folder"},
    };
    for (const auto& c : cases) {
        ReportCapture capture;
        doc.LoadStarList(c.path);
        ASSERT_EQ(capture.messages.size(), 1u) << c.cause;
        EXPECT_TRUE(capture.messages[0].text.contains(c.path))
            << capture.messages[0].text.toStdString();
        EXPECT_TRUE(capture.messages[0].text.contains(c.cause))
            << capture.messages[0].text.toStdString();
        EXPECT_EQ(doc.m_strStarFile, first);
        EXPECT_EQ(Names(doc), std::vector<QByteArray>{"Kept"});
        // Kept from the first load: (1, 1, 1) gives 2 * 1 + 1 = 3 on each axis.
        EXPECT_EQ(doc.GetPlaneExtent(0), QSize(3, 3));
        EXPECT_TRUE(view.calls.empty());
    }
}

TEST_F(StarListLoad, UnreadableFileReportsPermissionDenied) {
    const QString path = folder.Write("locked.str", StarListLine("Locked", 'G', {1, 1, 1}));
    // Leaves the owner only write permission, so the file cannot be read.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // A process that can still open the file, such as one run as the superuser, cannot test the
    // denial.
    if (QFile(path).open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "running with rights that read any file";
    }
    ReportCapture capture;
    doc.LoadStarList(path);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].text.contains("permission denied"));
    // Nothing was loaded before, so the file name stays empty.
    EXPECT_TRUE(doc.m_strStarFile.isEmpty());
}

// Simulates running out of memory when the record hook reaches star number 120.
void ThrowAtStar120(int starNumber) {
    if (starNumber == 120) {
        throw std::bad_alloc();
    }
}

TEST_F(StarListLoad, OutOfMemoryKeepsTheStarsReadAndTellsTheView) {
    QByteArray bytes;
    for (int i = 0; i < 200; ++i) {
        // Line i is named N(199 - i) with x = i, so the first 119 lines run from N199 down to N081
        // with x from 0 to 118.
        bytes +=
            StarListLine(QString::asprintf("N%03d", 199 - i).toLatin1(), 'G', {double(i), 0, 0}) +
            "\n";
    }
    const QString path = folder.Write("big.str", bytes);
    ReportCapture capture;
    const StarRecordHook previous = SetStarRecordHook(&ThrowAtStar120);
    doc.LoadStarList(path);
    SetStarRecordHook(previous);

    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "Out of memory error while loading star #120");
    EXPECT_EQ(capture.messages[0].icon, px::MessageIcon::Exclamation);
    // Star 120 itself is not kept, so 119 stars remain, sorted.
    ASSERT_EQ(doc.GetStarCount(), 119);
    EXPECT_EQ(doc.GetStarName(0).trimmed(), "N081");  // sorted, from lines 1 .. 119
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(2 * 118 + 1, 1));
    EXPECT_EQ(view.calls, kEndSteps);
    // The view's first step already sees the 119 stars kept.
    EXPECT_EQ(view.starCounts.front(), 119);
}

// The message is shown once the load has let go of its text and the view is in line with the
// stars kept; a message box that finds no memory even then is tried again without them.
TEST_F(StarListLoad, OutOfMemoryIsToldWithTheViewInLineAndWithoutRoomDropsTheStars) {
    QByteArray bytes;
    for (int i = 0; i < 200; ++i) {
        bytes +=
            StarListLine(QString::asprintf("N%03d", i).toLatin1(), 'G', {double(i), 0, 0}) + "\n";
    }
    const QString path = folder.Write("big.str", bytes);
    // The message box either succeeds, or throws bad_alloc on its first try.
    for (const bool boxFindsRoom : {true, false}) {
        SCOPED_TRACE(boxFindsRoom);
        view.calls.clear();
        view.starCounts.clear();
        std::vector<QString> shown;
        std::vector<std::size_t> stepsBefore;
        bool refused = false;
        const px::ReportHook previousReport = px::SetReportHook([&](const px::ReportedMessage& m) {
            // std::exchange sets refused and returns its old value, so only the first report
            // throws and the retry is shown.
            if (!boxFindsRoom && !std::exchange(refused, true)) {
                throw std::bad_alloc();
            }
            shown.push_back(m.text);
            stepsBefore.push_back(view.calls.size());
            return QMessageBox::Ok;
        });
        const StarRecordHook previous = SetStarRecordHook(&ThrowAtStar120);
        // The load reports failure even though some stars were kept.
        EXPECT_FALSE(doc.LoadStarList(path));
        SetStarRecordHook(previous);
        px::SetReportHook(previousReport);

        ASSERT_EQ(shown, std::vector<QString>{"Out of memory error while loading star #120"});
        // With room, the message comes after the four end steps. Without room, the stars are
        // dropped and the view is told again, so eight steps come before the retried message.
        const std::size_t steps = boxFindsRoom ? 4 : 8;
        EXPECT_EQ(stepsBefore.front(), steps);
        ASSERT_EQ(view.calls.size(), steps);
        EXPECT_EQ(view.starCounts.front(), 119);
        EXPECT_EQ(view.starCounts.back(), boxFindsRoom ? 119 : 0);
        EXPECT_EQ(doc.GetStarCount(), boxFindsRoom ? 119 : 0);
        EXPECT_EQ(doc.GetPlaneExtent(0), boxFindsRoom ? QSize(2 * 118 + 1, 1) : QSize(1, 1));
    }
}

// Runs out of memory the first time it builds its lines, as a view over a huge list would.
class ExhaustedView : public RecordingView {
public:
    using RecordingView::RecordingView;
    // The call is recorded before the throw, so the failed call shows in calls.
    void RebuildStarLines() override {
        RecordingView::RebuildStarLines();
        if (!m_failed) {
            m_failed = true;
            // Thrown only on the first call, so the second pass over the empty catalogue goes
            // through.
            throw std::bad_alloc();
        }
    }

private:
    bool m_failed = false;
};

TEST_F(StarListLoad, OutOfMemoryInTheViewEmptiesTheCatalogueAndTheViewFollows) {
    ExhaustedView exhausted(doc);
    doc.SetView(&exhausted);
    const QString path = folder.Write(
        "wide.str", Lines({StarListLine("A", 'G', {30, 0, 0}), StarListLine("B", 'G', {1, 0, 0})}));
    ReportCapture capture;
    doc.LoadStarList(path);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "Out of memory error while loading star #2");
    EXPECT_EQ(doc.GetStarCount(), 0);
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(1, 1));
    // The view was told again, of the empty catalogue, every step in order.
    std::vector<std::string> twice = {"ComputeAxisEnds", "ComputeOriginDistances",
                                      "RebuildStarLines"};
    // The first pass stops at RebuildStarLines, then all four steps run for the emptied catalogue.
    twice.insert(twice.end(), kEndSteps.begin(), kEndSteps.end());
    EXPECT_EQ(exhausted.calls, twice);
    EXPECT_EQ(exhausted.starCounts.back(), 0);
}

// Gives its bytes, then fails.
class FailingDevice : public QIODevice {
public:
    // Serves the first failAt bytes of bytes, then fails every read.
    FailingDevice(QByteArray bytes, qint64 failAt) : m_bytes(std::move(bytes)), m_failAt(failAt) {}
    // Not sequential, so pos() is the offset into m_bytes that readData copies from.
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 at = pos();
        if (at >= m_failAt) {
            setErrorString("Input/output error");
            return -1;
        }
        // Reads are capped at failAt. With failAt 10, the first read returns at most 10 bytes and
        // the next one, at position 10, returns -1 with the error string set.
        const qint64 n = std::min(max, m_failAt - at);
        std::memcpy(data, m_bytes.constData() + at, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
};

TEST_F(StarListLoad, ReadFailureIsReportedAndTheViewTold) {
    doc.LoadStarList(folder.Write("old.str", StarListLine("Old", 'G', {50, 50, 50})));
    view.calls.clear();
    // Only the first 10 bytes of the line arrive before the error.
    FailingDevice device(StarListLine("New", 'G', {1, 1, 1}) + "\n", 10);
    device.open(QIODevice::ReadOnly);
    ReportCapture capture;
    // The path given here is the name the error message must contain.
    doc.ReadStarList(device, "/data/broken.str");
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].text.contains("/data/broken.str"));
    EXPECT_TRUE(capture.messages[0].text.contains("Input/output error"));
    // After a read error the old star is not kept either: no stars, a 1 by 1 extent, and the view
    // is told.
    EXPECT_EQ(doc.GetStarCount(), 0);
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(1, 1));
    EXPECT_EQ(view.calls, kEndSteps);
}

// Records what the reader asks of its progress display.
struct ProgressLog {
    // Static, so the log outlives the progress object and also records its destruction.
    static inline std::vector<std::string> calls;
};

class RecordingProgress : public ILoadProgress {
public:
    void SetMax(int max) override { ProgressLog::calls.push_back("max " + std::to_string(max)); }
    void Create() override { ProgressLog::calls.push_back("create"); }
    void SetPrefix(const QString& prefix) override {
        ProgressLog::calls.push_back("prefix " + prefix.toStdString());
    }
    void StepProgress() override { ProgressLog::calls.push_back("step"); }
    ~RecordingProgress() override { ProgressLog::calls.push_back("destroy"); }
};

// Installed through SetLoadProgressFactory so the reader builds a recording display.
std::unique_ptr<ILoadProgress> MakeRecordingProgress() {
    return std::make_unique<RecordingProgress>();
}

TEST_F(StarListLoad, ProgressRangeIsTheLineCountWithOneStepPerLine) {
    const LoadProgressFactory previous = SetLoadProgressFactory(&MakeRecordingProgress);
    for (int lines : {250, 0, 9000}) {
        ProgressLog::calls.clear();
        QByteArray bytes;
        for (int i = 0; i < lines; ++i) {
            bytes += StarListLine("S", 'G', {0, 0, 0}) + "\r\n";
        }
        doc.LoadStarList(folder.Write("progress.str", bytes));
        std::vector<std::string> expected = {"max " + std::to_string(lines), "create",
                                             "prefix Loading Star #"};
        // Worked example for 250 lines: max 250, create, prefix, 250 steps, destroy. For 0 lines
        // there are no steps but the display is still created and destroyed.
        expected.insert(expected.end(), lines, "step");
        expected.push_back("destroy");
        EXPECT_EQ(ProgressLog::calls, expected) << lines << " lines";
    }
    SetLoadProgressFactory(previous);
}

// Records which readers the document's open dispatch runs.
class DispatchDoc : public CParallaxisDoc {
public:
    bool LoadStarList(const QString& path) override {
        calls.push_back("star list");
        // Calls the base, so the stars still load.
        return CParallaxisDoc::LoadStarList(path);
    }
    // Records only and loads nothing.
    void LoadViewFile(const QString& path) override { calls.push_back("view file"); }
    std::vector<std::string> calls;
};

TEST(ParallaxisDocOpen, DispatchesOnTheLowerCasedPath) {
    StarListFolder folder;
    const QByteArray star = StarListLine("Sol", 'G', {0, 0, 0});
    // A directory named maps.str lets a .vew file sit under a path that also contains .str.
    QDir(folder.Path("")).mkdir("maps.str");
    using Calls = std::vector<std::string>;
    const struct {
        const char* name;
        Calls calls;
        int stars;
    } cases[] = {
        {"LOCAL.STR", {"star list"}, 1},
        {"maps.str/near.vew", {"star list", "view file"}, 1},
        {"Saved.VEW", {"view file"}, 0},
        {"notes.txt", {}, 0},
    };
    for (const auto& c : cases) {
        DispatchDoc doc;
        const QString path = folder.Write(c.name, star);
        EXPECT_TRUE(doc.OnOpenDocument(path)) << c.name;
        EXPECT_EQ(doc.calls, c.calls) << c.name;
        EXPECT_EQ(doc.GetStarCount(), c.stars) << c.name;
    }
}

TEST(ParallaxisDocOpen, TextFileKeepsTheStarsAndFailedOpenLoadsNothing) {
    StarListFolder folder;
    CParallaxisDoc doc;
    const QString list = folder.Write("list.str", StarListLine("Sol", 'G', {0, 0, 0}));
    ASSERT_TRUE(doc.OnOpenDocument(list));
    // Opening a text file succeeds and keeps the loaded stars.
    EXPECT_TRUE(doc.OnOpenDocument(folder.Write("readme.txt", "text")));
    EXPECT_EQ(doc.GetStarCount(), 1);

    ReportCapture capture;
    // A missing list fails, is reported once, and keeps the earlier stars and file name.
    EXPECT_FALSE(doc.OnOpenDocument(folder.Path("gone.str")));
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].text.contains(folder.Path("gone.str")));
    EXPECT_EQ(doc.GetStarCount(), 1);
    EXPECT_EQ(doc.m_strStarFile, list);
}

TEST(ParallaxisDocOpen, NewKeepsTheStarsAndCloseClearsThem) {
    StarListFolder folder;
    CParallaxisDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.Write("list.str", StarListLine("Sol", 'G', {3, 0, 0}))));
    doc.SetPathName(folder.Path("list.str"));
    // A new document clears the path but keeps the stars.
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_EQ(doc.GetStarCount(), 1);
    doc.OnCloseDocument();
    EXPECT_EQ(doc.GetStarCount(), 0);
    EXPECT_EQ(doc.m_planeCorner[0][1][0], Vector3{});
    // After close the corners are zero, while the extent stays at 2 * 3 + 1 = 7 by 1 from the star
    // at x 3.
    EXPECT_EQ(doc.GetPlaneExtent(0), QSize(7, 1));
}

}  // namespace
