/*
 * Maps image coordinates to pixels of the off-screen image: LayoutImage stores the size, its half
 * and quarter points and an x offset for each eye and display mode, which ToScreenX and ToScreenY
 * read, so it must run first.
 */
#include "view/ParallaxisView.h"

void CParallaxisView::LayoutImage(int width, int height) {
    m_imageWidth = width;
    m_imageHeight = height;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    m_quarterWidth = width / 4;
    m_threeQuarterWidth = m_halfWidth + m_quarterWidth;

    // [eye][display mode]: cross-eyed puts the left eye's picture on the right.
    const int offsets[2][4] = {
        {m_threeQuarterWidth, m_quarterWidth, m_halfWidth, m_halfWidth},
        {m_quarterWidth, m_threeQuarterWidth, m_halfWidth, m_halfWidth},
    };
    for (int eye = 0; eye < 2; ++eye) {
        for (int mode = 0; mode < 4; ++mode) {
            m_xOffset[eye][mode] = offsets[eye][mode];
        }
    }
}

double CParallaxisView::ToScreenX(double x, int eye) const {
    return x * m_scale[m_scaleIndex] + m_xOffset[eye][m_viewMode];
}

// Y is flipped about the middle: height 600 at scale 1 puts y 0 at row 300 and y 10 at row 290.
double CParallaxisView::ToScreenY(double y) const {
    return m_imageHeight - (y * m_scale[m_scaleIndex] + m_halfHeight);
}
