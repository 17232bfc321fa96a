#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "view/EyePass.h"
#include "view/ParallaxisView.h"

namespace {

constexpr COLORREF kBlack = 0x000000;

const char* const kAxisLabels[3][2] = {{"+X", "-X"}, {"+Y", "-Y"}, {"+Z", "-Z"}};

}  // namespace

// The twins differ only in what the mode's eye passes do: clipped halves in the pair modes,
// the mask pen and the eye colours in the anaglyph mode.
void CParallaxisView::DrawPlaneOverlaysPair(CDrawingSurface& dc) {
    // Written only when it changes: bands of one picture run this at once.
    if (m_pDoc != GetDocument()) {
        m_pDoc = GetDocument();
    }
    const COLORREF planeColors[3] = {m_planeXYColor, m_planeXZColor, m_planeYZColor};
    const int planeShown[3] = {m_showXYPlane, m_showXZPlane, m_showYZPlane};

    RunEyePasses(*this, dc, [&](int eye, CEyePasses& passes) {
        const auto line = [&](const ProjectedPoint& p, const ProjectedPoint& q, COLORREF c) {
            DrawLine(dc, ToScreenX(p.x, eye), ToScreenY(p.y), ToScreenX(q.x, eye), ToScreenY(q.y),
                     passes.Color(eye, c));
        };
        for (int plane = 0; plane < 3; ++plane) {
            if (!planeShown[plane]) {
                continue;
            }
            for (int corner = 0; corner < 4; ++corner) {
                line(m_projectedPlaneCorner[plane][corner][eye],
                     m_projectedPlaneCorner[plane][(corner + 1) % 4][eye], planeColors[plane]);
            }
        }
        const int n = DrawableStarCount(eye);
        if (m_showLineAltXY) {
            for (int i = 0; i < n; ++i) {
                if (IsStarShown(i)) {
                    line(m_projectedStars[eye][i], m_projectedFeet[eye][i], m_altColor);
                }
            }
        }
        if (m_showRadials) {
            for (int i = 0; i < n; ++i) {
                if (IsStarShown(i)) {
                    line(m_projectedFeet[eye][i], m_projectedOrigin[eye], m_altColor);
                }
            }
        }
    });
}

void CParallaxisView::DrawPlaneOverlaysAnaglyph(CDrawingSurface& dc) {
    DrawPlaneOverlaysPair(dc);
}

namespace {

// One axis of one eye: its line, then the labels of its two ends, each with the left end of
// its base line at the end point.
void DrawAxis(CParallaxisView& view, CDrawingSurface& dc, int axis, int eye, COLORREF lineColor) {
    const ProjectedPoint& p = view.m_projectedAxisEnd[axis][0][eye];
    const ProjectedPoint& q = view.m_projectedAxisEnd[axis][1][eye];
    const double x[2] = {view.ToScreenX(p.x, eye), view.ToScreenX(q.x, eye)};
    const double y[2] = {view.ToScreenY(p.y), view.ToScreenY(q.y)};
    view.DrawLine(dc, x[0], y[0], x[1], y[1], lineColor);
    for (int end = 0; end < 2; ++end) {
        int px = 0;
        int py = 0;
        if (ToPixel(x[end], &px) && ToPixel(y[end], &py)) {
            dc.TextOut(px, py, QString::fromLatin1(kAxisLabels[axis][end]));
        }
    }
}

}  // namespace

void CParallaxisView::DrawAxesPair(CDrawingSurface& dc) {
    const QFont oldFont = dc.SelectFont(*m_pCoordFont);
    const unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_coordColor);

    RunEyePasses(*this, dc, [&](int eye, CEyePasses&) {
        for (int axis = 0; axis < 3; ++axis) {
            DrawAxis(*this, dc, axis, eye, m_axisColor);
        }
    });

    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

void CParallaxisView::DrawAxesAnaglyph(CDrawingSurface& dc) {
    CEyePasses passes(*this, dc);
    const QFont oldFont = dc.SelectFont(*m_pCoordFont);
    const unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);

    // Per axis both eyes, so a later axis crosses both copies of an earlier one's labels.
    for (int axis = 0; axis < 3; ++axis) {
        for (int eye = 0; eye < 2; ++eye) {
            const COLORREF c = passes.Color(eye, m_axisColor);
            dc.SetTextColor(c);
            DrawAxis(*this, dc, axis, eye, c);
        }
    }

    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}
