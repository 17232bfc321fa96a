#include <gtest/gtest.h>

#include <malloc.h>
#include <QFile>
#include <QIODevice>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

#include "catalogue/StarListReader.h"
#include "shell/MainFrm.h"
#include "shell/ParallaxisApp.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/fixtures/Sanitizers.h"
#include "tests/fixtures/StarListFile.h"

// Each case runs in a child process of its own (the test program started again for that case
// alone), so that what the test runner's heap already holds cannot hide or add to its figures.
// Under a sanitizer the figures are the sanitizer's: the cases run without their bounds, and
// those of a million stars not at all.

namespace {

// A figure of /proc/self/status, in MB.
double StatusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.at(qstrlen(field)) == ':') {
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

// From here on VmHWM counts only what is resident from now.
void ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// Ends the child: 0 when the figure is within its bound (or figures are not held), else 1.
[[noreturn]] void EndWithin(const char* what, double figure, double bound) {
    std::fprintf(stderr, "%s: %.1f MB, bound %.1f MB\n", what, figure, bound);
    std::_Exit(kSanitizedBuild || figure <= bound ? 0 : 1);
}

// The bytes a heap's part of malloc_info gives for the entry beginning with `entry`.
double InfoBytes(const QByteArray& heap, const char* entry) {
    const qsizetype at = heap.indexOf(entry);
    const qsizetype size = at < 0 ? -1 : heap.indexOf("size=\"", at);
    if (size < 0) {
        return 0;
    }
    const qsizetype number = size + qstrlen("size=\"");
    return heap.mid(number, heap.indexOf('"', number) - number).toDouble();
}

// The memory in use in the heaps of the process (malloc_info's current bytes less those free),
// in MB: in the main heap, and in the heaps glibc gives other threads added up.
struct HeapUse {
    double main = 0;
    double threads = 0;
};

HeapUse HeapMegabytesInUse() {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (!out) {
        return {};
    }
    malloc_info(0, out);
    std::fclose(out);
    const QByteArray info(text, qsizetype(size));
    std::free(text);
    HeapUse use;
    for (qsizetype at = info.indexOf("<heap nr="); at >= 0;
         at = info.indexOf("<heap nr=", at + 1)) {
        const QByteArray heap = info.mid(at, info.indexOf("</heap>", at) - at);
        const double inUse = InfoBytes(heap, "<system type=\"current\"") -
                             InfoBytes(heap, "<total type=\"fast\"") -
                             InfoBytes(heap, "<total type=\"rest\"");
        (heap.startsWith("<heap nr=\"0\"") ? use.main : use.threads) += inUse / (1 << 20);
    }
    return use;
}

// Every line the view can draw, as the profile keeps them.
void ShowEveryLineType() {
    QSettings settings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
    settings.beginGroup(QStringLiteral("Settings"));
    for (const char* key : {"ShowLines", "ShowLineLimit", "ShowLineClosest", "ShowLineAltXY",
                            "ShowLineAltXZ", "ShowLineAltYZ", "ShowLineShadow"}) {
        settings.setValue(QString::fromLatin1(key), 1);
    }
}

// Opens the list into the main window and draws its first picture.
struct Program {
    CParallaxisApp app;
    ReportCapture reports;

    void Start(const QString& path) {
        if (!app.InitInstance({QStringLiteral("/Embedding"), path}) || !app.GetMainFrame()) {
            std::fprintf(stderr, "%s did not open\n", qPrintable(path));
            std::_Exit(2);
        }
        Draw();
    }
    void Open(const QString& path) {
        app.OpenDocumentFile(path);
        Draw();
    }
    void Draw() { app.GetMainFrame()->grab(); }
};

// Peak resident memory of loading and drawing a list, beyond what the program held with a
// small list shown.
[[noreturn]] void EndWithLoadPeak(const QString& path, double bound) {
    StarListFolder folder;
    const QString small = folder.Path(QStringLiteral("small.str"));
    WriteGeneratedStarList(small, 111, 50.0);
    Program program;
    program.Start(small);
    const double before = StatusMegabytes("VmRSS");
    ResetPeak();
    program.Open(path);
    EndWithin("load peak", StatusMegabytes("VmHWM") - before, bound);
}

[[noreturn]] void EndWithMillionStarPeak(bool everyLineType, double bound) {
    StarListFolder folder;
    const QString path = folder.Path(QStringLiteral("stars.str"));
    WriteGeneratedStarList(path, 1000000, 3700.0);
    if (everyLineType) {
        ShowEveryLineType();
    }
    EndWithLoadPeak(path, bound);
}

class MemoryUse : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A list's memory grows with its stars: what a star costs (its line of text while the list is
// read, its record and its name, about 260 bytes), not pages made ahead of use nor a place for
// the label of every star.
TEST_F(MemoryUse, AMillionStarsTakeWhatTheirRecordsAndPicturesNeed) {
    if (kSanitizedBuild) {
        GTEST_SKIP() << "a million stars under a sanitizer take long and show nothing more";
    }
    EXPECT_EXIT(EndWithMillionStarPeak(false, 265), testing::ExitedWithCode(0), "");
}

TEST_F(MemoryUse, AMillionStarsWithEveryLineTypeTakeWhatTheirLinesNeed) {
    if (kSanitizedBuild) {
        GTEST_SKIP() << "a million stars under a sanitizer take long and show nothing more";
    }
    EXPECT_EXIT(EndWithMillionStarPeak(true, 280), testing::ExitedWithCode(0), "");
}

// A file of a gigabyte holding a few stars: the room set aside for the text is not made
// resident unless written.
TEST_F(MemoryUse, ASparseFileOfAGigabyteTakesWhatItsFewStarsNeed) {
    EXPECT_EXIT(
        {
            StarListFolder folder;
            const QString path = folder.Path(QStringLiteral("sparse.str"));
            WriteGeneratedStarList(path, 100, 50.0);
            QFile(path).resize(qint64(1) << 30);
            EndWithLoadPeak(path, 8);
        },
        testing::ExitedWithCode(0), "");
}

// The stars of a list are read on the pool's threads, but what they keep (their names) comes
// from the heap of the thread that loads: the pool threads' heaps grow by a small part of what
// the main heap does, whatever the number of threads (at most a round's pieces and a picture's
// bands take part). No names are drawn, so that no label is made on those threads either.
TEST_F(MemoryUse, ReadingOnThePoolLeavesThePoolThreadsHeapsSmall) {
    EXPECT_EXIT(
        {
            StarListFolder folder;
            const QString small = folder.Path(QStringLiteral("small.str"));
            const QString large = folder.Path(QStringLiteral("large.str"));
            WriteGeneratedStarList(small, 111, 50.0);
            WriteGeneratedStarList(large, 300000, 1600.0);
            QSettings settings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
            settings.setValue(QStringLiteral("Settings/ShowNames"), 0);
            settings.sync();
            Program program;
            program.Start(small);
            const HeapUse before = HeapMegabytesInUse();
            program.Open(large);
            const HeapUse after = HeapMegabytesInUse();
            // Later tests of this run find the profile as it was.
            settings.remove(QStringLiteral("Settings/ShowNames"));
            settings.sync();
            std::fprintf(stderr, "main heap grown %.1f MB\n", after.main - before.main);
            EndWithin("pool threads' heaps grown", after.threads - before.threads,
                      0.25 * (after.main - before.main));
        },
        testing::ExitedWithCode(0), "");
}

// A pipe's bytes: the same star-list line again and again, made as they are read.
class RepeatedLines : public QIODevice {
public:
    explicit RepeatedLines(qint64 lines)
        : m_line(StarListLine("HIP 4711", 'G', {1, 2, 3}) + "\r\n"),
          m_left(lines * m_line.size()) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 count = std::min(most, m_left);
        for (qint64 i = 0; i < count; ++i) {
            data[i] = m_line[(m_at + i) % m_line.size()];
        }
        m_at += count;
        m_left -= count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_line;
    qint64 m_left;
    qint64 m_at = 0;
};

// A text read from a pipe, whose size is not known ahead, grows as it comes without holding
// its old and its new room at once: the peak stays near the text itself (a copy at each growth
// would take a third of it more at least).
TEST_F(MemoryUse, AListReadFromAPipeIsHeldOnceAsItGrows) {
    EXPECT_EXIT(
        {
            RepeatedLines pipe(600000);
            pipe.open(QIODevice::ReadOnly);
            StarListText text;
            const double before = StatusMegabytes("VmRSS");
            ResetPeak();
            text.Read(pipe, kMaxStarCount);
            const double held = double(text.Size()) / (1 << 20);
            std::fprintf(stderr, "text %.1f MB\n", held);
            EndWithin("peak beyond the text", StatusMegabytes("VmHWM") - before - held,
                      0.1 * held + 2);
        },
        testing::ExitedWithCode(0), "");
}

// Every thread's heap starts small, once the program is up: no padding of the heap applies to
// each thread's.
TEST_F(MemoryUse, AThreadsFirstAllocationTakesLittleAddressSpace) {
    EXPECT_EXIT(
        {
            constexpr int kThreads = 8;
            StarListFolder folder;
            const QString path = folder.Path(QStringLiteral("small.str"));
            WriteGeneratedStarList(path, 111, 50.0);
            Program program;
            program.Start(path);
            const double before = StatusMegabytes("VmData");
            std::latch allocated(kThreads);
            std::latch measured(1);
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i) {
                threads.emplace_back([&] {
                    void* volatile block = std::malloc(64);
                    allocated.count_down();
                    measured.wait();
                    std::free(block);
                });
            }
            allocated.wait();
            const double grown = StatusMegabytes("VmData") - before;
            measured.count_down();
            for (std::thread& thread : threads) {
                thread.join();
            }
            // Eight stacks of 8 MB and their threads' first heaps; a heap padded by 64 MB
            // would take 512 MB more.
            EndWithin("address space grown", grown, 100);
        },
        testing::ExitedWithCode(0), "");
}

// Loading a large list and a small one by turns, every line shown, settles: the memory a load
// leaves behind is reused by the next load of the same list.
TEST_F(MemoryUse, AlternatingLoadsSettleAfterTheFirstFew) {
    EXPECT_EXIT(
        {
            StarListFolder folder;
            const QString large = folder.Path(QStringLiteral("large.str"));
            const QString small = folder.Path(QStringLiteral("small.str"));
            WriteGeneratedStarList(large, 81440, 1600.0);
            WriteGeneratedStarList(small, 553, 50.0);
            ShowEveryLineType();
            Program program;
            program.Start(large);
            std::vector<double> resident = {StatusMegabytes("VmRSS")};
            for (int load = 2; load <= 25; ++load) {
                program.Open(load % 2 ? large : small);
                resident.push_back(StatusMegabytes("VmRSS"));
                std::fprintf(stderr, "load %d: %.1f MB\n", load, resident.back());
            }
            EndWithin("grown from load 5 to load 25", resident[24] - resident[4], 5);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
