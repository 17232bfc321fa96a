/*
 * Registers the program's two file types for the current user on a freedesktop system.
 * RegisterFileTypes writes a shared-mime-info package, a desktop entry and every bundled icon
 * under DataHome, each through WriteFileAtomically, which skips a file whose bytes are already
 * current. Only when at least one file was written does it run the update tools, so a start-up
 * with nothing changed spawns no processes. The text builders escape the program path in two
 * layers: first as an Exec argument, then as a desktop string value.
 */
#include "shell/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include "platform/SaveFile.h"

namespace px {

namespace {

// Inside a quoted desktop-entry argument these four take a backslash.
QString QuoteExecArgument(const QString& argument) {
    // For example /opt/my$app becomes "/opt/my\$app" with the surrounding quotes; the quotes keep
    // a path with spaces in one argument.
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A desktop-entry string value: backslashes, and the line breaks that would end the line.
QString EscapeDesktopString(const QString& value) {
    // Applied after QuoteExecArgument, so a backslash added there is doubled here: \$ becomes \\$
    // in the written file.
    QString escaped;
    for (QChar c : value) {
        if (c == QLatin1Char('\\')) {
            escaped += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            escaped += QStringLiteral("\\r");
        } else if (c == QLatin1Char('\t')) {
            escaped += QStringLiteral("\\t");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Turns "application/x-parallaxis-star-data" into "application-x-parallaxis-star-data", the name
// both the mime package and the written icon file use, so the two match.
QString IconName(const char* mimeType) {
    return QString::fromLatin1(mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

bool HoldsAlready(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // Comparing sizes first means a file of another length is never read; a missing file fails the
    // open.
    return file.size() == contents.size() && file.open(QIODevice::ReadOnly) &&
           file.readAll() == contents;
}

// Writes the file unless it holds these bytes already; true when it was written.
bool WriteFileAtomically(const QString& path, const QByteArray& contents) {
    // Returning false for an unchanged file is what lets RegisterFileTypes skip the update tools.
    if (HoldsAlready(path, contents)) {
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteWholeFile(path, contents);
}

// The built-in picture is a PNG file already: its bytes are written as they are, named by the
// size its header gives, so nothing is decoded or encoded at start-up.
bool WriteIcon(const QString& resource, const QString& category, const QString& name) {
    // QImageReader takes the size from the header alone; a 48 by 48 application picture lands at
    // icons/hicolor/48x48/apps, named after the desktop id.
    const QSize size = QImageReader(resource).size();
    QFile source(resource);
    // A resource that is not a readable image gives an invalid size and is skipped, counting as
    // unchanged.
    if (!size.isValid() || !source.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QString path = DataHome() + QStringLiteral("/icons/hicolor/%1x%2/%3/%4.png")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(category, name);
    return WriteFileAtomically(path, source.readAll());
}

// Waited for (briefly), so the caches are current when the program's window appears and
// nothing is left writing into the folder afterwards.
void RunIfInstalled(const QString& program, const QString& folder) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        return;
    }
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(found, {folder});
    // Allows one second to start and two to finish; a tool still running then is killed and given
    // half a second to exit. One that never starts is left alone.
    if (process.waitForStarted(1000) && !process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(500);
    }
}

}  // namespace

QString DataHome() {
    // A relative XDG_DATA_HOME is ignored, as the base-directory rules require: with
    // XDG_DATA_HOME=data the files go to ~/.local/share.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString DesktopExecLine(const QString& programPath) {
    QString program = QuoteExecArgument(programPath);
    // Exec field codes start with %, so a literal one is doubled: /tmp/50%/px becomes
    // "/tmp/50%%/px" %f, leaving %f, one file to open, as the only field code.
    program.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return program + QStringLiteral(" %f");
}

QString MimePackageText() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Parallaxis star data file</comment>\n"
               "    <icon name=\"%2\"/>\n"
               "    <glob pattern=\"*.str\"/>\n"
               "  </mime-type>\n"
               "  <mime-type type=\"%3\">\n"
               "    <comment>Parallaxis saved view file</comment>\n"
               "    <icon name=\"%4\"/>\n"
               "    <glob pattern=\"*.vew\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(QLatin1String(kStarDataMimeType), IconName(kStarDataMimeType),
             QLatin1String(kSavedViewMimeType), IconName(kSavedViewMimeType));
}

QString DesktopEntryText(const QString& programPath) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Parallaxis\n"
               "Comment=3-D star-map viewer\n"
               "Exec=%1\n"
               "Icon=%2\n"
               "MimeType=%3;%4;\n"
               "Categories=Education;Science;Astronomy;\n"
               "Terminal=false\n")
        .arg(EscapeDesktopString(DesktopExecLine(programPath)), QLatin1String(kDesktopId),
             QLatin1String(kStarDataMimeType), QLatin1String(kSavedViewMimeType));
}

}  // namespace px

void RegisterFileTypes(const QString& programPath) {
    const QString home = px::DataHome();
    const QString id = QLatin1String(px::kDesktopId);
    bool changed = px::WriteFileAtomically(
        home + QStringLiteral("/mime/packages/") + id + QStringLiteral(".xml"),
        px::MimePackageText().toUtf8());
    // The |= operator, rather than ||, makes every file get written even after an earlier one has
    // changed.
    changed |= px::WriteFileAtomically(
        home + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"),
        px::DesktopEntryText(programPath).toUtf8());
    // Each icon in every size the resources hold; the folder is named after the size.
    const struct {
        // prefix matches resource file names, category picks the icon theme folder, and name is
        // the installed icon name; the application icon takes the desktop id so the entry's Icon
        // key finds it.
        const char* prefix;
        const char* category;
        QString name;
    } icons[] = {
        {"icon129", "mimetypes", px::IconName(px::kStarDataMimeType)},
        {"icon130", "mimetypes", px::IconName(px::kSavedViewMimeType)},
        {"icon128", "apps", id},
    };
    const QDir images(QStringLiteral(":/images"));
    for (const auto& icon : icons) {
        const QString prefix = QString::fromLatin1(icon.prefix);
        // Matches files such as icon128.png and icon128_32.png; the size folder comes from each
        // picture's header, not from its name.
        for (const QString& file : images.entryList(
                 {prefix + QStringLiteral(".png"), prefix + QStringLiteral("_*.png")})) {
            changed |=
                px::WriteIcon(images.filePath(file), QString::fromLatin1(icon.category), icon.name);
        }
    }
    // Every file as it was: the caches built from them are current already.
    if (!changed) {
        return;
    }
    px::RunIfInstalled(QStringLiteral("update-mime-database"), home + QStringLiteral("/mime"));
    px::RunIfInstalled(QStringLiteral("update-desktop-database"),
                       home + QStringLiteral("/applications"));
}
