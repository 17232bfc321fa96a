#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The loaded modules and their version information. The running program is always loaded,
// carrying the program's own version block; tests load more through CLoadedModule.
namespace px {

struct ModuleRecord;
using HMODULE = const ModuleRecord*;

// The module whose file name (or full path) is `name`; a null name gives the program's own
// module. Null when no loaded module has that name.
HMODULE GetModuleHandle(const QString& name);
// The module's full path; empty when the handle is null.
QString GetModuleFileName(HMODULE module);
// Size in bytes of the version information of the file at `path`; 0 when it has none.
std::uint32_t GetFileVersionInfoSize(const QString& path);
// Copies up to `size` bytes of that version information into `data`.
bool GetFileVersionInfo(const QString& path, std::uint32_t size, void* data);

// A module loaded for as long as the object lives.
class CLoadedModule {
public:
    CLoadedModule(const QString& path, const QByteArray& versionBlock);
    ~CLoadedModule();
    CLoadedModule(const CLoadedModule&) = delete;
    CLoadedModule& operator=(const CLoadedModule&) = delete;

private:
    HMODULE m_module;
};

}  // namespace px
