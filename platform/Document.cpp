#include "platform/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Report.h"

void CDocument::SetPathName(const QString& path) {
    m_strPathName = path;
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

// Why a file that failed to open could not be opened, in words for the user.
QString OpenFailureCause(const QFile& file) {
    const QFileInfo info(file.fileName());
    if (file.fileName().isEmpty() || !info.exists()) {
        return QStringLiteral("the file was not found");
    }
    if (info.isDir()) {
        return QStringLiteral("it is a folder, not a file");
    }
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable()) {
        return QStringLiteral("permission denied");
    }
    return file.errorString();
}

}  // namespace

bool OpenFileForReading(QFile& file) {
    // Qt opens a folder for reading; it is no file to read.
    if (!QFileInfo(file.fileName()).isDir() && file.open(QIODevice::ReadOnly)) {
        return true;
    }
    ReportMessage(QStringLiteral("Cannot open \"%1\": %2.")
                      .arg(ShownName(file.fileName()), OpenFailureCause(file)),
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
