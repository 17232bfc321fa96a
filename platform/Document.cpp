/*
 * Gives the base document its path, title and open and new steps, and opens files for reading with
 * causes in words. OnOpenDocument only proves that the path opens: its QFile closes again on
 * return. OpenFileForReading opens through POSIX calls in OpenRegularFile, checks what was opened,
 * then hands the descriptor to the QFile. It reports any failure with the native-separator name
 * and the cause.
 */
#include "platform/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/Report.h"

void CDocument::SetPathName(const QString& path) {
    m_strPathName = path;
    // The title is the last path component: "/data/map.txt" titles as "map.txt".
    m_strTitle = QFileInfo(path).fileName();
}

bool CDocument::OnOpenDocument(const QString& path) {
    QFile file(path);
    return px::OpenFileForReading(file);
}

bool CDocument::OnNewDocument() {
    m_strPathName.clear();
    m_strTitle = kUntitledName;
    return true;
}

namespace px {

namespace {

QString ShownName(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why a call on a file failed, in words for the user.
QString CauseOf(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("the file was not found");
        case EACCES:
        case EPERM:
            return QStringLiteral("permission denied");
        case ENAMETOOLONG:
            return QStringLiteral("the name is too long");
        case ENOTDIR:
            return QStringLiteral("a part of the path is not a folder");
        case ELOOP:
            return QStringLiteral("the path has too many symbolic links");
        default:
            // Other codes use the system's own message.
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Opens the file for reading without waiting for a writer (a FIFO would wait for ever), then
// refuses what is not a regular file before anything is read. Returns why it failed, or
// nothing.
QString OpenRegularFile(QFile& file) {
    const QByteArray name = EncodeFileName(file.fileName());
    // An empty encoded name, or one holding a NUL byte at which open() would stop, is reported as
    // not found.
    if (name.isEmpty() || name.contains('\0')) {
        return CauseOf(ENOENT);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return CauseOf(errno);
    }
    QString cause;
    struct stat status = {};
    // The checks run on the open descriptor, so they judge the very object that will be read, not
    // a name that could change in between.
    if (::fstat(fd, &status) != 0) {
        cause = CauseOf(errno);
    } else if (S_ISDIR(status.st_mode)) {
        cause = QStringLiteral("it is a folder, not a file");
    } else if (!S_ISREG(status.st_mode)) {
        cause = QStringLiteral("it is not a regular file");
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        cause = CauseOf(errno);
    } else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        cause = file.errorString();
    } else {
        return {};
    }
    ::close(fd);
    return cause;
}

}  // namespace

bool OpenFileForReading(QFile& file) {
    const QString cause = OpenRegularFile(file);
    if (cause.isEmpty()) {
        return true;
    }
    ReportMessage(QStringLiteral("Cannot open \"%1\": %2.").arg(ShownName(file.fileName()), cause),
                  MessageIcon::Exclamation);
    return false;
}

void ReportFileReadError(const QString& path, const QString& cause) {
    ReportMessage(
        QStringLiteral("An error occurred while reading \"%1\": %2.").arg(ShownName(path), cause),
        MessageIcon::Exclamation);
}

void ReportFileWriteError(const QString& path, const QString& cause) {
    ReportMessage(
        QStringLiteral("An error occurred while writing \"%1\": %2.").arg(ShownName(path), cause),
        MessageIcon::Exclamation);
}

}  // namespace px
