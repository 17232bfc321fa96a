/*
 * Checks that the program's file types are registered with the desktop. It covers how the program
 * path is quoted in the Exec line, the MIME package, desktop entry and icons written under the
 * data home, rewriting on every call, a folder that cannot be made, all-or-nothing writes under a
 * file size limit, and when the cache tools run. The fixture points XDG_DATA_HOME at a fresh
 * temporary folder in SetUp and puts the old value back in TearDown, so each TEST_F writes only
 * there. Read and Write give raw file access for planting damage and checking results. Two tests
 * also swap PATH to control which cache tools can be found, then restore it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include "shell/FileTypes.h"
#include "tests/fixtures/FileSizeLimit.h"

namespace {

// An unopenable file reads as an empty string, so a missing file and an empty file compare the
// same here.
QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Parent folders are created first so a test can plant files in folders RegisterFileTypes has not
// made yet. The ASSERT_TRUE can only leave this helper, so the calling test goes on, marked
// failed.
void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Points $XDG_DATA_HOME at a fresh folder for one test.
class FileTypesTest : public testing::Test {
protected:
    // The old value is captured before it is overwritten so TearDown can put it back for the next
    // test.
    void SetUp() override {
        previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previous); }
    // Joins a relative path under the temporary home, for example "mime/packages/x.xml" gives
    // "<home>/mime/packages/x.xml".
    QString Path(const char* relative) const {
        return home.path() + QLatin1Char('/') + QString::fromLatin1(relative);
    }

    // Created when the fixture is built and deleted with its contents when it is destroyed, so no
    // test sees another's files.
    QTemporaryDir home;
    QByteArray previous;
};

}  // namespace

// Each case wraps the path in double quotes, puts a backslash before each double quote, dollar
// sign, backquote and backslash, doubles each percent sign, then appends " %f". For example,
// "/opt/100%/p" becomes "\"/opt/100%%/p\" %f".
TEST(DesktopExec, QuotesTheProgramPathAsTheDesktopEntryRulesSay) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // The expected strings are C++ literals, so the third case expects the quoted value
    // /opt/a\"b/p with one real backslash before the inner quote.
    const Case cases[] = {
        {"/usr/bin/parallaxis", "\"/usr/bin/parallaxis\" %f"},
        {"/opt/my stars/parallaxis", "\"/opt/my stars/parallaxis\" %f"},
        {"/opt/a\"b/p", "\"/opt/a\\\"b/p\" %f"},
        {"/opt/$HOME/p", "\"/opt/\\$HOME/p\" %f"},
        {"/opt/`x`/p", "\"/opt/\\`x\\`/p\" %f"},
        {"/opt/back\\slash/p", "\"/opt/back\\\\slash/p\" %f"},
        {"/opt/100%/p", "\"/opt/100%%/p\" %f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(px::DesktopExecLine(QString::fromLatin1(c.path)), QString::fromLatin1(c.exec));
    }
    // In the file the value is a string, so each backslash is doubled once more.
    EXPECT_TRUE(px::DesktopEntryText(QStringLiteral("/opt/a\"b/p"))
                    .contains(QStringLiteral("\nExec=\"/opt/a\\\\\"b/p\" %f\n")));
}

// A program path with a space shows that the quoting reaches the written desktop file and not just
// DesktopExecLine.
TEST_F(FileTypesTest, WritesTheMimePackageTheDesktopEntryAndTheIcons) {
    RegisterFileTypes(QStringLiteral("/opt/star maps/parallaxis"));
    const QString mime = Read(Path("mime/packages/org.larkspire.Parallaxis.xml"));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>Parallaxis star data file</comment>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>Parallaxis saved view file</comment>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.str\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.vew\"/>")));

    const QString desktop = Read(Path("applications/org.larkspire.Parallaxis.desktop"));
    // Each expected line is matched with its surrounding newlines, so it must stand as a whole
    // line in the file.
    EXPECT_TRUE(desktop.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=\"/opt/star maps/parallaxis\" %f\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral(
        "\nMimeType=application/x-parallaxis-star-data;application/x-parallaxis-saved-view;\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nIcon=org.larkspire.Parallaxis\n")));

    struct Icon {
        const char* resource;
        const char* category;
        const char* name;
    };
    const Icon icons[] = {
        {":/images/icon129.png", "mimetypes", "application-x-parallaxis-star-data"},
        {":/images/icon130.png", "mimetypes", "application-x-parallaxis-saved-view"},
        {":/images/icon128.png", "apps", "org.larkspire.Parallaxis"},
        {":/images/icon128_48.png", "apps", "org.larkspire.Parallaxis"},
        {":/images/icon130_128.png", "mimetypes", "application-x-parallaxis-saved-view"},
    };
    // A resource that fails to load is skipped, so only icons that can be read are checked. Each
    // expected copy sits in a folder named by the source's own size, for example a 48 by 48 source
    // under icons/hicolor/48x48/apps/.
    for (const Icon& icon : icons) {
        const QImage source(QString::fromLatin1(icon.resource));
        if (source.isNull()) {
            continue;
        }
        const QString path = Path("icons/hicolor/") + QStringLiteral("%1x%2/%3/%4.png")
                                                          .arg(source.width())
                                                          .arg(source.height())
                                                          .arg(QString::fromLatin1(icon.category),
                                                               QString::fromLatin1(icon.name));
        EXPECT_EQ(QImage(path).size(), source.size()) << icon.name;
    }
}

// The desktop entry is damaged and foreign files are planted in the same folders. A second run
// must restore the exact earlier bytes and leave the foreign files as written.
TEST_F(FileTypesTest, EveryStartRewritesOurFilesAndLeavesOthersAlone) {
    RegisterFileTypes(QStringLiteral("/usr/bin/parallaxis"));
    const QString ours = Path("applications/org.larkspire.Parallaxis.desktop");
    const QString good = Read(ours);
    Write(ours, "damaged");
    Write(Path("applications/other.desktop"), "[Desktop Entry]\nName=Other\n");
    Write(Path("mime/packages/other.xml"), "<mime-info/>");

    RegisterFileTypes(QStringLiteral("/usr/bin/parallaxis"));
    EXPECT_EQ(Read(ours), good);
    EXPECT_EQ(Read(Path("applications/other.desktop")),
              QStringLiteral("[Desktop Entry]\nName=Other\n"));
    EXPECT_EQ(Read(Path("mime/packages/other.xml")), QStringLiteral("<mime-info/>"));

    // A new program path replaces the old one.
    RegisterFileTypes(QStringLiteral("/opt/parallaxis"));
    EXPECT_TRUE(Read(ours).contains(QStringLiteral("\nExec=\"/opt/parallaxis\" %f\n")));
}

// A plain file named "applications" takes the place of that folder. The MIME package must still be
// written and the blocking file must keep its text, so one failing folder stops neither the rest
// nor the call.
TEST_F(FileTypesTest, AFolderThatCannotBeWrittenIsIgnored) {
    Write(Path("applications"), "a file where the folder should be");
    RegisterFileTypes(QStringLiteral("/usr/bin/parallaxis"));
    EXPECT_TRUE(QFile::exists(Path("mime/packages/org.larkspire.Parallaxis.xml")));
    EXPECT_EQ(Read(Path("applications")), QStringLiteral("a file where the folder should be"));
}

// Maps the full path of every file, hidden ones included and searched recursively, to its bytes.
// QMap keeps the keys sorted, so two snapshots compare the same whatever order the traversal took.
QMap<QString, QByteArray> FilesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        files[path] = FileBytes(path);
    }
    return files;
}

// Each file is written whole or not at all, whatever its size and however far the write got.
TEST_F(FileTypesTest, AWriteTheSystemRefusesLeavesEachFileAsItWas) {
    // No cache tool runs, so the folder holds only the files written here.
    QTemporaryDir noTools;
    // PATH is replaced by an empty folder so no cache tool can run and add files of its own to the
    // snapshot.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", noTools.path().toLocal8Bit());
    RegisterFileTypes(QStringLiteral("/opt/parallaxis"));
    // A full run with no limit gives the reference bytes of every file. The limits below need
    // several files to compare.
    const QMap<QString, QByteArray> whole = FilesUnder(home.path());
    ASSERT_GE(whole.size(), 3);
    qint64 largest = 0;
    for (const QByteArray& bytes : whole) {
        largest = std::max<qint64>(largest, bytes.size());
    }
    // Three limits are tried: 100 bytes, the write buffer size, and one byte below the largest
    // file, so at least the largest file is always refused. Every file is reset to "old" first, so
    // a file that could not be rewritten is seen still holding "old".
    for (const qint64 limit : {qint64(100), kWriteBufferSize, largest - 1}) {
        for (const QString& file : whole.keys()) {
            Write(file, "old");
        }
        {
            FileSizeLimit limited(limit);
            RegisterFileTypes(QStringLiteral("/opt/parallaxis"));
        }
        const QMap<QString, QByteArray> now = FilesUnder(home.path());
        // Equal key lists mean no file was removed and no partial or temporary file was left
        // behind.
        EXPECT_EQ(now.keys(), whole.keys()) << limit;
        for (const QString& file : now.keys()) {
            // A file that fits under the limit must be written whole, and any larger one must
            // still read "old", never a cut-off mix. For example, with a limit of 100, a 300-byte
            // file is expected to read "old".
            const QByteArray expected =
                whole.value(file).size() <= limit ? whole.value(file) : "old";
            EXPECT_EQ(now[file], expected) << limit << " " << file.toStdString();
        }
    }
    qputenv("PATH", path);
}

// Stand-ins for the two cache tools, on the front of PATH, that log each run.
TEST_F(FileTypesTest, CacheToolsRunOnlyWhenAFileChanged) {
    QTemporaryDir tools;
    const QString log = tools.path() + QStringLiteral("/runs.log");
    for (const char* name : {"update-mime-database", "update-desktop-database"}) {
        const QString path = tools.path() + QLatin1Char('/') + QString::fromLatin1(name);
        Write(path, QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n")
                        .arg(QString::fromLatin1(name), log)
                        .toUtf8());
        // Without the owner's execute bit the scripts could not be run through PATH.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The tools folder goes in front of PATH so these scripts are found before any installed tools
    // of the same name.
    qputenv("PATH", tools.path().toLocal8Bit() + ':' + path);
    const auto runs = [&] { return Read(log).count(QLatin1Char('\n')); };

    // The first run writes everything and both tools run once. An identical second run runs no
    // tool. After the MIME package is altered, a run rewrites it and both tools run again (4). A
    // new program path changes the desktop entry and both run again (6).
    RegisterFileTypes(QStringLiteral("/usr/bin/parallaxis"));
    EXPECT_EQ(runs(), 2);
    RegisterFileTypes(QStringLiteral("/usr/bin/parallaxis"));
    EXPECT_EQ(runs(), 2);
    Write(Path("mime/packages/org.larkspire.Parallaxis.xml"), "changed");
    RegisterFileTypes(QStringLiteral("/usr/bin/parallaxis"));
    EXPECT_EQ(runs(), 4);
    RegisterFileTypes(QStringLiteral("/opt/parallaxis"));
    EXPECT_EQ(runs(), 6);
    qputenv("PATH", path);
}
