#include <QString>
#include <algorithm>
#include <memory>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/PrintfText.h"
#include "platform/RunAtOnce.h"
#include "view/EyePass.h"
#include "view/ParallaxisView.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Whether a star at a pixel can draw into an area: its mark and labels start no more than 7
// pixels left of it and lie within `rows` above or below it. A part of the picture skips the
// stars it cannot show without asking each layer.
class StarReach {
public:
    StarReach(const QRect& area, int rows)
        : m_top(qint64(area.top()) - rows),
          m_bottom(qint64(area.top()) + area.height() + rows),
          m_right(qint64(area.left()) + area.width() + 7) {}
    bool Meets(int px, int py) const { return py >= m_top && py <= m_bottom && px < m_right; }

private:
    qint64 m_top, m_bottom, m_right;
};

// No ink lies farther from a label's line than twice its font's height.
int LabelRowReach(const CParallaxisView::LabelFontSizes& sizes) {
    return 2 * std::max(sizes.nameHeight, sizes.coordHeight) + 8;
}

// How far left of an area a star can be and its label of so many characters still reach it:
// the label starts 7 pixels right of the star, and no character is wider than `charReach`, ink
// overhang included.
qint64 LabelReach(qsizetype characters, int charReach, int rowReach) {
    return 7 + characters * qint64(charReach) + rowReach;
}

// A name's label reaches the area as the label writer tells: from a star in its rows, and not
// so far left of it that even the widest characters of the name end before its left edge.
class NameReach {
public:
    NameReach(const StarReach& rows, qint64 left) : m_rows(rows), m_left(left) {}
    bool Meets(int px, int py) const { return px >= m_left && m_rows.Meets(px, py); }

private:
    const StarReach& m_rows;
    qint64 m_left;
};

}  // namespace

template <class Reach>
bool CParallaxisView::ReachedByEither(int index, int eyes, const int drawable[2],
                                      const Reach& reach) const {
    for (int eye = 0; eye < eyes; ++eye) {
        if (index >= drawable[eye]) {
            continue;
        }
        double x = 0.0;
        double y = 0.0;
        StarScreenPoint(eye, index, x, y);
        int px = 0;
        int py = 0;
        if (ToPixel(x, &px) && ToPixel(y, &py) && reach.Meets(px, py)) {
            return true;
        }
    }
    return false;
}

// Writes the labels of many stars, selecting a font and alignment only when they change;
// whoever makes it restores the font and alignment found before.
class CStarLabelWriter {
public:
    CStarLabelWriter(CParallaxisView& view, CDrawingSurface& dc)
        : m_view(view), m_dc(dc), m_bandLabels(view.BandLabels(dc)) {
        m_dc.SetBkMode(TRANSPARENT);
        // Only labels that can reach the part of the image being drawn are shaped and drawn.
        const QRect area = dc.GetDrawableArea();
        m_left = area.left();
        m_right = area.left() + area.width();
        m_top = area.top();
        m_bottom = area.top() + area.height();
        const CParallaxisView::LabelFontSizes& sizes = view.m_labelFontSizes;
        m_nameCharReach = 2 * sizes.nameMaxWidth + 2;
        m_coordCharReach = 2 * sizes.coordMaxWidth + 2;
        m_rowReach = LabelRowReach(sizes);
    }

    void Write(int index, int x, int y, COLORREF nameColor, COLORREF coordColor) {
        // A label starts 7 pixels right of the star and stays within its rows.
        if (x + 7 >= m_right || y < m_top - m_rowReach || y > m_bottom + m_rowReach) {
            return;
        }
        if (m_view.m_showNames &&
            Reaches(x, m_view.m_pDoc->GetStarName(index).size(), m_nameCharReach)) {
            Select(Font::Name);
            m_dc.SetTextColor(nameColor);
            m_dc.TextOut(x + 7, y, NameLabel(index));
        }
        if (m_view.m_showCoords) {
            const Vector3& p = m_view.m_pDoc->GetStarPosition(index, m_view.m_coordType);
            // Formatted in full, however many digits a huge coordinate needs.
            const QString text = m_view.m_showDecimalCoord
                                     ? px::PrintfText("%3.1f:%3.1f:%3.1f", p.x, p.y, p.z)
                                     : px::PrintfText("%.0f:%.0f:%.0f", p.x, p.y, p.z);
            if (Reaches(x, text.size(), m_coordCharReach)) {
                Select(Font::Coord);
                m_dc.SetTextColor(coordColor);
                m_dc.TextOut(x + 7, y, text);
            }
        }
    }

    // How far above or below its star a label's ink can lie.
    int RowReach() const { return m_rowReach; }

private:
    enum class Font { None, Name, Coord };
    // Whether a label of this many characters at x + 7 can reach the area's left edge.
    bool Reaches(int x, qsizetype characters, int charReach) const {
        return qint64(x) + LabelReach(characters, charReach, m_rowReach) >= m_left;
    }

    // The star's name, shaped once for the name font and kept for every later pass. A band
    // drawn beside others only reads the kept labels and hands in the ones it shapes.
    const CPreparedText& NameLabel(int index) {
        if (!m_bandLabels) {
            CParallaxisView::NameText& entry = m_view.NameEntry(index, nullptr);
            if (!m_dc.IsPrepared(entry.label)) {
                entry.label = m_dc.PrepareText(entry.text);
            }
            return entry.label;
        }
        const QByteArray& name = m_view.m_pDoc->GetStarName(index);
        const CParallaxisView::NameText* entry = m_view.KeptNameText(index);
        if (entry && entry->source.constData() == name.constData() &&
            entry->source.size() == name.size() && m_dc.IsPrepared(entry->label)) {
            return entry->label;
        }
        m_bandLabels->emplace_back(index, m_dc.PrepareText(QString::fromLatin1(name)));
        return m_bandLabels->back().second;
    }

    void Select(Font font) {
        if (font == m_selected) {
            return;
        }
        m_selected = font;
        if (font == Font::Name) {
            m_dc.SelectFont(*m_view.m_pNameFont);
            m_dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        } else {
            m_dc.SelectFont(*m_view.m_pCoordFont);
            m_dc.SetTextAlign(TA_LEFT | TA_TOP);
        }
    }

    CParallaxisView& m_view;
    CDrawingSurface& m_dc;
    std::vector<std::pair<int, CPreparedText>>* m_bandLabels;
    Font m_selected = Font::None;
    int m_left = 0;
    int m_rowReach = 0;
    int m_nameCharReach = 0;
    int m_coordCharReach = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
};

void CParallaxisView::DrawStars(CDrawingSurface& dc) {
    const QFont oldFont = dc.GetFont();
    const unsigned oldAlign = dc.GetTextAlign();
    CStarLabelWriter labels(*this, dc);
    // A mark lies within 7 pixels left and above its star and within its picture's size below.
    int pictureReach = 8;
    for (const QImage& picture : m_classBitmaps) {
        pictureReach = std::max({pictureReach, picture.width() + 8, picture.height() + 8});
    }
    RunEyePasses(*this, dc, [&](int eye, CEyePasses& passes) {
        const int n = DrawableStarCount(eye);
        const COLORREF starColor = passes.Color(eye, kWhite);
        const COLORREF nameColor = passes.Color(eye, m_nameColor);
        const COLORREF coordColor = passes.Color(eye, m_coordColor);
        const StarReach reach(dc.GetDrawableArea(), std::max(labels.RowReach(), pictureReach));
        for (int i = 0; i < n; ++i) {
            if (!IsStarShown(i)) {
                continue;
            }
            double x = 0.0;
            double y = 0.0;
            StarScreenPoint(eye, i, x, y);
            int px = 0;
            int py = 0;
            if (!ToPixel(x, &px) || !ToPixel(y, &py) || !reach.Meets(px, py)) {
                continue;
            }
            // The labels of a star come before the next star's mark, which may cover them.
            DrawStar(dc, i, x, y, starColor);
            labels.Write(i, px, py, nameColor, coordColor);
        }
    });
    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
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
    DrawTransparentBitmap(dc, px - 7, py - 7, picture.width(), picture.height(), picture, kBlack);
}

void CParallaxisView::DrawStarLabels(CDrawingSurface& dc, int index, double x, double y,
                                     COLORREF nameColor, COLORREF coordColor) {
    int px = 0;
    int py = 0;
    if (!ToPixel(x, &px) || !ToPixel(y, &py)) {
        return;
    }
    const QFont oldFont = dc.GetFont();
    const unsigned oldAlign = dc.GetTextAlign();
    CStarLabelWriter(*this, dc).Write(index, px, py, nameColor, coordColor);
    dc.SetTextColor(kBlack);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

void CParallaxisView::DrawTransparentBitmap(CDrawingSurface& dc, int x, int y, int width,
                                            int height, QImage& picture, COLORREF transparent) {
    if (width <= 0 || height <= 0 || picture.isNull()) {
        return;
    }
    // The surface does the mask sequence (mask, SRCAND, SRCPAINT) in one pass.
    dc.TransparentBlt(x, y, width, height, picture, transparent);
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlack);
}

CParallaxisView::NameText& CParallaxisView::NameEntry(int index, const QString* text) {
    // Entries of a longer list read before go with it.
    const int count = m_pDoc->GetStarCount();
    if (count < m_nameTextsStarCount) {
        m_nameTexts.Truncate(count);
    }
    m_nameTextsStarCount = count;
    NameText& entry = m_nameTexts[index];
    const QByteArray& name = m_pDoc->GetStarName(index);
    // The entry holds a reference to the bytes it was made from, so the same address and
    // size mean the same name.
    if (entry.source.constData() != name.constData() || entry.source.size() != name.size()) {
        entry.source = name;
        entry.text = text ? *text : QString::fromLatin1(name);
        entry.label = {};
    }
    return entry;
}

const CParallaxisView::NameText* CParallaxisView::KeptNameText(int index) const {
    return m_nameTexts.Find(index);
}

void CParallaxisView::StarScreenPoint(int eye, int index, double& x, double& y) const {
    if (m_viewMode == kFlat) {
        const Vector3& p = m_pDoc->GetStarPosition(index, m_coordType);
        x = ToScreenX(p.x - m_origin.x, 0);
        y = ToScreenY(p.y - m_origin.y);
    } else {
        const ProjectedPoint& p = m_projectedStars[eye][index];
        x = ToScreenX(p.x, eye);
        y = ToScreenY(p.y);
    }
}

std::vector<int> CParallaxisView::NamesToShape(
    const QRect& part, const std::function<const CDrawingSurface&(int)>& probe, int threads) const {
    const QRect area = part.translated(-PictureOrigin());
    const int rowReach = LabelRowReach(m_labelFontSizes);
    const StarReach reach(area, rowReach);
    const int charReach = 2 * m_labelFontSizes.nameMaxWidth + 2;
    const int eyes = m_viewMode == kFlat ? 1 : 2;
    const int drawable[2] = {DrawableStarCount(0), eyes > 1 ? DrawableStarCount(1) : 0};
    const int stars = std::max(drawable[0], drawable[1]);
    // Each thread looks over its own run of stars; the scene is only read meanwhile.
    const int count = std::clamp(threads, 1, std::max(1, stars));
    std::vector<std::vector<int>> found(static_cast<std::size_t>(count));
    px::RunAtOnce(count, [&](int piece) {
        const CDrawingSurface& dc = probe(piece);
        const int first = int(qint64(stars) * piece / count);
        const int last = int(qint64(stars) * (piece + 1) / count);
        for (int i = first; i < last; ++i) {
            if (!IsStarShown(i)) {
                continue;
            }
            const QByteArray& source = m_pDoc->GetStarName(i);
            const qint64 left = area.left() - LabelReach(source.size(), charReach, rowReach);
            if (!ReachedByEither(i, eyes, drawable, NameReach(reach, left))) {
                continue;
            }
            const NameText* kept = KeptNameText(i);
            if (kept && kept->source.constData() == source.constData() &&
                kept->source.size() == source.size() && dc.IsPrepared(kept->label)) {
                continue;
            }
            found[piece].push_back(i);
        }
    });
    std::vector<int> wanted;
    for (const std::vector<int>& some : found) {
        wanted.insert(wanted.end(), some.begin(), some.end());
    }
    return wanted;
}
