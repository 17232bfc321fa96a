#include <QString>
#include <array>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "view/EyePass.h"
#include "view/ParallaxisView.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// A picture with its transparent colour worked out: the image with its transparent pixels
// turned black and the mask that is white exactly there, each selected into its own context.
struct CPreparedPicture {
    QImage image;
    QImage mask;
    CDrawingSurface imageDC;
    CDrawingSurface maskDC;
    int width = 0;
    int height = 0;
};

std::unique_ptr<CPreparedPicture> PreparePicture(const CDrawingSurface& target, int width,
                                                 int height, QImage& picture,
                                                 COLORREF transparent) {
    auto prepared = std::make_unique<CPreparedPicture>();
    prepared->width = width;
    prepared->height = height;
    CDrawingSurface sourceDC;
    prepared->image = target.CreateCompatibleBitmap(width, height);
    prepared->imageDC.SelectBitmap(&prepared->image);
    sourceDC.SelectBitmap(&picture);
    prepared->imageDC.BitBlt(0, 0, width, height, sourceDC, 0, 0, SRCCOPY);

    prepared->mask = CDrawingSurface::CreateMonochromeBitmap(width, height);
    prepared->maskDC.SelectBitmap(&prepared->mask);
    prepared->imageDC.SetBkColor(transparent);
    prepared->maskDC.BitBlt(0, 0, width, height, prepared->imageDC, 0, 0, SRCCOPY);

    prepared->imageDC.SetBkColor(kBlack);
    prepared->imageDC.SetTextColor(kWhite);
    prepared->imageDC.BitBlt(0, 0, width, height, prepared->maskDC, 0, 0, SRCAND);
    sourceDC.SelectBitmap(nullptr);
    return prepared;
}

// Mask ANDed on (the target goes black where the picture is opaque), then the image ORed in.
void PutPreparedPicture(CDrawingSurface& target, int x, int y, const CPreparedPicture& p) {
    target.SetBkColor(kWhite);
    target.SetTextColor(kBlack);
    target.BitBlt(x, y, p.width, p.height, p.maskDC, 0, 0, SRCAND);
    target.BitBlt(x, y, p.width, p.height, p.imageDC, 0, 0, SRCPAINT);
}

}  // namespace

// The eight class pictures prepared once and kept until a picture changes.
struct CStarPictures {
    struct Entry {
        qint64 key = 0;
        std::unique_ptr<CPreparedPicture> picture;
    };
    std::array<Entry, kClassCount> entries;
};

void CParallaxisView::DrawStars(CDrawingSurface& dc) {
    RunEyePasses(*this, dc, [&](int eye, CEyePasses& passes) {
        const int n = DrawableStarCount(eye);
        for (int i = 0; i < n; ++i) {
            if (!IsStarShown(i)) {
                continue;
            }
            double x = 0.0;
            double y = 0.0;
            if (m_viewMode == kFlat) {
                const Vector3& p = m_pDoc->GetStarPosition(i, m_coordType);
                x = ToScreenX(p.x - m_origin.x, 0);
                y = ToScreenY(p.y - m_origin.y);
            } else {
                const ProjectedPoint& p = m_projectedStars[eye][i];
                x = ToScreenX(p.x, eye);
                y = ToScreenY(p.y);
            }
            DrawStar(dc, i, x, y, passes.Color(eye, kWhite));
            DrawStarLabels(dc, i, x, y, passes.Color(eye, m_nameColor),
                           passes.Color(eye, m_coordColor));
        }
    });
}

void CParallaxisView::DrawStar(CDrawingSurface& dc, int index, double x, double y, COLORREF color) {
    int px = 0;
    int py = 0;
    if (!ToPixel(x, &px) || !ToPixel(y, &py)) {
        return;
    }
    int k = m_pDoc->GetStarClass(index);
    if (k < 0 || k >= kClassCount) {
        k = kUnknownClass;
    }
    COLORREF c = color;
    if (c == kWhite && !m_showBitmapStars) {
        c = m_classColor[k];
    }
    if (c != kWhite) {
        const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, 0, c));
        dc.MoveTo(px, py - 5);
        dc.LineTo(px, py + 6);
        dc.MoveTo(px - 5, py);
        dc.LineTo(px + 6, py);
        dc.Arc(px - 3, py - 3, px + 4, py + 4, px + 4, py + 4, px + 4, py + 4);
        dc.SelectPen(oldPen);
        return;
    }

    QImage& picture = m_classBitmaps[k];
    if (picture.isNull()) {
        return;
    }
    if (!m_starPictures) {
        m_starPictures = std::make_shared<CStarPictures>();
    }
    CStarPictures::Entry& entry = m_starPictures->entries[k];
    if (!entry.picture || entry.key != picture.cacheKey()) {
        entry.picture = PreparePicture(dc, picture.width(), picture.height(), picture, kBlack);
        entry.key = picture.cacheKey();
    }
    PutPreparedPicture(dc, px - 7, py - 7, *entry.picture);
}

void CParallaxisView::DrawStarLabels(CDrawingSurface& dc, int index, double x, double y,
                                     COLORREF nameColor, COLORREF coordColor) {
    int px = 0;
    int py = 0;
    if (!ToPixel(x, &px) || !ToPixel(y, &py)) {
        return;
    }
    const QFont oldFont = dc.SelectFont(*m_pNameFont);
    const unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    if (m_showNames) {
        dc.SetTextColor(nameColor);
        dc.TextOut(px + 7, py, QString::fromLatin1(m_pDoc->GetStarName(index)));
    }

    dc.SelectFont(*m_pCoordFont);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    if (m_showCoords) {
        dc.SetTextColor(coordColor);
        const Vector3& p = m_pDoc->GetStarPosition(index, m_coordType);
        // Formatted in full, however many digits a huge coordinate needs.
        const QString text = m_showDecimalCoord
                                 ? QString::asprintf("%3.1f:%3.1f:%3.1f", p.x, p.y, p.z)
                                 : QString::asprintf("%.0f:%.0f:%.0f", p.x, p.y, p.z);
        dc.TextOut(px + 7, py, text);
    }

    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

void CParallaxisView::DrawTransparentBitmap(CDrawingSurface& dc, int x, int y, int width,
                                            int height, QImage& picture, COLORREF transparent) {
    if (width <= 0 || height <= 0 || picture.isNull()) {
        return;
    }
    const auto prepared = PreparePicture(dc, width, height, picture, transparent);
    PutPreparedPicture(dc, x, y, *prepared);
}
