/*
 * Reads a module's version resource. ReadVersionInfo resets the fixed-info base record and code
 * page, finds the module's file, copies its version block into m_pVersionData, copies the root
 * record into the base, and reads the first translation's language and code page. GetStringValue
 * then builds a string-table path from that language and code page and looks a name up in the kept
 * block. ReadVersionInfo must succeed before string lookups return text.
 */
#include "shell/ModuleVersionInfo.h"

#include <QDebug>
#include <cstring>

#include "platform/Modules.h"

CModuleVersionInfo::CModuleVersionInfo() : VS_FIXEDFILEINFO{} {}

CModuleVersionInfo::~CModuleVersionInfo() = default;

bool CModuleVersionInfo::ReadVersionInfo(const QString& moduleName) {
    m_codePage = 1252;
    // Clears values from an earlier call before any step can fail.
    static_cast<VS_FIXEDFILEINFO&>(*this) = VS_FIXEDFILEINFO{};

    const px::HMODULE module = px::GetModuleHandle(moduleName);
    if (!module) {
        return false;
    }
    const QString path = px::GetModuleFileName(module);
    if (path.isEmpty()) {
        return false;
    }
    const std::uint32_t size = px::GetFileVersionInfoSize(path);
    if (size == 0) {
        return false;
    }
    m_pVersionData = std::make_unique<std::byte[]>(size);
    if (!px::GetFileVersionInfo(path, size, m_pVersionData.get())) {
        return false;
    }

    const void* value = nullptr;
    unsigned length = 0;
    // The root query must yield a whole fixed-info record, or the read fails.
    if (!px::VerQueryValue(m_pVersionData.get(), QStringLiteral("\\"), &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    std::memcpy(static_cast<VS_FIXEDFILEINFO*>(this), value, sizeof(VS_FIXEDFILEINFO));

    // The translation entry is two little-endian words. Bytes 09 04 E4 04 give language 0x0409 and
    // code page 0x04E4. Without the entry, the reset code page stays.
    if (px::VerQueryValue(m_pVersionData.get(), QStringLiteral("\\VarFileInfo\\Translation"),
                          &value, &length) &&
        length >= 4) {
        const auto* words = static_cast<const unsigned char*>(value);
        m_language = static_cast<std::uint16_t>(words[0] | (words[1] << 8));
        m_codePage = static_cast<std::uint16_t>(words[2] | (words[3] << 8));
        qDebug().noquote() << QStringLiteral("code page = %1").arg(m_codePage);
    }
    // The read counts as a success only when the copied record carries the expected signature.
    return dwSignature == kFixedFileInfoSignature;
}

QString CModuleVersionInfo::GetStringValue(const QString& name) const {
    QString result;
    if (m_pVersionData) {
        const QString query = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                                  .arg(m_language, 4, 16, QLatin1Char('0'))
                                  .arg(m_codePage, 4, 16, QLatin1Char('0'))
                                  .arg(name);
        const void* value = nullptr;
        unsigned length = 0;
        if (px::VerQueryValue(m_pVersionData.get(), query, &value, &length)) {
            const auto* units = static_cast<const char16_t*>(value);
            // The length is taken as a count of UTF-16 units, and the text is cut at its first
            // NUL. A failed query or missing block returns an empty string.
            result = QString::fromUtf16(units, length);
            const qsizetype end = result.indexOf(QChar(0));
            if (end >= 0) {
                result.truncate(end);
            }
        }
    }
    return result;
}
