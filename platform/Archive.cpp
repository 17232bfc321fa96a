/*
 * Writes values, length-prefixed strings, counts and tagged objects to a QIODevice in
 * little-endian form, and reads them back with checks that throw CArchiveException. Every typed
 * operator goes through Store or Load and then Write or Read, which check the mode and the
 * device's result. Fail adds the file name when the device is a file. The first time a class
 * appears it is written with its name and schema and added to m_classMap; after that it is written
 * as a reference to its 1-based position there. Reading looks names up in the process-wide list
 * that RegisterRuntimeClass fills, so a class must be registered before an archive naming it is
 * loaded.
 */
#include "platform/Archive.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/FileName.h"

namespace {

// A function-local static is constructed on first use, so registrations made from other static
// initialisers never meet an unbuilt vector.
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
    // A second class under a name already listed is ignored, so the first registration wins; the
    // result is still true.
    if (!CRuntimeClass::FromName(runtimeClass->m_lpszClassName)) {
        RuntimeClasses().push_back(runtimeClass);
    }
    return true;
}

CArchive::CArchive(QIODevice& device, Mode mode) : m_device(&device), m_mode(mode) {}

// m_device can take the buffer's pointer here because m_ownBuffer is declared first and is
// therefore constructed first. Storing truncates the bytes, and loading starts at offset 0.
CArchive::CArchive(QByteArray& bytes, Mode mode)
    : m_ownBuffer(std::make_unique<QBuffer>(&bytes)), m_device(m_ownBuffer.get()), m_mode(mode) {
    m_ownBuffer->open(mode == store ? QIODevice::WriteOnly | QIODevice::Truncate
                                    : QIODevice::ReadOnly);
}

CArchive::~CArchive() = default;

void CArchive::Write(const void* data, std::int64_t size) {
    if (!IsStoring()) {
        Fail(CArchiveException::readOnly, QStringLiteral("the archive is loading"));
    }
    // A short write counts as a failure just as a device error does.
    if (size < 0 || m_device->write(static_cast<const char*>(data), size) != size) {
        Fail(CArchiveException::generic,
             QStringLiteral("the data could not be written (%1)").arg(m_device->errorString()));
    }
}

void CArchive::Read(void* data, std::int64_t size) {
    if (!IsLoading()) {
        Fail(CArchiveException::writeOnly, QStringLiteral("the archive is storing"));
    }
    if (size < 0) {
        Fail(CArchiveException::generic, QStringLiteral("a negative size was asked for"));
    }
    const std::int64_t got = m_device->read(static_cast<char*>(data), size);
    if (got < 0) {
        Fail(CArchiveException::generic,
             QStringLiteral("the data could not be read (%1)").arg(m_device->errorString()));
    }
    // A short read is reported as endOfFile, apart from the device errors caught above.
    if (got != size) {
        Fail(CArchiveException::endOfFile, QStringLiteral("the file ends early"));
    }
}

template <typename T>
void CArchive::Store(T value) {
    // qToLittleEndian swaps bytes only on a big-endian host, so the stored bytes are the same on
    // every machine.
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
    // A double is stored as its 64-bit pattern and rebuilt with bit_cast when loaded, so its value
    // comes back exactly.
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

namespace {

constexpr std::uint8_t kLongLength = 0xFF;
constexpr std::uint16_t kWideMark = 0xFFFE;
constexpr std::uint16_t kLongerLength = 0xFFFF;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kLongCount = 0xFFFF;
// A stored class name must be shorter than this.
constexpr std::uint16_t kMaxClassNameLength = 64;

}  // namespace

// For a sequential device this is what the device reports as available now; for any other device
// it is the size minus the position.
std::int64_t CArchive::BytesLeft() const {
    return m_device->isSequential() ? m_device->bytesAvailable()
                                    : m_device->size() - m_device->pos();
}

void CArchive::Fail(CArchiveException::Cause cause, const QString& what) const {
    CArchiveException error(cause, what);
    if (const auto* file = qobject_cast<const QFileDevice*>(m_device)) {
        error.m_strFileName = file->fileName();
    }
    throw error;
}

void CArchive::WriteString(QByteArrayView bytes) {
    const auto n = static_cast<std::uint64_t>(bytes.size());
    // A length of 10 takes one byte; 300 takes 0xFF and then 300 in 2 bytes; 70000 takes 0xFF,
    // 0xFFFF and then 4 bytes. Lengths 0xFFFE and 0xFFFF go to the long form because in the 3-byte
    // form they would read back as the wide mark or the long-form marker.
    if (n < kLongLength) {
        *this << static_cast<std::uint8_t>(n);
    } else if (n < kWideMark) {
        *this << kLongLength << static_cast<std::uint16_t>(n);
    } else if (n <= std::numeric_limits<std::uint32_t>::max()) {
        *this << kLongLength << kLongerLength << static_cast<std::uint32_t>(n);
    } else {
        Fail(CArchiveException::generic, QStringLiteral("a text is too long to be stored"));
    }
    Write(bytes.data(), bytes.size());
}

// A length in the 1-, 3- or 7-byte form; the 3-byte value 0xFFFE is the wide mark.
std::uint32_t CArchive::ReadLength(bool& wideMark) {
    // wideMark is cleared first so the caller never sees a value left over from an earlier call.
    wideMark = false;
    std::uint8_t first = 0;
    *this >> first;
    if (first < kLongLength) {
        return first;
    }
    std::uint16_t second = 0;
    *this >> second;
    if (second == kWideMark) {
        wideMark = true;
        return 0;
    }
    if (second < kLongerLength) {
        return second;
    }
    std::uint32_t length = 0;
    *this >> length;
    return length;
}

QByteArray CArchive::ReadString() {
    bool wide = false;
    std::uint32_t n = ReadLength(wide);
    // After the wide mark comes the real length in one of the plain forms; a second wide mark
    // there is refused.
    if (wide) {
        bool again = false;
        n = ReadLength(again);
        if (again) {
            Fail(CArchiveException::generic, QStringLiteral("a text has a damaged length"));
        }
    }
    // The byte size is checked against BytesLeft before anything is allocated, so a damaged length
    // fails with endOfFile instead of requesting a huge buffer. For example, 5 wide characters
    // need 10 bytes.
    const std::int64_t size = static_cast<std::int64_t>(n) * (wide ? 2 : 1);
    if (size > BytesLeft()) {
        Fail(CArchiveException::endOfFile,
             QStringLiteral("it ends inside a text of %1 characters").arg(n));
    }
    if (!wide) {
        QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
        Read(bytes.data(), n);
        return bytes;
    }
    std::vector<char16_t> chars(n);
    for (char16_t& c : chars) {
        std::uint16_t unit = 0;
        *this >> unit;
        c = unit;
    }
    // Wide text comes back as the bytes that px::EncodeFileName gives for it, not as raw UTF-16.
    return px::EncodeFileName(QString::fromUtf16(chars.data(), static_cast<qsizetype>(n)));
}

void CArchive::WriteCount(std::uint32_t count) {
    // 0xFFFF is the marker for the long form, so a count of exactly 0xFFFF is written as the
    // marker and then 4 bytes.
    if (count < kLongCount) {
        *this << static_cast<std::uint16_t>(count);
    } else {
        *this << kLongCount << count;
    }
}

std::uint32_t CArchive::ReadCount() {
    std::uint16_t count = 0;
    *this >> count;
    if (count != kLongCount) {
        return count;
    }
    std::uint32_t longCount = 0;
    *this >> longCount;
    return longCount;
}

void CArchive::WriteObject(CObject& object) {
    const CRuntimeClass* runtimeClass = object.GetRuntimeClass();
    if (!runtimeClass) {
        Fail(CArchiveException::badClass, QStringLiteral("an object has no stored form"));
    }
    // The search is linear in m_classMap; a class found at position 0 is written as kClassTag | 1.
    const auto known = std::find(m_classMap.begin(), m_classMap.end(), runtimeClass);
    if (known != m_classMap.end()) {
        *this << static_cast<std::uint16_t>(kClassTag | (known - m_classMap.begin() + 1));
    } else {
        const std::string_view name = runtimeClass->m_lpszClassName;
        *this << kNewClassTag << runtimeClass->m_wSchema << static_cast<std::uint16_t>(name.size());
        Write(name.data(), static_cast<std::int64_t>(name.size()));
        m_classMap.push_back(runtimeClass);
    }
    // The object's own fields follow its tag, in whatever order its Serialize writes them.
    object.Serialize(*this);
}

// The class a tag names: a description read and checked, or one read before.
const CRuntimeClass* CArchive::ReadClass() {
    std::uint16_t tag = 0;
    *this >> tag;
    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t length = 0;
        *this >> schema >> length;
        // The length must be below 64 so the name fits the fixed buffer it is read into.
        if (length >= kMaxClassNameLength) {
            Fail(CArchiveException::badClass,
                 QStringLiteral("it holds a class name of %1 bytes").arg(length));
        }
        char name[kMaxClassNameLength];
        Read(name, length);
        const std::string_view stored(name, length);
        const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(stored);
        if (!runtimeClass) {
            Fail(CArchiveException::badClass, QStringLiteral("it names the unknown class \"%1\"")
                                                  .arg(QString::fromLatin1(name, length)));
        }
        // A registered class whose schema differs from the stored one is refused rather than read
        // with the wrong field layout.
        if (runtimeClass->m_wSchema != schema) {
            Fail(CArchiveException::badSchema,
                 QStringLiteral("its class \"%1\" has version %2, not %3")
                     .arg(QString::fromLatin1(name, length))
                     .arg(schema, 0, 16)
                     .arg(runtimeClass->m_wSchema, 0, 16));
        }
        // Classes are added in the order the writer added them, so later references resolve to the
        // same positions.
        m_classMap.push_back(runtimeClass);
        return runtimeClass;
    }
    if ((tag & kClassTag) != 0) {
        // With the top bit removed, the tag is a 1-based position; 0 or a position past the map's
        // end is refused.
        const std::size_t index = tag & ~kClassTag;
        if (index == 0 || index > m_classMap.size()) {
            Fail(CArchiveException::badIndex,
                 QStringLiteral("it refers to class %1, which it has not described").arg(index));
        }
        return m_classMap[index - 1];
    }
    // Any tag below kClassTag other than kNewClassTag ends in failure, because the reader never
    // rebuilds references to earlier objects.
    if (tag == kNullTag || tag == kBigObjectTag) {
        Fail(CArchiveException::badIndex, QStringLiteral("it holds an empty or oversized object"));
    }
    Fail(CArchiveException::badIndex, QStringLiteral("it refers back to an earlier object"));
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass& requested) {
    const CRuntimeClass* runtimeClass = ReadClass();
    // Only the exact class is accepted; a class other than the requested one is refused, whatever
    // its relation to it.
    if (runtimeClass != &requested) {
        Fail(CArchiveException::badClass, QStringLiteral("it holds a \"%1\" where a \"%2\" belongs")
                                              .arg(QLatin1String(runtimeClass->m_lpszClassName),
                                                   QLatin1String(requested.m_lpszClassName)));
    }
    // CreateObject makes an empty object, and its Serialize fills it from the archive that is in
    // load mode.
    std::unique_ptr<CObject> object = runtimeClass->CreateObject();
    object->Serialize(*this);
    return object;
}
