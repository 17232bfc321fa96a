#include <QImage>
#include <algorithm>
#include <cassert>
#include <new>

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
    ++m_renderCount;
    m_pDoc = GetDocument();
    m_pImageBitmap->MarkStale();
    RenderedGeometry& kept = m_renderedGeometry;
    kept.stereo = m_viewMode != kFlat;
    try {
        for (int eye = 0; eye < 2; ++eye) {
            kept.projectedStars[eye] =
                kept.stereo ? m_projectedStars[eye] : std::vector<ProjectedPoint>();
            kept.projectedFeet[eye] =
                kept.stereo ? m_projectedFeet[eye] : std::vector<ProjectedPoint>();
        }
    } catch (const std::bad_alloc&) {
        // No room for a copy of the projection: this picture has no stars in the stereo modes
        // rather than stars of another scene; the next render tries again.
        for (int eye = 0; eye < 2; ++eye) {
            std::vector<ProjectedPoint>().swap(kept.projectedStars[eye]);
            std::vector<ProjectedPoint>().swap(kept.projectedFeet[eye]);
        }
    }
    std::copy_n(&m_projectedOrigin[0], 2, &kept.projectedOrigin[0]);
    std::copy_n(&m_projectedAxisEnd[0][0][0], 12, &kept.projectedAxisEnd[0][0][0]);
    std::copy_n(&m_projectedPlaneCorner[0][0][0], 24, &kept.projectedPlaneCorner[0][0][0]);
    std::copy_n(&m_axisEnd[0][0][0], 12, &kept.axisEnd[0][0][0]);
}

void CParallaxisView::SwapRenderedGeometry() {
    RenderedGeometry& kept = m_renderedGeometry;
    if (kept.stereo) {
        for (int eye = 0; eye < 2; ++eye) {
            m_projectedStars[eye].swap(kept.projectedStars[eye]);
            m_projectedFeet[eye].swap(kept.projectedFeet[eye]);
        }
    }
    std::swap_ranges(&m_projectedOrigin[0], &m_projectedOrigin[0] + 2, &kept.projectedOrigin[0]);
    std::swap_ranges(&m_projectedAxisEnd[0][0][0], &m_projectedAxisEnd[0][0][0] + 12,
                     &kept.projectedAxisEnd[0][0][0]);
    std::swap_ranges(&m_projectedPlaneCorner[0][0][0], &m_projectedPlaneCorner[0][0][0] + 24,
                     &kept.projectedPlaneCorner[0][0][0]);
    std::swap_ranges(&m_axisEnd[0][0][0], &m_axisEnd[0][0][0] + 12, &kept.axisEnd[0][0][0]);
}

bool CParallaxisView::RenderImagePart(const QRect& area, QImage& into) {
    if (!m_memDCReady || !m_pImageBitmap) {
        return false;
    }
    const QRect part = area & m_imageRect;
    if (part.isEmpty()) {
        return false;
    }
    if (into.size() != part.size() || into.format() != QImage::Format_RGB32) {
        QImage made(part.size(), QImage::Format_RGB32);
        if (made.isNull()) {
            return false;
        }
        into = std::move(made);
    }
    m_pDoc = GetDocument();
    CDrawingSurface& dc = *m_memDC;
    // Every part starts from the state of a new surface, so no part depends on what the one
    // before it left; the caller's state and selection come back afterwards.
    const int saved = dc.SaveDC();
    const QPoint partOrigin = dc.PartOrigin();
    const QSize pictureSize = dc.PictureSize();
    dc.ResetState();
    QImage* previous = dc.SelectPart(&into, part.topLeft(), m_imageRect.size());
    SwapRenderedGeometry();
    struct SwapBack {
        CParallaxisView& view;
        ~SwapBack() { view.SwapRenderedGeometry(); }
    } swapBack{*this};
    DrawPicture(dc);
    dc.SelectPart(previous, partOrigin, pictureSize);
    dc.RestoreDC(saved);
    ++m_renderedParts;
    m_renderedPixels += qint64(part.width()) * part.height();
    return true;
}

void CParallaxisView::DrawPicture(CDrawingSurface& dc) {
    // The view model keeps the mode in range; anything else would index past its tables.
    assert(m_viewMode >= kCrossEyed && m_viewMode <= kFlat);
    if (m_viewMode < kCrossEyed || m_viewMode > kFlat) {
        return;
    }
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
