/*
 * Checks that CModuleVersionInfo finds a module's version block by bare file name, by full path
 * or, given a null name, for the program itself, and copies its fixed record, language, code page
 * and strings. Each px::CLoadedModule made in a test holds a path and a block, and the reader then
 * finds that module by its file name. The failure cases are a name no module has, a module with an
 * empty block, a block without a translation list and a record with a wrong signature. The
 * VersionBlock cases check the byte layout of the program's own block and what VerQueryValue
 * answers or refuses, a damaged child length included.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/Modules.h"
#include "platform/VersionBlock.h"
#include "res/VersionInfo.h"
#include "shell/ModuleVersionInfo.h"

namespace {

QString ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// The same version {2, 3, 4, 5} serves as file and product version, so a read gives
// dwFileVersionMS 0x00020003; its string table is keyed for language 0x0407 and code page 0x04E4.
px::VersionResource SmallResource() {
    px::VersionResource resource;
    const std::uint16_t version[4] = {2, 3, 4, 5};
    resource.fixed = px::MakeFixedFileInfo(version, version);
    resource.stringTableKey = QStringLiteral("040704e4");
    resource.strings = {{QStringLiteral("ProductName"), QStringLiteral("Other")}};
    return resource;
}

TEST(ModuleVersionInfo, ReadsTheProgramsOwnBlockByItsFileName) {
    CModuleVersionInfo info;
    ASSERT_TRUE(info.ReadVersionInfo(ProgramFileName()));
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(info.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(info.dwProductVersionLS, 0x00000001u);
    // This language and code page form the key "040904b0" that the VerQueryValue test below uses.
    EXPECT_EQ(info.m_language, 0x0409);
    EXPECT_EQ(info.m_codePage, 0x04B0);
    for (const px::res::VersionString& entry : px::res::kVersionStrings) {
        EXPECT_EQ(info.GetStringValue(QString::fromLatin1(entry.name)),
                  QString::fromLatin1(entry.value))
            << entry.name;
    }
    EXPECT_EQ(info.GetStringValue(QStringLiteral("ProductName")), QStringLiteral("Parallaxis"));
    // Names are matched without regard to case.
    EXPECT_EQ(info.GetStringValue(QStringLiteral("productname")), QStringLiteral("Parallaxis"));
    // A name absent from the table gives a null QString, as it does before any read.
    EXPECT_EQ(info.GetStringValue(QStringLiteral("Comments")), QString());
}

TEST(ModuleVersionInfo, NullNameReadsTheProgramAndFullPathNamesIt) {
    for (const QString& name : {QString(), QCoreApplication::applicationFilePath()}) {
        CModuleVersionInfo info;
        EXPECT_TRUE(info.ReadVersionInfo(name)) << name.toStdString();
        EXPECT_EQ(info.GetStringValue(QStringLiteral("ProductName")), QStringLiteral("Parallaxis"));
    }
}

TEST(ModuleVersionInfo, ModuleNotLoadedFailsWithoutAllocating) {
    CModuleVersionInfo info;
    EXPECT_FALSE(info.ReadVersionInfo(QStringLiteral("nothere.exe")));
    EXPECT_EQ(info.m_pVersionData, nullptr);
    // 1252 is the code page the reader holds when no read succeeds.
    EXPECT_EQ(info.m_codePage, 1252);
    EXPECT_EQ(info.GetStringValue(QStringLiteral("ProductName")), QString());
}

TEST(ModuleVersionInfo, StringsAreEmptyBeforeAnyRead) {
    CModuleVersionInfo info;
    EXPECT_EQ(info.GetStringValue(QStringLiteral("ProductName")), QString());
}

TEST(ModuleVersionInfo, ModuleWithoutVersionResourceFailsAtTheSizeQuery) {
    // An empty block stands for a module that has no version resource.
    px::CLoadedModule module(QStringLiteral("/opt/plain/plain.so"), QByteArray());
    CModuleVersionInfo info;
    EXPECT_FALSE(info.ReadVersionInfo(QStringLiteral("plain.so")));
    EXPECT_EQ(info.m_pVersionData, nullptr);
}

TEST(ModuleVersionInfo, BlockWithoutTranslationListIsReadWithCodePage1252) {
    px::VersionResource resource = SmallResource();
    // With no translation list the reader uses code page 1252 and language 0, and finds the
    // strings under this key.
    resource.stringTableKey = QStringLiteral("000004e4");
    px::CLoadedModule module(QStringLiteral("/opt/other/other.so"),
                             px::BuildVersionBlock(resource));
    CModuleVersionInfo info;
    ASSERT_TRUE(info.ReadVersionInfo(QStringLiteral("other.so")));
    EXPECT_EQ(info.m_codePage, 1252);
    EXPECT_EQ(info.m_language, 0);
    EXPECT_EQ(info.dwFileVersionMS, 0x00020003u);
    EXPECT_EQ(info.GetStringValue(QStringLiteral("ProductName")), QStringLiteral("Other"));
}

TEST(ModuleVersionInfo, WrongSignatureReadsButAnswersFalse) {
    px::VersionResource resource = SmallResource();
    resource.fixed.dwSignature = 0x12345678;
    // The translation list points at the "040704e4" table, so the strings can be read even though
    // the signature is refused.
    resource.translation = {{0x0407, 0x04E4}};
    px::CLoadedModule module(QStringLiteral("/opt/odd/odd.so"), px::BuildVersionBlock(resource));
    CModuleVersionInfo info;
    EXPECT_FALSE(info.ReadVersionInfo(QStringLiteral("odd.so")));
    // The data stays allocated after a signature mismatch, and lookups still answer from it.
    EXPECT_NE(info.m_pVersionData, nullptr);
    EXPECT_EQ(info.GetStringValue(QStringLiteral("ProductName")), QStringLiteral("Other"));
}

// The block's bytes are the Windows layout: lengths, keys and values at 4-byte boundaries.
TEST(VersionBlock, RootNodeLayout) {
    const QByteArray& block = px::ProgramVersionBlock();
    // Reads a little-endian 16-bit word at a byte offset.
    const auto word = [&](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(block[at]) |
                                     (static_cast<unsigned char>(block[at + 1]) << 8));
    };
    EXPECT_EQ(word(0), unsigned(block.size()));
    // 52 bytes are the fixed record's thirteen 32-bit fields.
    EXPECT_EQ(word(2), 52u);  // the fixed record
    EXPECT_EQ(word(4), 0u);   // binary
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(block.constData() + 6), 15),
              QStringLiteral("VS_VERSION_INFO"));
    // 6 + 32 bytes of key end at 38, padded to 40, where the signature starts.
    EXPECT_EQ(word(40), 0x04BDu);
    EXPECT_EQ(word(42), 0xFEEFu);
    EXPECT_EQ(block.size() % 4, 0);
}

TEST(VersionBlock, QueriesAnswerLengthsAndRefuseWhatIsMissing) {
    const QByteArray& block = px::ProgramVersionBlock();
    const void* value = nullptr;
    unsigned length = 0;
    ASSERT_TRUE(px::VerQueryValue(block.constData(),
                                  QStringLiteral("\\StringFileInfo\\040904b0\\ProductName"), &value,
                                  &length));
    EXPECT_EQ(length, 11u);  // "Parallaxis" and its terminator
    ASSERT_TRUE(px::VerQueryValue(block.constData(), QStringLiteral("\\VarFileInfo\\Translation"),
                                  &value, &length));
    // One language and code-page pair, two 16-bit words.
    EXPECT_EQ(length, 4u);
    // Each path fails at a different level: a string table with another language, a missing Var
    // entry, and a missing top-level node.
    for (const char* missing :
         {"\\StringFileInfo\\040704b0\\ProductName", "\\VarFileInfo\\Nothing", "\\Nothing"}) {
        EXPECT_FALSE(
            px::VerQueryValue(block.constData(), QString::fromLatin1(missing), &value, &length))
            << missing;
    }
}

TEST(VersionBlock, DamagedLengthsAreRefusedNotReadPast) {
    QByteArray block = px::ProgramVersionBlock();
    // A child that claims to run past its parent's end.
    const int child = 92;  // after the root's header, key and fixed record
    // The first child starts at 40 + 52 = 92, and these two bytes set its length to 0x7FFF, far
    // past the root's end.
    block[child] = char(0xFF);
    block[child + 1] = char(0x7F);
    const void* value = nullptr;
    unsigned length = 0;
    EXPECT_FALSE(px::VerQueryValue(block.constData(),
                                   QStringLiteral("\\StringFileInfo\\040904b0\\ProductName"),
                                   &value, &length));
    // The root query does not walk the children, so the damaged child does not stop it.
    EXPECT_TRUE(px::VerQueryValue(block.constData(), QStringLiteral("\\"), &value, &length));
}

}  // namespace
