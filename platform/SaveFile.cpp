#include "platform/SaveFile.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace px {

namespace {

// The system may cut a write short without a reason; the rest, tried once more, either goes
// or fails with one.
bool FlushedWhole(QSaveFile& file) {
    const bool flushed = file.flush() || file.flush();
    return flushed && file.error() == QFileDevice::NoError;
}

// A file system that cannot sync has still taken the bytes.
bool SyncedToDisk(int handle) {
    return handle < 0 || ::fdatasync(handle) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace

bool AtomicSaveFile::Open(QIODevice::OpenMode extra) {
    if (m_file.open(QIODevice::WriteOnly | extra)) {
        return true;
    }
    m_error = m_file.errorString();
    return false;
}

bool AtomicSaveFile::Commit() {
    if (!m_file.isOpen()) {
        m_error = m_file.errorString();
        return false;
    }
    // QSaveFile::commit renames even when its own last flush fails, so every byte is flushed
    // and every error looked at first.
    if (!FlushedWhole(m_file)) {
        Cancel();
        return false;
    }
    if (!SyncedToDisk(m_file.handle())) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        Cancel();
        return false;
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void AtomicSaveFile::Cancel() {
    if (!m_file.isOpen()) {
        return;
    }
    if (m_file.error() != QFileDevice::NoError) {
        // Once more, so that a write the system cut short gives its reason.
        m_file.flush();
        m_error = m_file.errorString();
    }
    m_file.cancelWriting();
    m_file.commit();
}

bool WriteWholeFile(const QString& path, QByteArrayView contents, QString* error) {
    AtomicSaveFile file(path);
    bool written = file.Open();
    if (written) {
        // A write the system takes only part of is gone on with, so the rest either goes too
        // or fails with a reason.
        qint64 done = 0;
        while (done < contents.size()) {
            const qint64 n = file.Device().write(contents.data() + done, contents.size() - done);
            if (n <= 0) {
                break;
            }
            done += n;
        }
        if (done == contents.size()) {
            written = file.Commit();
        } else {
            file.Cancel();
            written = false;
        }
    }
    if (!written && error) {
        *error = file.ErrorString();
    }
    return written;
}

}  // namespace px
