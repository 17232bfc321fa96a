#include <QFontMetrics>
#include <QImage>
#include <QThreadPool>
#include <algorithm>
#include <cassert>
#include <new>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/RunAtOnce.h"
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
    SwapRenderedGeometry();
    struct SwapBack {
        CParallaxisView& view;
        ~SwapBack() { view.SwapRenderedGeometry(); }
    } swapBack{*this};
    DrawBands(part, into);
    AdoptBandLabels();
    ++m_renderedParts;
    m_renderedPixels += qint64(part.width()) * part.height();
    return true;
}

namespace {

// Each band passes over every star and line, and a label near a band's edge is stamped by
// both bands it reaches, so bands are few (one per thread) and no thinner than what pays.
constexpr int kLeastBandRows = 96;

std::vector<QRect> SplitIntoBands(const QRect& part) {
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const int count = std::clamp(part.height() / kLeastBandRows, 1, threads);
    std::vector<QRect> bands;
    bands.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int top = part.top() + int(qint64(part.height()) * i / count);
        const int bottom = part.top() + int(qint64(part.height()) * (i + 1) / count);
        bands.emplace_back(part.left(), top, part.width(), bottom - top);
    }
    return bands;
}

}  // namespace

// The bands of the part are drawn at once, each by the same layers into its own rows of `into`
// on a surface of its own, so the picture is the one a single pass would make.
void CParallaxisView::DrawBands(const QRect& part, QImage& into) {
    MeasureLabelFonts();
    const std::vector<QRect> bands = SplitIntoBands(part);
    while (m_bandSurfaces.size() < bands.size()) {
        m_bandSurfaces.push_back({std::make_unique<CDrawingSurface>(), {}});
    }
    uchar* const pixels = into.bits();
    const qsizetype stride = into.bytesPerLine();
    const auto draw = [&](int index) {
        const QRect& band = bands[index];
        uchar* first = pixels + qsizetype(band.top() - part.top()) * stride +
                       qsizetype(band.left() - part.left()) * 4;
        QImage rows(first, band.width(), band.height(), stride, QImage::Format_RGB32);
        CDrawingSurface& dc = *m_bandSurfaces[index].dc;
        dc.ResetState();
        dc.SelectPart(&rows, band.topLeft(), m_imageRect.size());
        DrawPicture(dc);
        dc.SelectPart(nullptr, QPoint(), QSize());
    };
    if (bands.size() == 1) {
        draw(0);
        return;
    }
    if (m_showLines) {
        MakeLineRows();
        m_lineRowsReady = true;
    }
    struct NotReady {
        bool& ready;
        ~NotReady() { ready = false; }
    } notReady{m_lineRowsReady};
    PrepareNameLabels(part, static_cast<int>(bands.size()));
    px::RunAtOnce(static_cast<int>(bands.size()), draw);
}

// The names the part can show that are not shaped yet are made before the bands are drawn,
// shared out among the threads, so that no two bands make the same name: each band's surface
// lays out its share with a font of its own.
void CParallaxisView::PrepareNameLabels(const QRect& part, int threads) {
    if (!m_showNames || !m_pDoc) {
        return;
    }
    std::vector<QImage> likes(static_cast<std::size_t>(threads));
    const auto select = [&](int index) -> CDrawingSurface& {
        likes[index] = QImage(1, 1, QImage::Format_RGB32);  // the resolution the bands draw at
        CDrawingSurface& dc = *m_bandSurfaces[index].dc;
        dc.ResetState();
        dc.SelectBitmap(&likes[index]);
        dc.SelectFont(*m_pNameFont);
        return dc;
    };
    struct Unselect {
        std::vector<BandSurface>& bands;
        int count;
        ~Unselect() {
            for (int i = 0; i < count; ++i) {
                bands[i].dc->SelectBitmap(nullptr);
            }
        }
    } unselect{m_bandSurfaces, threads};
    select(0).GetTextAscent();  // the font is measured here, before any thread asks for it
    const std::vector<int> wanted = NamesToShape(part, select, threads);
    if (wanted.empty()) {
        return;
    }
    const int count = std::min<int>(threads, static_cast<int>(wanted.size()));
    // The lists are made here and let go of once adopted: made on a pool thread, they would
    // stay in that thread's heap.
    for (int index = 0; index < count; ++index) {
        auto& made = m_bandSurfaces[index].madeLabels;
        made.reserve(made.size() + wanted.size() / count + 1);
    }
    px::RunAtOnce(count, [&](int index) {
        const CDrawingSurface& dc = *m_bandSurfaces[index].dc;
        auto& made = m_bandSurfaces[index].madeLabels;
        for (std::size_t i = index; i < wanted.size(); i += count) {
            made.emplace_back(wanted[i],
                              dc.PrepareText(QString::fromLatin1(m_pDoc->GetStarName(wanted[i]))));
        }
    });
    AdoptBandLabels();
}

std::vector<std::pair<int, CPreparedText>>* CParallaxisView::BandLabels(const CDrawingSurface& dc) {
    for (BandSurface& band : m_bandSurfaces) {
        if (band.dc.get() == &dc) {
            return &band.madeLabels;
        }
    }
    return nullptr;
}

void CParallaxisView::AdoptBandLabels() {
    for (BandSurface& band : m_bandSurfaces) {
        for (auto& [index, label] : band.madeLabels) {
            // The entry is made or remade for the catalogue's name (sharing the label's text,
            // made from it); the label fits it only if it was shaped from that very text.
            NameText& entry = NameEntry(index, &label.Text());
            if (entry.text == label.Text()) {
                entry.label = std::move(label);
            }
        }
        std::vector<std::pair<int, CPreparedText>>().swap(band.madeLabels);
    }
}

void CParallaxisView::MeasureLabelFonts() {
    const QFontMetrics name(*m_pNameFont);
    const QFontMetrics coord(*m_pCoordFont);
    m_labelFontSizes = {name.maxWidth(), name.height(), coord.maxWidth(), coord.height()};
}

void CParallaxisView::DrawPicture(CDrawingSurface& dc) {
    // The view model keeps the mode in range; anything else would index past its tables.
    assert(m_viewMode >= kCrossEyed && m_viewMode <= kFlat);
    if (m_viewMode < kCrossEyed || m_viewMode > kFlat) {
        return;
    }
    if (!BandLabels(dc)) {
        MeasureLabelFonts();  // drawn alone, on this thread
    }
    dc.SelectNoClip();
    dc.FillSolidRect(m_imageRect, m_viewMode == kAnaglyph ? kWhite : m_bgColor);

    const bool flat = m_viewMode == kFlat;
    const bool pair = m_viewMode == kCrossEyed || m_viewMode == kWideEyed;
    QPoint oldOrigin;
    if (flat) {
        oldOrigin = dc.GetViewportOrg();
        dc.SetViewportOrg(oldOrigin + PictureOrigin());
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

QPoint CParallaxisView::PictureOrigin() const {
    if (m_viewMode != kFlat) {
        return {};
    }
    // The flat map is centred on the middle of its axes.
    const double s = m_scale[m_scaleIndex];
    const int t = m_coordType;
    const double cx = (m_axisEnd[0][0][t].x + m_axisEnd[0][1][t].x) / 2.0 * s;
    const double cy = (m_axisEnd[1][0][t].y + m_axisEnd[1][1][t].y) / 2.0 * s;
    int dx = 0;
    int dy = 0;
    ToPixel(cx, &dx);
    ToPixel(cy, &dy);
    return QPoint(-dx, dy);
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
