#include "platform/Archive.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>
#include <bit>
#include <cstring>
#include <vector>

namespace {

std::vector<const CRuntimeClass*>& RuntimeClasses() {
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

}  // namespace

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    for (const CRuntimeClass* runtimeClass : RuntimeClasses()) {
        if (name == runtimeClass->m_lpszClassName) {
            return runtimeClass;
        }
    }
    return nullptr;
}

bool RegisterRuntimeClass(const CRuntimeClass* runtimeClass) {
    if (!CRuntimeClass::FromName(runtimeClass->m_lpszClassName)) {
        RuntimeClasses().push_back(runtimeClass);
    }
    return true;
}

CArchive::CArchive(QIODevice& device, Mode mode) : m_device(&device), m_mode(mode) {}

CArchive::CArchive(QByteArray& bytes, Mode mode)
    : m_ownBuffer(std::make_unique<QBuffer>(&bytes)), m_device(m_ownBuffer.get()), m_mode(mode) {
    m_ownBuffer->open(mode == store ? QIODevice::WriteOnly | QIODevice::Truncate
                                    : QIODevice::ReadOnly);
}

CArchive::~CArchive() = default;

void CArchive::Write(const void* data, std::int64_t size) {
    if (!IsStoring()) {
        throw CArchiveException(CArchiveException::readOnly, "archive is loading");
    }
    if (size < 0 || m_device->write(static_cast<const char*>(data), size) != size) {
        throw CArchiveException(CArchiveException::generic, "archive write failed");
    }
}

void CArchive::Read(void* data, std::int64_t size) {
    if (!IsLoading()) {
        throw CArchiveException(CArchiveException::writeOnly, "archive is storing");
    }
    if (size < 0 || m_device->read(static_cast<char*>(data), size) != size) {
        throw CArchiveException(CArchiveException::endOfFile, "archive ends early");
    }
}

template <typename T>
void CArchive::Store(T value) {
    const T little = qToLittleEndian(value);
    Write(&little, sizeof little);
}

template <typename T>
T CArchive::Load() {
    T little;
    Read(&little, sizeof little);
    return qFromLittleEndian(little);
}

CArchive& CArchive::operator<<(std::uint8_t value) {
    Store(value);
    return *this;
}
CArchive& CArchive::operator<<(std::uint16_t value) {
    Store(value);
    return *this;
}
CArchive& CArchive::operator<<(std::int32_t value) {
    Store(value);
    return *this;
}
CArchive& CArchive::operator<<(std::uint32_t value) {
    Store(value);
    return *this;
}
CArchive& CArchive::operator<<(double value) {
    Store(std::bit_cast<std::uint64_t>(value));
    return *this;
}

CArchive& CArchive::operator>>(std::uint8_t& value) {
    value = Load<std::uint8_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::uint16_t& value) {
    value = Load<std::uint16_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::int32_t& value) {
    value = Load<std::int32_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::uint32_t& value) {
    value = Load<std::uint32_t>();
    return *this;
}
CArchive& CArchive::operator>>(double& value) {
    value = std::bit_cast<double>(Load<std::uint64_t>());
    return *this;
}
