#pragma once

#include <cassert>

#include "platform/DrawingSurface.h"
#include "view/ParallaxisView.h"

// The eye passes every stereo layer runs: one pass in the flat mode, else two; in the pair
// modes each pass is clipped to its eye's half, in the anaglyph mode both eyes draw over the
// whole image through the mask pen in the eye colours. Leaving restores the whole-image clip
// (pair modes) or the raster operation found (anaglyph).
class CEyePasses {
public:
    CEyePasses(const CParallaxisView& view, CDrawingSurface& dc) : m_view(view), m_dc(dc) {
        assert(view.m_viewMode >= kCrossEyed && view.m_viewMode <= kFlat);
        if (IsAnaglyph()) {
            m_previousRop = m_dc.SetROP2(R2_MASKPEN);
        }
    }
    ~CEyePasses() {
        if (IsPair()) {
            m_dc.SelectClipRect(0, 0, m_view.m_imageWidth, m_view.m_imageHeight);
        } else if (IsAnaglyph()) {
            m_dc.SetROP2(m_previousRop);
        }
    }
    CEyePasses(const CEyePasses&) = delete;
    CEyePasses& operator=(const CEyePasses&) = delete;

    int Count() const { return m_view.m_viewMode == kFlat ? 1 : 2; }
    bool IsPair() const {
        return m_view.m_viewMode == kCrossEyed || m_view.m_viewMode == kWideEyed;
    }
    bool IsAnaglyph() const { return m_view.m_viewMode == kAnaglyph; }

    // Pair modes: clips to the half of the image that shows this eye's picture.
    void Begin(int eye) {
        if (!IsPair()) {
            return;
        }
        const bool right = (m_view.m_viewMode == kCrossEyed) == (eye == 0);
        const int w = m_view.m_imageWidth;
        const int h = m_view.m_imageHeight;
        const int half = m_view.m_halfWidth;
        if (right) {
            m_dc.SelectClipRect(half, 0, w, h);
        } else {
            m_dc.SelectClipRect(0, 0, half, h);
        }
    }

    // A layer's own colour, or the eye's colour in the anaglyph mode.
    COLORREF Color(int eye, COLORREF own) const {
        return IsAnaglyph() ? m_view.m_eyeColor[eye] : own;
    }

private:
    const CParallaxisView& m_view;
    CDrawingSurface& m_dc;
    int m_previousRop = R2_COPYPEN;
};

// Runs pass(eye) once per eye pass, each clipped or coloured as its mode asks.
template <class Pass>
void RunEyePasses(const CParallaxisView& view, CDrawingSurface& dc, Pass&& pass) {
    CEyePasses passes(view, dc);
    for (int eye = 0; eye < passes.Count(); ++eye) {
        passes.Begin(eye);
        pass(eye, passes);
    }
}

// An image coordinate truncated toward zero, or false when it is not finite or lies so far
// away that nothing drawn there could reach the image.
inline bool ToPixel(double v, int* out) {
    constexpr double kFarAway = 16777216.0;
    if (!(v > -kFarAway && v < kFarAway)) {
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}
