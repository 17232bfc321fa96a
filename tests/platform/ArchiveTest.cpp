#include <gtest/gtest.h>

#include <QBuffer>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/Archive.h"

namespace {

TEST(Archive, StoresLittleEndianIntegersAndDoubles) {
    QByteArray bytes;
    {
        CArchive ar(bytes, CArchive::store);
        ar << std::uint8_t(0xAB) << std::uint16_t(0x1234) << std::int32_t(-2)
           << std::uint32_t(0xDEADBEEF) << 2.5;
    }
    EXPECT_EQ(bytes.toHex(' '), "ab 34 12 fe ff ff ff ef be ad de 00 00 00 00 00 00 04 40");
}

TEST(Archive, LoadsWhatWasStored) {
    QByteArray bytes;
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
        double v = 1.0;
        ar >> v;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(expected));
    }
    double nan = 0.0;
    ar >> nan;
    EXPECT_TRUE(std::isnan(nan));
}

TEST(Archive, LoadPastTheEndThrowsEndOfFile) {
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
    EXPECT_THROW(loading.Read(sink, -1), CArchiveException);
    QByteArray written;
    CArchive storing(written, CArchive::store);
    EXPECT_THROW(storing.Write(sink, -1), CArchiveException);
}

TEST(Archive, WorksOverAnOpenDevice) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    CArchive(buffer, CArchive::store) << std::int32_t(7);
    buffer.seek(0);
    std::int32_t value = 0;
    CArchive(buffer, CArchive::load) >> value;
    EXPECT_EQ(value, 7);
}

}  // namespace
