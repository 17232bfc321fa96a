/*
 * Draws the view's star lines and works out the screen rows each line can cover, so that drawing
 * can skip lines outside the drawable area. MakeLineRows fills m_lineRows for each eye with the
 * same mapping used when drawing. DrawStarLines uses those rows only when they are ready, then for
 * each eye pass draws each line, its optional length label and, outside flat mode, an optional
 * shadow.
 */
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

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
    // The font, alignment and background colour are saved here and put back when drawing ends.
    const QFont oldFont = dc.SelectFont(*m_pCoordFont);
    const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetBkMode(OPAQUE);
    const COLORREF oldBk = dc.SetBkColor(m_viewMode == kAnaglyph ? kWhite : m_bgColor);

    // A label is drawn only when lengths are labelled and ToPixel accepts both coordinates; the
    // length is shown to one decimal.
    const auto drawLabel = [&](double x, double y, const CStarLine& line) {
        int px = 0;
        int py = 0;
        if (m_labelLineLength && ToPixel(x, &px) && ToPixel(y, &py)) {
            // Formatted in full, however long the number.
            dc.TextOut(px, py, px::PrintfText("%3.1f", line.m_length));
        }
    };

    // Rows are used to skip lines only when MakeLineRows has filled them and BandLabels agrees;
    // otherwise every line is drawn.
    const bool band = m_lineRowsReady && BandLabels(dc);
    RunEyePasses(*this, dc, [&](int eye, CEyePasses& passes) {
        // A line naming a star that is not loaded (a view file saved with another list) is
        // skipped; it stays in the set.
        const int n = DrawableStarCount(eye);
        const QRect area = dc.GetDrawableArea();
        const double areaTop = area.top();
        // The last drawable row, inclusive: top 0 and height 100 give 99.
        const double areaBottom = area.top() + area.height() - 1.0;
        for (std::size_t k = 0; k < m_lineSet.size(); ++k) {
            // A line whose padded span lies wholly above or below the area puts no ink here.
            if (band &&
                (m_lineRows[eye][k].bottom < areaTop || m_lineRows[eye][k].top > areaBottom)) {
                continue;
            }
            const CStarLine& line = m_lineSet[k];
            const int a = line.m_fromStar;
            const int b = line.m_toStar;
            if (a < 0 || a >= n || b < 0 || b >= n) {
                continue;
            }
            const COLORREF c = passes.Color(eye, m_lineColor);
            dc.SetTextColor(c);
            // Flat mode draws from the document's positions less the origin, always with eye 0's
            // offsets, and draws no shadow.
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
            // Other modes use this eye's projected points, so each eye gets its own offset.
            const ProjectedPoint& P = m_projectedStars[eye][a];
            const ProjectedPoint& Q = m_projectedStars[eye][b];
            DrawLine(dc, ToScreenX(P.x, eye), ToScreenY(P.y), ToScreenX(Q.x, eye), ToScreenY(Q.y),
                     c);
            drawLabel(ToScreenX((P.x + Q.x) / 2, eye), ToScreenY((P.y + Q.y) / 2), line);
            // The shadow joins the stars' projected feet, in the plane colour.
            if (m_showLineShadow) {
                const ProjectedPoint& F = m_projectedFeet[eye][a];
                const ProjectedPoint& G = m_projectedFeet[eye][b];
                DrawLine(dc, ToScreenX(F.x, eye), ToScreenY(F.y), ToScreenX(G.x, eye),
                         ToScreenY(G.y), passes.Color(eye, m_planeXYColor));
            }
        }
    });

    dc.SetBkColor(oldBk);
    // The text colour is set to black, not back to a saved value.
    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

// The rows hold only for the mapping and line set current when this runs. For example, coordHeight
// 12 with labels on gives labelReach 32 and reach 34, so a line from row 100 to row 200 keeps rows
// 66 to 234.
void CParallaxisView::MakeLineRows() {
    const bool flat = m_viewMode == kFlat;
    // A length is written about its line's middle; no ink of it lies farther than this.
    const int labelReach = m_labelLineLength ? 2 * m_labelFontSizes.coordHeight + 8 : 0;
    // Ends are truncated, so a line's pixels lie within a row of them.
    const double reach = 2.0 + labelReach;
    // Flat mode fills only eye 0's rows.
    for (int eye = 0; eye < (flat ? 1 : 2); ++eye) {
        std::vector<LineRows>& rows = m_lineRows[eye];
        // Lines naming stars that cannot be drawn keep top 0 over bottom -1, an empty span.
        rows.assign(m_lineSet.size(), {0.0, -1.0});
        const int n = DrawableStarCount(eye);
        for (std::size_t k = 0; k < m_lineSet.size(); ++k) {
            const int a = m_lineSet[k].m_fromStar;
            const int b = m_lineSet[k].m_toStar;
            if (a < 0 || a >= n || b < 0 || b >= n) {
                continue;
            }
            double top = std::numeric_limits<double>::infinity();
            double bottom = -top;
            bool numbers = true;
            // std::min and std::max pass over a NaN second argument, so only this flag records it.
            const auto span = [&](double y) {
                numbers = numbers && !std::isnan(y);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            };
            if (flat) {
                span(ToScreenY(m_pDoc->GetStarPosition(a, m_coordType).y - m_origin.y));
                span(ToScreenY(m_pDoc->GetStarPosition(b, m_coordType).y - m_origin.y));
            } else {
                span(ToScreenY(m_projectedStars[eye][a].y));
                span(ToScreenY(m_projectedStars[eye][b].y));
                if (m_showLineShadow) {
                    span(ToScreenY(m_projectedFeet[eye][a].y));
                    span(ToScreenY(m_projectedFeet[eye][b].y));
                }
            }
            // What is not a number is left to the layer itself, in every band.
            rows[k] = numbers ? LineRows{top - reach, bottom + reach}
                              : LineRows{-std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::infinity()};
        }
    }
}
