/*
 * Tests how CStarLine is stored and compared. Stored writes a line through a storing CArchive into
 * a byte array, and the byte checks fix a 16-byte little-endian layout. The last test looks the
 * class up by name, creates an object from it and loads the stored bytes back through Serialize.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/StarLine.h"
#include "platform/Archive.h"

namespace {

QByteArray Stored(CStarLine line) {
    QByteArray bytes;
    CArchive ar(bytes, CArchive::store);
    line.Serialize(ar);
    return bytes;
}

TEST(StarLine, SerializesToSixteenLittleEndianBytes) {
    EXPECT_EQ(Stored(CStarLine()), QByteArray(16, '\0'));
    // Worked example: 3 and 7 are 32-bit ints, low byte first. 2.5 is the double
    // 0x4004000000000000, which ends in "04 40" when written low byte first.
    EXPECT_EQ(Stored(CStarLine(3, 7, 2.5)).toHex(' '),
              "03 00 00 00 07 00 00 00 00 00 00 00 00 00 04 40");
    // -1 gives ff ff ff ff. 70000 is 0x00011170, which gives 70 11 01 00. -1.0 is
    // 0xBFF0000000000000.
    EXPECT_EQ(Stored(CStarLine(-1, 70000, -1.0)).toHex(' '),
              "ff ff ff ff 70 11 01 00 00 00 00 00 00 00 f0 bf");
}

TEST(StarLine, EqualityIsExactAndDirected) {
    EXPECT_EQ(CStarLine(3, 7, 2.5), CStarLine(3, 7, 2.5));
    EXPECT_NE(CStarLine(3, 7, 2.5), CStarLine(7, 3, 2.5));
    // nextafter gives the neighbouring double, so this shows the double is compared with no
    // tolerance.
    EXPECT_NE(CStarLine(3, 7, 2.5), CStarLine(3, 7, std::nextafter(2.5, 3.0)));
    CStarLine copy;
    copy = CStarLine(1, 2, 0.1);
    EXPECT_EQ(CStarLine(copy), CStarLine(1, 2, 0.1));
}

TEST(StarLine, ReadsBackThroughItsRegisteredClass) {
    const CStarLine written(12, 40000, 4.2426406871192848);
    QByteArray bytes = Stored(written);

    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName("CStarLine");
    ASSERT_EQ(runtimeClass, &CStarLine::classCStarLine);
    EXPECT_EQ(runtimeClass->m_wSchema, 0x101);
    std::unique_ptr<CObject> object = runtimeClass->CreateObject();
    auto* line = dynamic_cast<CStarLine*>(object.get());
    ASSERT_NE(line, nullptr);
    // A freshly created object equals the default line, so the match after loading shows that
    // Serialize filled every field.
    EXPECT_EQ(*line, CStarLine());
    CArchive ar(bytes, CArchive::load);
    line->Serialize(ar);
    EXPECT_EQ(*line, written);
    EXPECT_EQ(line->GetRuntimeClass(), runtimeClass);
}

}  // namespace
