/*
 * Checks px::WriteWholeFile. It writes all the bytes to a path, and on a failed write it returns
 * false with a reason. A failed write leaves any old file as it was and adds no other file to the
 * folder. FileSizeLimit caps the size of files written for as long as it exists.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/SaveFile.h"
#include "tests/fixtures/FileSizeLimit.h"

namespace {

TEST(AtomicSaveFile, WritesTheWholeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    for (const qint64 size : kFailingWriteSizes) {
        const QByteArray bytes(size, 'n');
        EXPECT_TRUE(px::WriteWholeFile(path, bytes)) << size;
        EXPECT_EQ(FileBytes(path), bytes) << size;
        // Only the target is left in the folder, so no temporary file outlives a successful write.
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("out.bin")});
    }
}

TEST(AtomicSaveFile, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.bin"));
    const QByteArray old = "the old file, whole";
    for (const qint64 size : kFailingWriteSizes) {
        for (const qint64 limit : FailingLimits(size)) {
            // Each pass writes the old file afresh, so every limit is tried against the same
            // starting file.
            QFile(path).remove();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
            file.close();

            QString error;
            bool written = true;
            {
                FileSizeLimit limited(limit);
                written = px::WriteWholeFile(path, QByteArray(size, 'n'), &error);
            }
            EXPECT_FALSE(written) << size << " " << limit;
            EXPECT_EQ(error, QStringLiteral("File too large")) << size << " " << limit;
            EXPECT_EQ(FileBytes(path), old) << size << " " << limit;
            EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("kept.bin")});
        }
    }
}

TEST(AtomicSaveFile, AFolderThatCannotTakeTheFileSaysWhy) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(px::WriteWholeFile(dir.filePath(QStringLiteral("none/x.bin")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

}  // namespace
