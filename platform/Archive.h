#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

class CArchive;
class CObject;
class QIODevice;

// A damaged, truncated or unwritable archive; the operation that met it stops.
class CArchiveException : public std::runtime_error {
public:
    enum Cause { generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    CArchiveException(Cause cause, const char* what) : std::runtime_error(what), m_cause(cause) {}
    Cause m_cause;
};

// The record of a serializable class: the name it is stored under, its schema number and
// the function that makes an empty one for the archive to fill.
struct CRuntimeClass {
    const char* m_lpszClassName;
    std::uint16_t m_wSchema;
    std::unique_ptr<CObject> (*m_pfnCreateObject)();

    std::unique_ptr<CObject> CreateObject() const { return m_pfnCreateObject(); }
    // The registered class of that name, or nullptr.
    static const CRuntimeClass* FromName(std::string_view name);
};

// Enters a class in the list an archive reader looks names up in; returns true so that
// it can initialise a static at program start.
bool RegisterRuntimeClass(const CRuntimeClass* runtimeClass);

// Base of the serializable classes.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const { return nullptr; }
    // Writes and reads nothing.
    virtual void Serialize(CArchive& ar) {}
};

// Stores values into or loads them from a device, little-endian whatever the machine.
// A load past the end throws CArchiveException::endOfFile; a failed write throws too.
class CArchive {
public:
    enum Mode { store, load };

    // Over a device opened in the matching direction.
    CArchive(QIODevice& device, Mode mode);
    // Over bytes in memory: storing replaces them, loading starts at their beginning.
    CArchive(QByteArray& bytes, Mode mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QIODevice& GetFile() const { return *m_device; }

    CArchive& operator<<(std::uint8_t value);
    CArchive& operator<<(std::uint16_t value);
    CArchive& operator<<(std::int32_t value);
    CArchive& operator<<(std::uint32_t value);
    CArchive& operator<<(double value);

    CArchive& operator>>(std::uint8_t& value);
    CArchive& operator>>(std::uint16_t& value);
    CArchive& operator>>(std::int32_t& value);
    CArchive& operator>>(std::uint32_t& value);
    CArchive& operator>>(double& value);

    void Write(const void* data, std::int64_t size);
    void Read(void* data, std::int64_t size);

private:
    template <typename T>
    void Store(T value);
    template <typename T>
    T Load();

    std::unique_ptr<QIODevice> m_ownBuffer;
    QIODevice* m_device;
    Mode m_mode;
};
