#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "tests/fixtures/Sanitizers.h"
#include "tests/fixtures/StarListFile.h"

namespace {

constexpr char kOutOfMemory[] = "Out of memory error while loading star #";

enum class Load { Either, RunsOut, Whole };

struct LimitCase {
    int megabytes;
    Load catalogue;  // 81 440 stars
    Load millions;   // two million lines: above 260 MB of text alone
};

// Under limits below 500 MB the program can die inside the system's libraries (fontconfig
// choosing a font, Qt shaping a text or starting a thread, each of which ends the program when an
// allocation fails), where no handler of ours reaches; the table keeps to limits where that was
// not seen.
constexpr LimitCase kLimits[] = {
    // Two million stars need more than 500 MB however few threads the pool has.
    {500, Load::Either, Load::RunsOut},
    {600, Load::Either, Load::Either},
    {2000, Load::Whole, Load::Whole},
};

constexpr char kClasses[] = "OBAFGKM";

// Lines of distinct names, and positions that repeat every thousand lines.
QByteArray StarLines(int count) {
    std::vector<QByteArray> block;
    for (int i = 0; i < 1000; ++i) {
        block.push_back(StarListLine("", kClasses[i % 7],
                                     {double(i % 101) - 50, double(i % 53) - 26, double(i % 7)},
                                     {double(i % 11), double(i % 13) - 6, double(i % 17) - 8}) +
                        '\n');
    }
    QByteArray text;
    text.reserve(qsizetype(count) * block[0].size());
    for (int i = 0; i < count; ++i) {
        QByteArray line = block[size_t(i % 1000)];
        const QByteArray name = "Star " + QByteArray::number(i);
        line.replace(11, name.size(), name);
        text += line;
    }
    return text;
}

struct LimitedRun {
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString what;
    Load expected = Load::Either;
};

// The program, on the offscreen platform with a profile of its own, loads the list under the
// limit, saves its window's picture and ends; its messages come on the standard error.
void StartUnderLimit(LimitedRun& run, const QString& list, int megabytes) {
    const QString home = run.home->path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QLatin1String(name), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PX_TEST_SCREENSHOT"), "500:" + home + "/window.ppm");
    run.process->setProcessEnvironment(environment);
    const rlim_t limit = rlim_t(megabytes) << 20;
    run.process->setChildProcessModifier([limit] {
        const rlimit address{limit, limit};
        setrlimit(RLIMIT_AS, &address);
    });
    run.process->start(QStringLiteral(PX_BINARY_DIR "/parallaxis"), {list});
}

void CheckEnd(LimitedRun& run, const QDeadlineTimer& deadline) {
    SCOPED_TRACE(run.what.toStdString());
    const bool ended = run.process->waitForFinished(int(deadline.remainingTime()));
    if (!ended) {
        run.process->kill();
        run.process->waitForFinished();
    }
    const QByteArray errors = run.process->readAllStandardError();
    ASSERT_TRUE(ended) << "did not end\n" << errors.toStdString();
    ASSERT_EQ(run.process->exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_LE(run.process->exitCode(), 1) << errors.toStdString();
    const bool ranOut = errors.contains(kOutOfMemory);
    if (run.expected != Load::Either) {
        EXPECT_EQ(ranOut, run.expected == Load::RunsOut) << errors.toStdString();
    }
}

TEST(AddressLimitRun, EveryRunEndsByItselfAndALoadThatRunsOutSaysSo) {
    if (!kAddressLimitsHold) {
        GTEST_SKIP() << "the sanitizer's shadow memory makes an address-space limit meaningless";
    }
    StarListFolder folder;
    const QString catalogue = folder.Write("catalogue.str", StarLines(81440));
    const QString millions = folder.Write("millions.str", StarLines(2000000));
    std::vector<LimitedRun> runs;
    for (const LimitCase& limit : kLimits) {
        for (const auto& [list, expected] :
             {std::pair(catalogue, limit.catalogue), std::pair(millions, limit.millions)}) {
            LimitedRun& run = runs.emplace_back();
            run.what = QStringLiteral("%1 under %2 MB").arg(list).arg(limit.megabytes);
            run.expected = expected;
            StartUnderLimit(run, list, limit.megabytes);
        }
    }
    // Each run ends by itself; the bound only keeps one that hangs from holding the test.
    const QDeadlineTimer deadline(60000);
    for (LimitedRun& run : runs) {
        CheckEnd(run, deadline);
    }
}

}  // namespace
