#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A version-information block in the Windows layout: nodes of length, value length, type,
// a NUL-terminated UTF-16 key, the value and the children, each aligned to 4 bytes; the root
// "VS_VERSION_INFO" carries the fixed record, "StringFileInfo" one string table and
// "VarFileInfo" the translation list. All values little-endian.

inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// The fixed file-information record: thirteen 32-bit fields, 52 bytes.
struct VS_FIXEDFILEINFO {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

namespace px {

struct VersionResource {
    VS_FIXEDFILEINFO fixed{};
    // Language and code page; none leaves the block without a translation list.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> translation;
    QString stringTableKey;
    std::vector<std::pair<QString, QString>> strings;
};

// The fixed record of a normal application with these file and product versions.
VS_FIXEDFILEINFO MakeFixedFileInfo(const std::uint16_t (&fileVersion)[4],
                                   const std::uint16_t (&productVersion)[4]);

QByteArray BuildVersionBlock(const VersionResource& resource);

// The program's own block, made once from res/VersionInfo.h.
const QByteArray& ProgramVersionBlock();

// Looks a value up by its path: "\" is the fixed record, "\VarFileInfo\Translation" the
// translation list, "\StringFileInfo\<table>\<name>" a string (keys match in any case).
// On success points *value into the block and sets *length: bytes for binary values,
// UTF-16 units (with the terminator) for texts. A damaged block is never read past its end.
bool VerQueryValue(const void* block, const QString& subBlock, const void** value,
                   unsigned* length);

}  // namespace px
