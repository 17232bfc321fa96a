#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

class CArchive;
class CObject;
class QIODevice;

// A damaged, truncated or unwritable archive; the operation that met it stops. what() says
// what is wrong in words for the user; the file is named when the archive is over one.
class CArchiveException : public std::runtime_error {
public:
    enum Cause { generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    CArchiveException(Cause cause, const char* what) : std::runtime_error(what), m_cause(cause) {}
    CArchiveException(Cause cause, const QString& what)
        : std::runtime_error(what.toStdString()), m_cause(cause) {}

    QString Reason() const { return QString::fromUtf8(what()); }

    Cause m_cause;
    QString m_strFileName;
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
    // Bytes a load can still read; what a declared length or count is checked against.
    std::int64_t BytesLeft() const;

    // A string: its length in 1, 3 or 7 bytes (below 0xFF; 0xFF and 2 bytes below 0xFFFE;
    // 0xFF, 0xFFFF and 4 bytes), then its bytes, no terminator.
    void WriteString(QByteArrayView bytes);
    // Reads those forms and the wide one (0xFF, 0xFFFE, a length as above, 2 bytes a
    // character), which comes back as the bytes px::EncodeFileName gives the text.
    QByteArray ReadString();

    // A count of objects: 2 bytes below 0xFFFF, else 0xFFFF and 4 bytes.
    void WriteCount(std::uint32_t count);
    std::uint32_t ReadCount();

    // The object's class tag (its description the first time the archive meets the class,
    // a reference to it later), then the object's own fields.
    void WriteObject(CObject& object);
    // Reads one object written so; only an object of the given class is accepted. The class
    // must be registered under its stored name with the stored schema.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass& requested);

    // A list of objects of one class: the count, then each object with its tag. The count is
    // checked against the bytes left, an object taking at least minObjectBytes with its tag.
    template <typename T>
    void WriteObjectList(std::vector<T>& objects);
    template <typename T>
    std::vector<T> ReadObjectList(const CRuntimeClass& requested, std::int64_t minObjectBytes);

    // Throws the error, naming the archive's file when it has one.
    [[noreturn]] void Fail(CArchiveException::Cause cause, const QString& what) const;

private:
    template <typename T>
    void Store(T value);
    template <typename T>
    T Load();
    std::uint32_t ReadLength(bool& wideMark);
    const CRuntimeClass* ReadClass();

    std::unique_ptr<QIODevice> m_ownBuffer;
    QIODevice* m_device;
    Mode m_mode;
    // The classes met so far; a class's map index is its position plus 1.
    std::vector<const CRuntimeClass*> m_classMap;
};

template <typename T>
void CArchive::WriteObjectList(std::vector<T>& objects) {
    WriteCount(static_cast<std::uint32_t>(objects.size()));
    for (T& object : objects) {
        WriteObject(object);
    }
}

template <typename T>
std::vector<T> CArchive::ReadObjectList(const CRuntimeClass& requested,
                                        std::int64_t minObjectBytes) {
    const std::uint32_t count = ReadCount();
    if (static_cast<std::int64_t>(count) * minObjectBytes > BytesLeft()) {
        Fail(CArchiveException::endOfFile,
             QStringLiteral("it declares %1 objects but ends before them").arg(count));
    }
    std::vector<T> objects;
    objects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object = ReadObject(requested);
        objects.push_back(std::move(static_cast<T&>(*object)));
    }
    return objects;
}
