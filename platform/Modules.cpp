/*
 * A process-wide list of module records stands in for the loaded modules, and an HMODULE is a
 * pointer to one record. std::list keeps each record at a fixed address while others are added or
 * removed, so a handle stays valid until its CLoadedModule is destroyed. Lookups by name match
 * either the full path or the file name. Version queries match the full path only.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <list>

#include "platform/VersionBlock.h"

namespace px {

struct ModuleRecord {
    QString path;
    QByteArray versionBlock;
};

namespace {

std::list<ModuleRecord>& LoadedModules() {
    // The list is built on the first call, so the program's record is always at the front, where a
    // null name finds it.
    static std::list<ModuleRecord> modules = [] {
        std::list<ModuleRecord> list;
        list.push_back({QCoreApplication::applicationFilePath(), ProgramVersionBlock()});
        return list;
    }();
    return modules;
}

const ModuleRecord* FindByPath(const QString& path) {
    for (const ModuleRecord& module : LoadedModules()) {
        if (module.path == path) {
            return &module;
        }
    }
    return nullptr;
}

}  // namespace

HMODULE GetModuleHandle(const QString& name) {
    if (name.isNull()) {
        return &LoadedModules().front();
    }
    for (const ModuleRecord& module : LoadedModules()) {
        // The first match in load order wins, so the program's own module comes before a later one
        // with the same file name.
        if (module.path == name || QFileInfo(module.path).fileName() == name) {
            return &module;
        }
    }
    return nullptr;
}

QString GetModuleFileName(HMODULE module) {
    return module ? module->path : QString();
}

std::uint32_t GetFileVersionInfoSize(const QString& path) {
    const ModuleRecord* module = FindByPath(path);
    return module ? static_cast<std::uint32_t>(module->versionBlock.size()) : 0;
}

bool GetFileVersionInfo(const QString& path, std::uint32_t size, void* data) {
    const ModuleRecord* module = FindByPath(path);
    if (!module || module->versionBlock.isEmpty() || !data) {
        return false;
    }
    // A buffer shorter than the block receives only its first `size` bytes and the call still
    // returns true.
    const auto count = std::min<qsizetype>(size, module->versionBlock.size());
    std::memcpy(data, module->versionBlock.constData(), static_cast<std::size_t>(count));
    return true;
}

CLoadedModule::CLoadedModule(const QString& path, const QByteArray& versionBlock)
    : m_module(&LoadedModules().emplace_back(ModuleRecord{path, versionBlock})) {}

CLoadedModule::~CLoadedModule() {
    // The record is removed by its address, so a record loaded under the same path by another
    // object stays.
    LoadedModules().remove_if([this](const ModuleRecord& module) { return &module == m_module; });
}

}  // namespace px
