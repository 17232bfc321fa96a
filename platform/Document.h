#pragma once

#include <QString>

class QFile;

// The framework's document: a path name, a title and the open, new and close steps.
class CDocument {
public:
    virtual ~CDocument() = default;

    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

    // The framework's open step: the file must open for reading; a failure is reported
    // with a message naming the file and the cause, and false is returned.
    virtual bool OnOpenDocument(const QString& path);
    // Empties the path name; the title becomes the untitled name.
    virtual bool OnNewDocument();
    virtual void OnCloseDocument() {}

    static inline const QString kUntitledName = QStringLiteral("Star");

private:
    QString m_strPathName;
    QString m_strTitle;
};

namespace px {

// Opens the file (its name set) for reading. On failure reports a message that names the
// file and the cause (not found, a folder, permission denied, ...) and returns false.
bool OpenFileForReading(QFile& file);

// Reports that reading a file failed part way, naming the file and the cause.
void ReportFileReadError(const QString& path, const QString& cause);
// Reports that writing a file failed, naming the file and the cause.
void ReportFileWriteError(const QString& path, const QString& cause);

}  // namespace px
