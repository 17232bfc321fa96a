#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/DrawingSurface.h"
#include "platform/PrintfText.h"
#include "view/EyePass.h"
#include "view/ParallaxisView.h"

namespace {

constexpr COLORREF kBlack = 0x000000;

// Labels reach at most this far from their point; nothing farther off can show.
constexpr double kLabelReach = 4096.0;
// More marks than pixels in any image; only a degenerate scale could ask for them.
constexpr double kMaxSteps = 1 << 20;

// The counter rule: one counter rises from 0 by the step while it is <= upper, the other falls
// from 0 while it is >= lower, so 0 is visited twice. The steps are exact in double precision,
// so counter k holds k * step. Values whose mark would lie wholly outside [lowVisible,
// highVisible] (in units) are skipped, which keeps huge or infinite extents from running on.
template <class Visit>
void ForEachStep(double step, double lower, double upper, double lowVisible, double highVisible,
                 Visit&& visit) {
    if (!std::isfinite(lowVisible) || !std::isfinite(highVisible)) {
        return;
    }
    const double top = std::min(upper, highVisible);
    if (0.0 <= upper) {
        const double first = std::max(0.0, std::ceil(lowVisible / step));
        for (double k = first; k * step <= top && k - first < kMaxSteps; k += 1.0) {
            visit(k * step);
        }
    }
    const double bottom = std::max(lower, lowVisible);
    if (0.0 >= lower) {
        const double first = std::min(0.0, std::floor(highVisible / step));
        for (double k = first; k * step >= bottom && first - k < kMaxSteps; k -= 1.0) {
            visit(k * step);
        }
    }
}

// The same, starting at 1 and -1: the grid's numbers skip 0.
template <class Visit>
void ForEachWholeExceptZero(double lower, double upper, double lowVisible, double highVisible,
                            Visit&& visit) {
    ForEachStep(1.0, lower, upper, lowVisible, highVisible, [&](double u) {
        if (u != 0.0) {
            visit(u);
        }
    });
}

// The flat frame's extents and the window of units that can reach the part of the image
// being drawn.
struct FlatFrame {
    double xPlus, xMinus, yPlus, yMinus;
    double uLow, uHigh, vLow, vHigh;
};

FlatFrame MakeFlatFrame(const CParallaxisView& view, const CDrawingSurface& dc, double reach) {
    const int t = view.m_coordType;
    FlatFrame f{};
    f.xPlus = view.m_axisEnd[0][0][t].x;
    f.xMinus = view.m_axisEnd[0][1][t].x;
    f.yPlus = view.m_axisEnd[1][0][t].y;
    f.yMinus = view.m_axisEnd[1][1][t].y;
    // Screen y falls as v rises.
    const double s = view.m_scale[view.m_scaleIndex];
    const QRect area = dc.GetDrawableArea();
    const double x0 = view.ToScreenX(0.0, 0);
    const double y0 = view.ToScreenY(0.0);
    const double left = area.left();
    const double right = static_cast<double>(area.left()) + area.width();
    const double top = area.top();
    const double bottom = static_cast<double>(area.top()) + area.height();
    f.uLow = (left - reach - x0) / s;
    f.uHigh = (right + reach - x0) / s;
    f.vLow = (y0 - bottom - reach) / s;
    f.vHigh = (y0 - top + reach) / s;
    return f;
}

// Whether a centred number label can reach the area: no character is wider than twice the
// font's widest, and no ink lies farther than the reach above or below its base line.
bool NumberReaches(const QRect& area, int x, int y, qsizetype characters, int charReach) {
    const qint64 half = characters * qint64(charReach) / 2 + 64;
    constexpr int kRows = 1024;
    return qint64(x) + half >= area.left() &&
           qint64(x) - half < qint64(area.left()) + area.width() &&
           qint64(y) + kRows >= area.top() &&
           qint64(y) - kRows < qint64(area.top()) + area.height();
}

}  // namespace

void CParallaxisView::DrawFlatAxes(CDrawingSurface& dc) {
    const FlatFrame f = MakeFlatFrame(*this, dc, 2.0);
    const auto line = [&](double u0, double v0, double u1, double v1) {
        DrawLine(dc, ToScreenX(u0, 0), ToScreenY(v0), ToScreenX(u1, 0), ToScreenY(v1), m_axisColor);
    };

    line(0.0, f.yPlus, 0.0, f.yMinus);
    line(f.xPlus, 0.0, f.xMinus, 0.0);
    ForEachStep(1.0, f.xMinus, f.xPlus, f.uLow, f.uHigh, [&](double u) { line(u, -0.1, u, 0.1); });
    ForEachStep(0.5, f.xMinus, f.xPlus, f.uLow, f.uHigh,
                [&](double u) { line(u, -0.05, u, 0.05); });
    ForEachStep(1.0, f.yMinus, f.yPlus, f.vLow, f.vHigh, [&](double v) { line(-0.1, v, 0.1, v); });
    ForEachStep(0.5, f.yMinus, f.yPlus, f.vLow, f.vHigh,
                [&](double v) { line(-0.05, v, 0.05, v); });

    const QFont oldFont = dc.SelectFont(*m_pCoordFont);
    const unsigned oldAlign = dc.GetTextAlign();
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(m_axisColor);
    const COLORREF oldBk = dc.SetBkColor(m_bgColor);

    struct EndLabel {
        const char* text;
        double x, y;
        unsigned align;
    };
    const double x0 = ToScreenX(0.0, 0);
    const double y0 = ToScreenY(0.0);
    const EndLabel labels[] = {
        {"+X", ToScreenX(f.xPlus, 0) + 10, y0, TA_LEFT | TA_BASELINE},
        {"-X", ToScreenX(f.xMinus, 0) - 10, y0, TA_RIGHT | TA_BASELINE},
        {"+Y", x0, ToScreenY(f.yPlus) - 10, TA_CENTER | TA_BOTTOM},
        {"-Y", x0, ToScreenY(f.yMinus) + 10, TA_CENTER | TA_TOP},
    };
    for (const EndLabel& label : labels) {
        int px = 0;
        int py = 0;
        if (ToPixel(label.x, &px) && ToPixel(label.y, &py)) {
            dc.SetTextAlign(label.align);
            dc.TextOut(px, py, QString::fromLatin1(label.text));
        }
    }

    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
    dc.SetBkColor(oldBk);
}

void CParallaxisView::DrawFlatGrid(CDrawingSurface& dc) {
    const FlatFrame lines = MakeFlatFrame(*this, dc, 2.0);
    const auto toX = [&](double u) { return ToScreenX(u, 0); };
    const auto toY = [&](double v) { return ToScreenY(v); };

    // The dotted lines' gaps take the background colour: set here, so the grid does not
    // depend on what an earlier layer or render left.
    dc.SetBkMode(OPAQUE);
    const COLORREF oldBk = dc.SetBkColor(m_bgColor);
    const CPen oldPen = dc.SelectPen(CPen(PS_DOT, 0, m_altColor));
    ForEachStep(0.5, lines.xMinus, lines.xPlus, lines.uLow, lines.uHigh, [&](double u) {
        dc.DrawLineD(toX(u), toY(lines.yPlus), toX(u), toY(lines.yMinus));
    });
    ForEachStep(0.5, lines.yMinus, lines.yPlus, lines.vLow, lines.vHigh, [&](double v) {
        dc.DrawLineD(toX(lines.xMinus), toY(v), toX(lines.xPlus), toY(v));
    });
    dc.SelectPen(oldPen);

    ForEachStep(1.0, lines.xMinus, lines.xPlus, lines.uLow, lines.uHigh, [&](double u) {
        DrawLine(dc, toX(u), toY(lines.yPlus), toX(u), toY(lines.yMinus), m_altColor);
    });
    ForEachStep(1.0, lines.yMinus, lines.yPlus, lines.vLow, lines.vHigh, [&](double v) {
        DrawLine(dc, toX(lines.xMinus), toY(v), toX(lines.xPlus), toY(v), m_altColor);
    });

    if (m_showXYZAxis) {
        DrawLine(dc, toX(0.0), toY(lines.yPlus), toX(0.0), toY(lines.yMinus), m_axisColor);
        DrawLine(dc, toX(lines.xPlus), toY(0.0), toX(lines.xMinus), toY(0.0), m_axisColor);
    }

    const FlatFrame numbers = MakeFlatFrame(*this, dc, kLabelReach);
    const QFont oldFont = dc.SelectFont(*m_pCoordFont);
    const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(m_altColor);
    const QRect area = dc.GetDrawableArea();
    const int charReach = 2 * m_labelFontSizes.coordMaxWidth + 2;
    const auto number = [&](double value, double x, double y) {
        int px = 0;
        int py = 0;
        if (ToPixel(x, &px) && ToPixel(y, &py)) {
            const QString text = px::PrintfText("%3.1f", value);
            if (NumberReaches(area, px, py, text.size(), charReach)) {
                dc.TextOut(px, py, text);
            }
        }
    };
    ForEachWholeExceptZero(numbers.xMinus, numbers.xPlus, numbers.uLow, numbers.uHigh,
                           [&](double u) { number(u, toX(u), toY(0.0)); });
    ForEachWholeExceptZero(numbers.yMinus, numbers.yPlus, numbers.vLow, numbers.vHigh,
                           [&](double v) { number(v, toX(0.0), toY(v)); });

    dc.SetBkColor(oldBk);
    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}
