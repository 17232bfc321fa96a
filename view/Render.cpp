#include <algorithm>
#include <cassert>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "view/EyePass.h"
#include "view/ParallaxisView.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kDividerGrey = 0x808080;

}  // namespace

void CParallaxisView::RenderImage() {
    if (!m_memDCReady || !m_pImageBitmap) {
        return;
    }
    // The view model keeps the mode in range; anything else would index past its tables.
    assert(m_viewMode >= kCrossEyed && m_viewMode <= kFlat);
    if (m_viewMode < kCrossEyed || m_viewMode > kFlat) {
        return;
    }
    ++m_renderCount;
    m_pDoc = GetDocument();
    CDrawingSurface& dc = *m_memDC;

    dc.SelectNoClip();
    dc.FillSolidRect(m_imageRect, m_viewMode == kAnaglyph ? kWhite : m_bgColor);

    const bool flat = m_viewMode == kFlat;
    const bool pair = m_viewMode == kCrossEyed || m_viewMode == kWideEyed;
    QPoint oldOrigin;
    if (flat) {
        const double s = m_scale[m_scaleIndex];
        const int t = m_coordType;
        const double cx = (m_axisEnd[0][0][t].x + m_axisEnd[0][1][t].x) / 2.0 * s;
        const double cy = (m_axisEnd[1][0][t].y + m_axisEnd[1][1][t].y) / 2.0 * s;
        oldOrigin = dc.GetViewportOrg();
        int dx = 0;
        int dy = 0;
        ToPixel(cx, &dx);
        ToPixel(cy, &dy);
        dc.SetViewportOrg(oldOrigin.x() - dx, oldOrigin.y() + dy);
    }

    if (pair) {
        const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, 0, kDividerGrey));
        dc.MoveTo(m_halfWidth, 0);
        dc.LineTo(m_halfWidth, m_imageHeight);
        dc.SelectPen(oldPen);
    }

    if (m_showLines) {
        if (pair) {
            DrawPlaneOverlaysPair(dc);
        } else if (m_viewMode == kAnaglyph) {
            DrawPlaneOverlaysAnaglyph(dc);
        }
        if (m_showXYZAxis) {
            if (pair) {
                DrawAxesPair(dc);
            } else if (m_viewMode == kAnaglyph) {
                DrawAxesAnaglyph(dc);
            } else {
                DrawFlatAxes(dc);
            }
        }
        if (m_showXYPlane && flat) {
            DrawFlatGrid(dc);
        }
        DrawStarLines(dc);
    }
    DrawStars(dc);

    if (flat) {
        dc.SetViewportOrg(oldOrigin);
    }
}

void CParallaxisView::DrawLine(CDrawingSurface& dc, double x0, double y0, double x1, double y1,
                               COLORREF color) {
    // The surface truncates toward zero and clips in floating point, so far-off end points
    // are never wrapped and non-finite ones draw nothing.
    dc.DrawLineD(x0, y0, x1, y1, color);
}

int CParallaxisView::DrawableStarCount(int eye) const {
    const int loaded = m_pDoc ? m_pDoc->GetStarCount() : 0;
    if (m_viewMode == kFlat) {
        return loaded;
    }
    const auto projected = std::min(m_projectedStars[eye].size(), m_projectedFeet[eye].size());
    return std::min(loaded, static_cast<int>(projected));
}
