#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <vector>

#include "tests/fixtures/Sanitizers.h"
#include "tests/fixtures/StarListFile.h"

namespace {

constexpr char kOutOfMemory[] = "Out of memory error while loading star #";

enum class Load { Either, RunsOut, Whole };

struct LimitCase {
    int megabytes;
    Load catalogue;  // 81 440 stars
    Load million;    // a million lines: above 130 MB of text alone
};

// From 400 MB every run ends by itself; from 600 MB the catalogue loads whole. Below 400 MB
// the program can still die inside the system's libraries (fontconfig choosing a font, Qt
// starting a thread of its own), where no handler of ours reaches.
constexpr LimitCase kLimits[] = {
    {400, Load::Either, Load::Either}, {500, Load::Either, Load::Either},
    {600, Load::Whole, Load::Either},  {800, Load::Whole, Load::Either},
    {1000, Load::Whole, Load::Either}, {1500, Load::Whole, Load::Whole},
    {2000, Load::Whole, Load::Whole},
};

constexpr int kCatalogueStars = 81440;
constexpr int kMillion = 1000000;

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

// An X server of the test's own, so that the runs meet the window system a user runs: a
// backing store, a display connection and Qt's own threads for it.
class CXServer {
public:
    bool Start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            return false;
        }
        m_server.setProgram(program);
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        QByteArray number;
        const QDeadlineTimer deadline(30000);
        while (!number.contains('\n') && m_server.waitForReadyRead(int(deadline.remainingTime()))) {
            number += m_server.readAllStandardOutput();
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return number.contains('\n');
    }
    ~CXServer() {
        m_server.kill();
        m_server.waitForFinished();
    }
    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

struct LimitedRun {
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString what;
    Load expected = Load::Either;
    int stars = 0;
};

// The first `cores` of the processors the test may run on.
cpu_set_t FirstCores(int cores) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    return chosen;
}

// The program on the X server, with a profile of its own and on `cores` processors, loads the
// list under the limit, saves its window's picture and ends; its messages come on the
// standard error.
void StartUnderLimit(LimitedRun& run, const QString& display, const QString& list, int megabytes,
                     int cores) {
    const QString home = run.home->path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QLatin1String(name), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("PX_TEST_SCREENSHOT"), "500:" + home + "/window.ppm");
    run.process->setProcessEnvironment(environment);
    const rlim_t limit = rlim_t(megabytes) << 20;
    const cpu_set_t processors = FirstCores(cores);
    run.process->setChildProcessModifier([limit, processors] {
        sched_setaffinity(0, sizeof processors, &processors);
        const rlimit address{limit, limit};
        setrlimit(RLIMIT_AS, &address);
    });
    run.process->start(QStringLiteral(PX_BINARY_DIR "/parallaxis"), {list});
}

void CheckEnd(LimitedRun& run) {
    SCOPED_TRACE(run.what.toStdString());
    // Each run ends by itself; the bound only keeps one that hangs from holding the test.
    const bool ended = run.process->waitForFinished(60000);
    if (!ended) {
        run.process->kill();
        run.process->waitForFinished();
    }
    const QByteArray errors = run.process->readAllStandardError();
    ASSERT_TRUE(ended) << "did not end\n" << errors.toStdString();
    ASSERT_EQ(run.process->exitStatus(), QProcess::NormalExit) << errors.toStdString();
    // 1: start-up ended for want of memory before any window, and said so.
    ASSERT_LE(run.process->exitCode(), 1) << errors.toStdString();
    if (run.expected == Load::Whole) {
        ASSERT_EQ(run.process->exitCode(), 0) << errors.toStdString();
    }
    if (run.process->exitCode() == 1) {
        EXPECT_TRUE(errors.contains("Parallaxis: Out of memory.")) << errors.toStdString();
        return;
    }
    EXPECT_GT(QFile(run.home->filePath("window.ppm")).size(), 0) << "no picture\n"
                                                                 << errors.toStdString();
    const QRegularExpressionMatch loaded =
        QRegularExpression(QStringLiteral("Parallaxis: (\\d+) stars loaded"))
            .match(QString::fromLocal8Bit(errors));
    ASSERT_TRUE(loaded.hasMatch()) << errors.toStdString();
    const int stars = loaded.captured(1).toInt();
    const bool ranOut = errors.contains(kOutOfMemory);
    // A load that runs out says so and goes on with the stars read; one that does not has all.
    EXPECT_EQ(ranOut, stars < run.stars) << stars << " stars\n" << errors.toStdString();
    EXPECT_LE(stars, run.stars);
    if (run.expected != Load::Either) {
        EXPECT_EQ(ranOut, run.expected == Load::RunsOut) << errors.toStdString();
    }
}

TEST(AddressLimitRun, EveryRunEndsByItselfAndALoadThatRunsOutSaysSo) {
    if (!kAddressLimitsHold) {
        GTEST_SKIP() << "the sanitizer's shadow memory makes an address-space limit meaningless";
    }
    CXServer server;
    if (!server.Start()) {
        GTEST_SKIP() << "no Xvfb to run the program on";
    }
    StarListFolder folder;
    const QString catalogue = folder.Write("catalogue.str", StarLines(kCatalogueStars));
    const QString million = folder.Write("million.str", StarLines(kMillion));
    // The processors the test may use, at most 8; 2 and 4 of them where there are as many.
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    const int available = CPU_COUNT(&allowed);
    std::set<int> coreCounts;
    for (const int cores : {2, 4, 8}) {
        coreCounts.insert(std::max(1, std::min(cores, available)));
    }
    struct Planned {
        QString list;
        int stars;
        Load expected;
        int megabytes;
        int cores;
    };
    std::vector<Planned> planned;
    for (const int cores : coreCounts) {
        for (const LimitCase& limit : kLimits) {
            planned.push_back(
                {catalogue, kCatalogueStars, limit.catalogue, limit.megabytes, cores});
            planned.push_back({million, kMillion, limit.million, limit.megabytes, cores});
        }
    }
    // A few runs at a time, so that each has the processors it was given.
    const std::size_t atOnce = std::size_t(std::max(1, available / 4));
    for (std::size_t first = 0; first < planned.size(); first += atOnce) {
        std::vector<LimitedRun> runs(std::min(atOnce, planned.size() - first));
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Planned& p = planned[first + i];
            runs[i].what = QStringLiteral("%1 under %2 MB on %3 processors")
                               .arg(QFileInfo(p.list).fileName())
                               .arg(p.megabytes)
                               .arg(p.cores);
            runs[i].expected = p.expected;
            runs[i].stars = p.stars;
            StartUnderLimit(runs[i], server.Display(), p.list, p.megabytes, p.cores);
        }
        for (LimitedRun& run : runs) {
            CheckEnd(run);
        }
    }
}

}  // namespace
