/*
 * Pins down CArchive's byte format and its refusals. Numbers are stored little-endian, and strings
 * carry a length prefix that widens in steps. Object lists write a count, describe each class once
 * and then refer back to it by index. Damaged input raises CArchiveException with a readable
 * cause. Stored and RefusalOf wrap the two directions so that each case is just a byte string, and
 * the two CObject subclasses are registered with the runtime class table during static
 * initialisation, before any test reads an object list by class name.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/Archive.h"

namespace {

// Collects whatever write puts into a storing archive over a fresh array.
QByteArray Stored(const std::function<void(CArchive&)>& write) {
    QByteArray bytes;
    CArchive ar(bytes, CArchive::store);
    write(ar);
    return bytes;
}

// The archive's cause for refusing the bytes, or "none".
template <typename Read>
std::string RefusalOf(QByteArray bytes, Read read) {
    // The bytes are taken by value because the loading archive binds to a non-const array; the
    // cause is e.what(), which the tables below compare as text.
    CArchive ar(bytes, CArchive::load);
    try {
        read(ar);
    } catch (const CArchiveException& e) {
        return e.what();
    }
    return "none";
}

// A small serializable class of the tests' own, and a second one beside it.
class CTestPoint : public CObject {
public:
    CTestPoint() = default;
    explicit CTestPoint(std::int32_t v) : m_value(v) {}
    // Each class reports its own static descriptor, so a CTestOther read where a CTestPoint is
    // expected is recognised as a different class.
    const CRuntimeClass* GetRuntimeClass() const override { return &classCTestPoint; }
    // The same method writes or reads the one 4-byte value, chosen by IsStoring(), so the stored
    // and loaded layouts stay alike.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            ar >> m_value;
        }
    }
    static std::unique_ptr<CObject> Create();
    static const CRuntimeClass classCTestPoint;
    std::int32_t m_value = 0;
};

class CTestOther : public CTestPoint {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCTestOther; }
    static std::unique_ptr<CObject> Create();
    static const CRuntimeClass classCTestOther;
};

std::unique_ptr<CObject> CTestPoint::Create() {
    return std::make_unique<CTestPoint>();
}
std::unique_ptr<CObject> CTestOther::Create() {
    return std::make_unique<CTestOther>();
}
// Both descriptors carry schema 0x102, the version the reader compares against (a stored 0x101 is
// refused in ReaderRulesRefuseDamage); the factories let the reader create an object from its
// stored class name.
const CRuntimeClass CTestPoint::classCTestPoint{"CTestPoint", 0x102, &CTestPoint::Create};
const CRuntimeClass CTestOther::classCTestOther{"CTestOther", 0x102, &CTestOther::Create};

// Runs during static initialisation of this file, before any test body; the && evaluates the
// second registration only if the first succeeded.
[[maybe_unused]] const bool kRegistered = RegisterRuntimeClass(&CTestPoint::classCTestPoint) &&
                                          RegisterRuntimeClass(&CTestOther::classCTestOther);

TEST(Archive, StoresLittleEndianIntegersAndDoubles) {
    QByteArray bytes;
    {
        // The inner scope ends the storing archive before the bytes are checked.
        CArchive ar(bytes, CArchive::store);
        ar << std::uint8_t(0xAB) << std::uint16_t(0x1234) << std::int32_t(-2)
           << std::uint32_t(0xDEADBEEF) << 2.5;
    }
    // Each value appears lowest byte first: 0x1234 as 34 12, -2 as fe ff ff ff, 0xDEADBEEF as ef
    // be ad de, and 2.5 as its eight IEEE-754 bytes ending 04 40.
    EXPECT_EQ(bytes.toHex(' '), "ab 34 12 fe ff ff ff ef be ad de 00 00 00 00 00 00 04 40");
}

TEST(Archive, LoadsWhatWasStored) {
    QByteArray bytes;
    // Signed zero, a subnormal, the largest finite value and infinity are compared bit for bit
    // below, so -0.0 coming back as 0.0 would fail.
    const double values[] = {0.0,
                             -0.0,
                             1e-310,
                             -123.456,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity()};
    {
        CArchive ar(bytes, CArchive::store);
        ar << std::int32_t(std::numeric_limits<std::int32_t>::min()) << std::uint16_t(65535);
        for (double v : values) {
            ar << v;
        }
        ar << std::numeric_limits<double>::quiet_NaN();
    }
    CArchive ar(bytes, CArchive::load);
    std::int32_t i = 0;
    std::uint16_t w = 0;
    ar >> i >> w;
    EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(w, 65535);
    for (double expected : values) {
        // Starting from 1.0 shows that each read overwrites the variable, even with 0.0.
        double v = 1.0;
        ar >> v;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(expected));
    }
    double nan = 0.0;
    ar >> nan;
    // Only NaN-ness is asserted, so the value is checked with isnan rather than by bits.
    EXPECT_TRUE(std::isnan(nan));
}

TEST(Archive, LoadPastTheEndThrowsEndOfFile) {
    // Three bytes cannot hold a 4-byte integer, so the read must throw with cause endOfFile.
    QByteArray bytes("\x01\x02\x03", 3);
    CArchive ar(bytes, CArchive::load);
    std::int32_t value = 0;
    try {
        ar >> value;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(Archive, ANegativeSizeIsAnErrorNotASuccess) {
    QByteArray bytes("\x01\x02\x03\x04", 4);
    char sink[4] = {};
    CArchive loading(bytes, CArchive::load);
    // A size of -1 must throw in both directions rather than count as nothing to do.
    EXPECT_THROW(loading.Read(sink, -1), CArchiveException);
    QByteArray written;
    CArchive storing(written, CArchive::store);
    EXPECT_THROW(storing.Write(sink, -1), CArchiveException);
}

TEST(Archive, WorksOverAnOpenDevice) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Each temporary archive ends with its statement; seek(0) rewinds the buffer so the second
    // archive reads what the first wrote.
    CArchive(buffer, CArchive::store) << std::int32_t(7);
    buffer.seek(0);
    std::int32_t value = 0;
    CArchive(buffer, CArchive::load) >> value;
    EXPECT_EQ(value, 7);
}

TEST(ArchiveString, LengthFormsAtTheirBoundaries) {
    struct Case {
        int length;
        QByteArray prefix;
    };
    // Up to 254 the length is one byte. At 255 it becomes ff plus a 2-byte length, so 300 is ff 2c
    // 01. From 65534 it becomes ff ff ff plus a 4-byte length, so 70000 is ff ff ff 70 11 01 00.
    // The text follows with no terminator.
    const Case cases[] = {
        {0, QByteArray::fromHex("00")},
        {17, QByteArray::fromHex("11")},
        {254, QByteArray::fromHex("fe")},
        {255, QByteArray::fromHex("ffff00")},
        {300, QByteArray::fromHex("ff2c01")},
        {65533, QByteArray::fromHex("fffdff")},
        {65534, QByteArray::fromHex("fffffffeff0000")},
        {70000, QByteArray::fromHex("ffffff70110100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray text(c.length, 'a');
        const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteString(text); });
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(' '), c.prefix.toHex(' '));
        EXPECT_EQ(bytes.mid(c.prefix.size()), text);
        CArchive ar(const_cast<QByteArray&>(bytes), CArchive::load);
        EXPECT_EQ(ar.ReadString(), text);
        // A BytesLeft() of 0 shows the reader consumed exactly the prefix and the text.
        EXPECT_EQ(ar.BytesLeft(), 0);
    }
}

TEST(ArchiveString, WideFormReadsInTheLocalEncoding) {
    // "Näh" as 2-byte characters, with the short and the 3-byte inner length.
    const QByteArray shortForm =
        QByteArray::fromHex("fffeff03") + QByteArray::fromHex("4e00e4006800");
    // After the ff fe ff marker, the character count follows in the same stepped form: 03
    // directly, or ff and then the 2-byte 03 00.
    const QByteArray longForm =
        QByteArray::fromHex("fffeffff0300") + QByteArray::fromHex("4e00e4006800");
    for (QByteArray bytes : {shortForm, longForm}) {
        CArchive ar(bytes, CArchive::load);
        // The three 2-byte characters come back converted to the local 8-bit encoding, not as raw
        // 2-byte units.
        EXPECT_EQ(ar.ReadString(), QStringLiteral("N\u00e4h").toLocal8Bit());
        EXPECT_EQ(ar.BytesLeft(), 0);
    }
}

TEST(ArchiveString, DamagedLengthsAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* hex;
        const char* cause;
    };
    // Each cause is decided from the length and the bytes left. For example, 0561 declares 5
    // characters but holds one, and ffffffffffffff declares 4294967295, which is refused instead
    // of allocated.
    const Case cases[] = {
        {"", "the file ends early"},
        {"ff01", "the file ends early"},
        {"0561", "it ends inside a text of 5 characters"},
        {"ffffffffffffff", "it ends inside a text of 4294967295 characters"},
        {"fffeff026100", "it ends inside a text of 2 characters"},
        {"fffefffffeff", "a text has a damaged length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(RefusalOf(QByteArray::fromHex(c.hex), [](CArchive& ar) { ar.ReadString(); }),
                  c.cause);
    }
}

TEST(ArchiveObjects, ListBytesDescribeTheClassOnceThenReferToIt) {
    std::vector<CTestPoint> points{CTestPoint(3), CTestPoint(-1)};
    // Bytes: count 02 00, new-class tag ff ff, schema 02 01, name length 0a 00 and the ten name
    // bytes, the first value 03 00 00 00, then 01 80 naming class 1 again, and the value -1.
    const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteObjectList(points); });
    EXPECT_EQ(
        bytes.toHex(' '),
        "02 00 ff ff 02 01 0a 00 43 54 65 73 74 50 6f 69 6e 74 03 00 00 00 01 80 ff ff ff ff");

    // A copy is needed because the loading archive takes a non-const array and bytes is const.
    QByteArray copy = bytes;
    CArchive ar(copy, CArchive::load);
    const auto read = ar.ReadObjectList<CTestPoint>(CTestPoint::classCTestPoint, 6);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_value, 3);
    EXPECT_EQ(read[1].m_value, -1);
}

TEST(ArchiveObjects, CountFormsAndAnEmptyList) {
    // Counts use 2 bytes up to 0xFFFE; 0xFFFF itself escapes to ff ff followed by a 4-byte count,
    // and reading ff ff 02 00 00 00 gives 2.
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteCount(0); }).toHex(' '), "00 00");
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteCount(0xFFFE); }).toHex(' '), "fe ff");
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteCount(0xFFFF); }).toHex(' '), "ff ff ff ff 00 00");
    QByteArray bytes = QByteArray::fromHex("ffff02000000");
    CArchive ar(bytes, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 2u);
}

TEST(ArchiveObjects, ReaderRulesRefuseDamage) {
    const QByteArray name = "CTestPoint";
    const QByteArray good = QByteArray::fromHex("ffff0201") + QByteArray::fromHex("0a00") + name;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* cause;
    };
    // Each case damages one part of an otherwise valid single-object list. A class reference sets
    // the top bit of its tag, so 01 80 is class 1 and 00 80 is class 0. A count of ff ff then 00
    // 00 01 00 declares 65536 objects, refused because the bytes end first.
    const Case cases[] = {
        {"ends inside the name", QByteArray::fromHex("0100ffff02010a00435465"),
         "the file ends early"},
        {"ends inside the object", QByteArray::fromHex("0100") + good + "\x03",
         "the file ends early"},
        {"count beyond the bytes", QByteArray::fromHex("ffff00000100") + good,
         "it declares 65536 objects but ends before them"},
        {"unknown class", QByteArray::fromHex("0100ffff02010a00") + "CTestPoinX",
         "it names the unknown class \"CTestPoinX\""},
        {"64-byte name", QByteArray::fromHex("0100ffff02014000") + QByteArray(64, 'C'),
         "it holds a class name of 64 bytes"},
        {"wrong schema", QByteArray::fromHex("0100ffff01010a00") + name,
         "its class \"CTestPoint\" has version 101, not 102"},
        {"other registered class", QByteArray::fromHex("0100ffff02010a00") + "CTestOther",
         "it holds a \"CTestOther\" where a \"CTestPoint\" belongs"},
        {"reference before any class", QByteArray::fromHex("01000180") + QByteArray(4, 0),
         "it refers to class 1, which it has not described"},
        {"reference to class 2",
         QByteArray::fromHex("0200") + good + QByteArray(4, 0) + QByteArray::fromHex("0280") +
             QByteArray(4, 0),
         "it refers to class 2, which it has not described"},
        {"class index 0", QByteArray::fromHex("01000080") + QByteArray(4, 0),
         "it refers to class 0, which it has not described"},
        {"null tag", QByteArray::fromHex("01000000") + QByteArray(4, 0),
         "it holds an empty or oversized object"},
        {"big-object tag", QByteArray::fromHex("0100ff7f") + QByteArray(4, 0),
         "it holds an empty or oversized object"},
        {"object reference", QByteArray::fromHex("01000100") + QByteArray(4, 0),
         "it refers back to an earlier object"},
    };
    // Every case reads with the same expected class, so a refusal can only come from the bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RefusalOf(c.bytes,
                            [](CArchive& ar) {
                                ar.ReadObjectList<CTestPoint>(CTestPoint::classCTestPoint, 6);
                            }),
                  c.cause);
    }
}

TEST(ArchiveErrors, NameTheFileOfTheArchive) {
    QTemporaryDir dir;
    QFile file(dir.filePath("short.vew"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x01", 1);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The archive is built over the open file, so its exception carries that file's name as well
    // as the reason.
    CArchive ar(file, CArchive::load);
    std::int32_t value = 0;
    try {
        ar >> value;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_strFileName, file.fileName());
        EXPECT_EQ(e.Reason(), QStringLiteral("the file ends early"));
    }
}

}  // namespace
