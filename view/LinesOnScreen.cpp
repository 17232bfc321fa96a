#include <QString>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/PrintfText.h"
#include "view/EyePass.h"
#include "view/ParallaxisView.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

}  // namespace

void CParallaxisView::DrawStarLines(CDrawingSurface& dc) {
    const QFont oldFont = dc.SelectFont(*m_pCoordFont);
    const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetBkMode(OPAQUE);
    const COLORREF oldBk = dc.SetBkColor(m_viewMode == kAnaglyph ? kWhite : m_bgColor);

    const auto drawLabel = [&](double x, double y, const CStarLine& line) {
        int px = 0;
        int py = 0;
        if (m_labelLineLength && ToPixel(x, &px) && ToPixel(y, &py)) {
            // Formatted in full, however long the number.
            dc.TextOut(px, py, px::PrintfText("%3.1f", line.m_length));
        }
    };

    RunEyePasses(*this, dc, [&](int eye, CEyePasses& passes) {
        // A line naming a star that is not loaded (a view file saved with another list) is
        // skipped; it stays in the set.
        const int n = DrawableStarCount(eye);
        for (const CStarLine& line : m_lineSet) {
            const int a = line.m_fromStar;
            const int b = line.m_toStar;
            if (a < 0 || a >= n || b < 0 || b >= n) {
                continue;
            }
            const COLORREF c = passes.Color(eye, m_lineColor);
            dc.SetTextColor(c);
            if (m_viewMode == kFlat) {
                Vector3 A = m_pDoc->GetStarPosition(a, m_coordType);
                Vector3 B = m_pDoc->GetStarPosition(b, m_coordType);
                A.x -= m_origin.x;
                A.y -= m_origin.y;
                B.x -= m_origin.x;
                B.y -= m_origin.y;
                DrawLine(dc, ToScreenX(A.x, 0), ToScreenY(A.y), ToScreenX(B.x, 0), ToScreenY(B.y),
                         c);
                drawLabel(ToScreenX((A.x + B.x) / 2, 0), ToScreenY((A.y + B.y) / 2), line);
                continue;
            }
            const ProjectedPoint& P = m_projectedStars[eye][a];
            const ProjectedPoint& Q = m_projectedStars[eye][b];
            DrawLine(dc, ToScreenX(P.x, eye), ToScreenY(P.y), ToScreenX(Q.x, eye), ToScreenY(Q.y),
                     c);
            drawLabel(ToScreenX((P.x + Q.x) / 2, eye), ToScreenY((P.y + Q.y) / 2), line);
            if (m_showLineShadow) {
                const ProjectedPoint& F = m_projectedFeet[eye][a];
                const ProjectedPoint& G = m_projectedFeet[eye][b];
                DrawLine(dc, ToScreenX(F.x, eye), ToScreenY(F.y), ToScreenX(G.x, eye),
                         ToScreenY(G.y), passes.Color(eye, m_planeXYColor));
            }
        }
    });

    dc.SetBkColor(oldBk);
    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}
