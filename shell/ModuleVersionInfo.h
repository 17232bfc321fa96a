#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/VersionBlock.h"

// Reads a loaded module's version resource: the fixed record (read through the base's fields)
// and the string values of the block's first language and code page.
class CModuleVersionInfo : public VS_FIXEDFILEINFO {
public:
    CModuleVersionInfo();
    virtual ~CModuleVersionInfo();
    CModuleVersionInfo(const CModuleVersionInfo&) = delete;
    CModuleVersionInfo& operator=(const CModuleVersionInfo&) = delete;

    // A null name reads the program's own module. True when the fixed record was found and
    // carries its signature.
    bool ReadVersionInfo(const QString& moduleName);
    // The named string value; "" when there is none or nothing was read.
    QString GetStringValue(const QString& name) const;

    std::unique_ptr<std::byte[]> m_pVersionData;
    std::uint16_t m_language = 0;
    std::uint16_t m_codePage = 0;
};
