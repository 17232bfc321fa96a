/*
 * Makes star-list files inside a temporary directory for start-up tests. Make creates any missing
 * parent folders, removes any file already at that path and copies the sample list there.
 * MakeEmpty creates a zero-length file. The files are deleted together with the QTemporaryDir when
 * the object is destroyed.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Star lists for start-up tests: copies of the shipped sample under chosen names.
class StarFiles {
public:
    StarFiles() = default;
    QString Make(const QString& name) const {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        QFile::copy(QStringLiteral(PX_SOURCE_DIR "/samples/nearby.str"), path);
        return path;
    }
    QString MakeEmpty(const QString& name) const {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // Opening for writing creates the file, and because nothing is written it stays empty.
        file.open(QIODevice::WriteOnly);
        return path;
    }
    QString Dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
