#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace px {

// A file written whole or not at all. The bytes go to a temporary file beside it, which takes
// the file's place only when every byte has reached the disk; a write that fails, or that is
// given up, removes the temporary file and leaves the old file exactly as it was.
class AtomicSaveFile {
public:
    explicit AtomicSaveFile(const QString& path) : m_file(path) {}

    // QIODevice::Unbuffered among the extra modes hands each write to the system at once.
    bool Open(QIODevice::OpenMode extra = {});
    QIODevice& Device() { return m_file; }
    // Replaces the file when every byte written so far is on disk; otherwise removes the
    // temporary file. False, with ErrorString saying why, when the file was not replaced.
    bool Commit();
    // Gives up the write: the temporary file goes, the old file stays.
    void Cancel();
    const QString& ErrorString() const { return m_error; }

private:
    QSaveFile m_file;
    QString m_error;
};

// Writes the bytes as the whole file. False, the old file as it was, when they could not all
// be written; error (when given) then says why.
bool WriteWholeFile(const QString& path, QByteArrayView contents, QString* error = nullptr);

}  // namespace px
