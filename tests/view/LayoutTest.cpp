/*
 * Checks how LayoutImage splits an image size into halves, quarters and per-eye horizontal
 * offsets, and how ToScreenX and ToScreenY turn projected coordinates into pixels in each display
 * mode.
 */
#include <gtest/gtest.h>

#include "view/ParallaxisView.h"

namespace {

TEST(Layout, HalvesQuartersAndOffsets) {
    const struct {
        int w, h, half, halfH, quarter, threeQuarter;
    } cases[] = {
        {640, 480, 320, 240, 160, 480},
        {643, 481, 321, 240, 160, 481},
        {0, 0, 0, 0, 0, 0},
        {70000, 3, 35000, 1, 17500, 52500},
    };
    CParallaxisView view;
    for (const auto& c : cases) {
        view.LayoutImage(c.w, c.h);
        EXPECT_EQ(view.m_imageWidth, c.w);
        EXPECT_EQ(view.m_imageHeight, c.h);
        // Halves and quarters round down, and the three-quarter mark is their sum: for 643, 321 +
        // 160 = 481, not 643 * 3 / 4 = 482.
        EXPECT_EQ(view.m_halfWidth, c.half);
        EXPECT_EQ(view.m_halfHeight, c.halfH);
        EXPECT_EQ(view.m_quarterWidth, c.quarter);
        EXPECT_EQ(view.m_threeQuarterWidth, c.threeQuarter);
        // Modes 0 and 1 put the two eyes in opposite quarters, swapped between them; modes 2 and 3
        // centre both eyes.
        const int offsets[2][4] = {{c.threeQuarter, c.quarter, c.half, c.half},
                                   {c.quarter, c.threeQuarter, c.half, c.half}};
        for (int eye = 0; eye < 2; ++eye) {
            for (int mode = 0; mode < 4; ++mode) {
                EXPECT_EQ(view.m_xOffset[eye][mode], offsets[eye][mode]) << c.w;
            }
        }
    }
}

TEST(Layout, ScreenMapping) {
    CParallaxisView view;
    view.LayoutImage(640, 481);
    view.m_scale[0] = 100.0;
    view.m_scale[1] = 10.0;

    view.m_viewMode = kCrossEyed;
    view.m_scaleIndex = 0;
    // At scale 100, eye 1 centres on column 160 and eye 0 on 480; positive y moves up from row
    // 241, so 0.5 maps to 241 - 50 = 191.
    EXPECT_DOUBLE_EQ(view.ToScreenX(0.0, 1), 160.0);
    EXPECT_DOUBLE_EQ(view.ToScreenX(0.0, 0), 480.0);
    EXPECT_DOUBLE_EQ(view.ToScreenY(0.0), 241.0);
    EXPECT_DOUBLE_EQ(view.ToScreenX(0.5, 1), 210.0);
    EXPECT_DOUBLE_EQ(view.ToScreenY(0.5), 191.0);
    // -322.7 truncates toward zero, giving -322.
    EXPECT_EQ(static_cast<int>(view.ToScreenX(-3.227, 1) - 160.0), -322);

    view.m_viewMode = kAnaglyph;
    EXPECT_DOUBLE_EQ(view.ToScreenX(0.0, 0), 320.0);
    EXPECT_DOUBLE_EQ(view.ToScreenX(0.0, 1), 320.0);

    view.m_viewMode = kFlat;
    view.m_scaleIndex = 1;
    EXPECT_DOUBLE_EQ(view.ToScreenX(0.5, 0), 325.0);
    EXPECT_DOUBLE_EQ(view.ToScreenY(-2.0), 261.0);
}

}  // namespace
