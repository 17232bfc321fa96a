#include <gtest/gtest.h>

#include <QFile>

#include "platform/FileName.h"

namespace {

TEST(FileName, EveryByteSurvivesDecodingAndEncoding) {
    const QByteArray names[] = {
        "/stars/local.str",
        "/stars/caf\xC3\xA9.str",       // valid UTF-8
        "/stars/\xF0\x90\x82\x80.str",  // a character beyond 16 bits (U+10080)
        "/stars/caf\xE9.str",           // a Latin-1 byte
        "/stars/\xFF\xFE\x80.str",      // bytes that begin no character
        "/stars/cut\xE2\x82",           // a character cut short at the end
        "/stars/\xC0\xAF.str",          // an overlong form
        "/stars/\xED\xB2\x80.str",      // an encoded surrogate
    };
    for (const QByteArray& bytes : names) {
        EXPECT_EQ(px::EncodeFileName(px::DecodeFileName(bytes)), bytes) << bytes.toHex().data();
    }
}

TEST(FileName, ValidNamesReadAsTheSystemReadsThem) {
    for (const QByteArray& bytes : {QByteArray("/stars/caf\xC3\xA9.str"), QByteArray("plain")}) {
        EXPECT_EQ(px::DecodeFileName(bytes), QFile::decodeName(bytes));
    }
    // Only the stray byte stands in; the text around it reads as text.
    const QString name = px::DecodeFileName("caf\xE9-\xC3\xA9");
    EXPECT_TRUE(name.startsWith("caf"));
    EXPECT_TRUE(name.endsWith(QString::fromUtf8("-\xC3\xA9")));
    EXPECT_EQ(name.size(), 6);
}

}  // namespace
