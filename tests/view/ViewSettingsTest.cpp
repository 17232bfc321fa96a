/*
 * Checks how a CParallaxisView takes its starting state from the application's QSettings profile.
 * It covers the defaults when nothing is stored, how stored integers are clamped, scaled or
 * narrowed, how colours are split into per-channel keys, and which star pictures are chosen for
 * each class. Each view is built after the profile has been written, so these tests exercise what
 * the constructor reads. The fixture clears the profile before and after every test, so no stored
 * key leaks from one test into another.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

class ViewSettings : public testing::Test {
protected:
    void SetUp() override { QSettings("Larkspire", "Parallaxis").clear(); }
    void TearDown() override { QSettings("Larkspire", "Parallaxis").clear(); }

    // Writes one key in the same organization and application scope the view reads, so a view
    // built afterwards sees it.
    static void Store(const char* key, const QVariant& value) {
        QSettings("Larkspire", "Parallaxis").setValue(key, value);
    }
};

// Every field checked here is what the constructor leaves when no key exists, so a change to any
// default has to be matched here.
TEST_F(ViewSettings, EmptyProfileGivesTheDefaults) {
    CParallaxisView view;
    EXPECT_EQ(view.m_viewMode, kFlat);
    EXPECT_EQ(view.m_scaleIndex, 1);
    EXPECT_EQ(view.m_coordType, 0);
    EXPECT_EQ(view.m_showNames, 1);
    EXPECT_EQ(view.m_showLines, 1);
    EXPECT_EQ(view.m_showXYPlane, 1);
    EXPECT_EQ(view.m_showXYZAxis, 1);
    EXPECT_EQ(view.m_showBitmapStars, 1);
    EXPECT_EQ(view.m_showCoords, 0);
    EXPECT_EQ(view.m_showXZPlane, 0);
    EXPECT_EQ(view.m_showLineLimit, 0);
    EXPECT_EQ(view.m_distanceFilter, 0);
    for (int shown : view.m_showClass) {
        EXPECT_EQ(shown, 1);
    }
    EXPECT_DOUBLE_EQ(view.m_lineLimit, 2.0);
    EXPECT_DOUBLE_EQ(view.m_distanceFilterLimit, 100.0);

    // Expected class colours in class order, as raw COLORREF values compared whole.
    const COLORREF classColors[8] = {0x00FF00FF, 0x00FFFF00, 0x00FF0000, 0x0000FF00,
                                     0x0000FFFF, 0x000080FF, 0x000000FF, 0x00808080};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(view.m_classColor[c], classColors[c]) << c;
    }
    EXPECT_EQ(view.m_lineColor, 0x00FFFF00u);
    EXPECT_EQ(view.m_altColor, 0x00808080u);
    EXPECT_EQ(view.m_planeXYColor, 0x00808080u);
    EXPECT_EQ(view.m_nameColor, 0x00FFFFFFu);
    EXPECT_EQ(view.m_bgColor, 0u);
    EXPECT_EQ(view.m_axisColor, 0x0000FF00u);
    EXPECT_EQ(view.m_eyeColor[0], 0x00FFFF00u);
    EXPECT_EQ(view.m_eyeColor[1], 0x000000FFu);

    EXPECT_EQ(view.m_imageWidth, 640);
    EXPECT_EQ(view.m_imageHeight, 480);
    EXPECT_DOUBLE_EQ(view.m_scale[0], 100.0);
    EXPECT_DOUBLE_EQ(view.m_scale[1], 100.0);
    EXPECT_TRUE(view.m_lineSet.empty());
    // A view built on its own has no frame attached and its memory-surface flag is off.
    EXPECT_EQ(view.m_pFrame, nullptr);
    EXPECT_EQ(view.m_memDCReady, 0);

    // ASSERT stops the test if either font is missing, rather than dereferencing a null pointer on
    // the next lines.
    ASSERT_TRUE(view.m_pNameFont && view.m_pCoordFont);
    EXPECT_EQ(view.m_pNameFont->family(), "arial");
    EXPECT_EQ(view.m_pNameFont->pointSize(), 8);
    EXPECT_EQ(view.m_pCoordFont->pointSize(), 8);
}

// The eyes start as the viewpoint places them, the very ones a viewpoint control moved and set
// back comes to: 1.0 apart at distance 6, looking past the origin.
TEST_F(ViewSettings, StartingViewpoint) {
    CParallaxisView view;
    EXPECT_EQ(view.m_eyeCenter, (Vector3{0.0, 0.0, 6.0}));
    EXPECT_DOUBLE_EQ(view.m_eyeOffset, 0.5);
    EXPECT_NEAR(view.m_eye[0].x, -0.5, 1e-6);
    EXPECT_NEAR(view.m_eye[1].x, 0.5, 1e-6);
    EXPECT_EQ(view.m_eye[0].z, 6.0);
    EXPECT_NEAR(view.m_lookAt.z, -600.0, 1e-9);
    EXPECT_NEAR(view.m_up.y, 10.0, 1e-6);
    const Vector3 eyes[2] = {view.m_eye[0], view.m_eye[1]};
    const Vector3 lookAt = view.m_lookAt;
    const Vector3 up = view.m_up;
    view.ComputeEyePositions();
    EXPECT_EQ(view.m_eye[0], eyes[0]);
    EXPECT_EQ(view.m_eye[1], eyes[1]);
    EXPECT_EQ(view.m_lookAt, lookAt);
    EXPECT_EQ(view.m_up, up);
    EXPECT_DOUBLE_EQ(view.m_azimuth, 4.71238911);
    EXPECT_DOUBLE_EQ(view.m_distance, 6.0);
    EXPECT_DOUBLE_EQ(view.m_viewAngle, 45.0);
    EXPECT_DOUBLE_EQ(view.m_viewAngleRad, 45 * 0.017453293);
    EXPECT_NEAR(view.m_focalFactor, 2.41421, 1e-5);
}

TEST_F(ViewSettings, ProfileValuesAreReadAndBroughtIntoRange) {
    // Each row stores a mode and a coordinate type and reads them back. Modes 0, 2 and 3 are kept,
    // and only mode 3 gets scale index 1. Both 4 and 65536 come back as 3, so 65536 is not simply
    // cut to 16 bits, which would give 0. Coordinate types 0 and 1 are kept, and anything else,
    // including -1 and 65537, becomes 0.
    const struct {
        int viewMode;
        int coordType;
        short expectedMode;
        short expectedIndex;
        short expectedCoord;
    } cases[] = {
        {0, 1, 0, 0, 1},  {3, 0, 3, 1, 0},         {2, 2, 2, 0, 0},
        {4, -1, 3, 1, 0}, {65536, 65537, 3, 1, 0},
    };
    for (const auto& c : cases) {
        Store("Settings/ViewMode", c.viewMode);
        Store("Settings/CoordType", c.coordType);
        // A new view is built for each row so that it reads that row's stored values.
        CParallaxisView view;
        EXPECT_EQ(view.m_viewMode, c.expectedMode) << c.viewMode;
        EXPECT_EQ(view.m_scaleIndex, c.expectedIndex) << c.viewMode;
        EXPECT_EQ(view.m_coordType, c.expectedCoord) << c.coordType;
    }
}

TEST_F(ViewSettings, SwitchesLimitsAndSavedDetail) {
    // Limits are stored in tenths: 25 reads as 2.5 and -15 as -1.5, with no clamp to positive
    // values. A nonzero switch such as ShowCoords 7 reads as 1.
    Store("Settings/LineLimit", 25);
    Store("Settings/DistanceFilterLimit", -15);
    Store("Settings/ShowNames", 0);
    Store("Settings/ShowCoords", 7);
    // ShowClassK lands in m_showClass[5], the K slot in the O B A F G K M X order, while the
    // neighbouring slot keeps its default of 1.
    Store("Settings/ShowClassK", 0);
    Store("Settings/DistanceFilter", 1);
    CParallaxisView view;
    EXPECT_DOUBLE_EQ(view.m_lineLimit, 2.5);
    EXPECT_DOUBLE_EQ(view.m_distanceFilterLimit, -1.5);
    EXPECT_EQ(view.m_showNames, 0);
    EXPECT_EQ(view.m_showCoords, 1);
    EXPECT_EQ(view.m_showClass[5], 0);
    EXPECT_EQ(view.m_showClass[4], 1);
    EXPECT_EQ(view.m_distanceFilter, 1);
    // The saved copies of the switches start equal to the values just read.
    EXPECT_EQ(view.m_savedShowNames, view.m_showNames);
    EXPECT_EQ(view.m_savedShowLines, view.m_showLines);
    EXPECT_EQ(view.m_savedShowCoords, view.m_showCoords);
}

TEST_F(ViewSettings, ColoursKeepTheLowByteAndDefaultPerByte) {
    // Only the low byte of a stored channel counts, so 300 reads as 300 - 256 = 44 for red. Green
    // and blue are not stored, so they keep the bytes of the class-0 default, 0 and 255. In the
    // same way only the blue of the line colour is replaced, giving RGB(0, 255, 17).
    Store("Color/OColorR", 300);
    Store("Color/LineColorB", 17);
    CParallaxisView view;
    EXPECT_EQ(GetRValue(view.m_classColor[0]), 44);
    EXPECT_EQ(GetGValue(view.m_classColor[0]), 0);
    EXPECT_EQ(GetBValue(view.m_classColor[0]), 255);
    EXPECT_EQ(view.m_lineColor, RGB(0, 255, 17));
}

TEST_F(ViewSettings, WriteColorSettingAndDefaults) {
    CParallaxisView view;
    // WriteColorSetting splits the colour into R, G and B keys under Color/ with the given name,
    // and ReadColorSetting rebuilds the same value from them.
    view.WriteColorSetting(RGB(1, 2, 3), "AxisColor");
    QSettings settings("Larkspire", "Parallaxis");
    EXPECT_EQ(settings.value("Color/AxisColorR").toInt(), 1);
    EXPECT_EQ(settings.value("Color/AxisColorG").toInt(), 2);
    EXPECT_EQ(settings.value("Color/AxisColorB").toInt(), 3);
    EXPECT_EQ(view.ReadColorSetting("AxisColor", 0), RGB(1, 2, 3));

    // Each field is set to a value no default has, so the reset is visible.
    view.m_axisColor = 1;
    view.m_classColor[6] = 1;
    view.m_bgColor = 1;
    view.SetDefaultColors();
    EXPECT_EQ(view.m_axisColor, 0x0000FF00u);
    EXPECT_EQ(view.m_classColor[6], 0x000000FFu);
    EXPECT_EQ(view.m_bgColor, 0u);
    // Setting the defaults writes nothing.
    EXPECT_EQ(settings.value("Color/AxisColorR").toInt(), 1);
}

TEST_F(ViewSettings, StarPicturesByClass) {
    CParallaxisView view;
    const int ids[8] = {137, 132, 138, 133, 134, 135, 136, 131};  // O B A F G K M X
    for (int c = 0; c < 8; ++c) {
        // Each class picture must equal the 15 x 15 resource image listed for it; the ASSERT makes
        // a missing resource fail before the comparison.
        const QImage expected(QStringLiteral(":/images/star%1.png").arg(ids[c]));
        ASSERT_FALSE(expected.isNull()) << ids[c];
        EXPECT_EQ(view.m_classBitmaps[c].size(), QSize(15, 15)) << c;
        EXPECT_EQ(view.m_classBitmaps[c], expected) << c;
    }
}

}  // namespace
