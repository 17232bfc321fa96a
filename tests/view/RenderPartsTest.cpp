#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>
#include <cmath>
#include <functional>
#include <set>

#include "tests/view/RenderFixture.h"

namespace {

// Every layer at once: stars as pictures or cross-hairs with names and co-ordinates, solid
// star lines with length labels and shadows, altitude lines, radials, all three planes, the
// axes and (flat) the dotted and solid grid; one star far enough off to take the far-line path.
class RenderParts : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        int n = 0;
        for (double x = -2.3; x <= 2.3; x += 0.61) {
            for (double y = -2.9; y <= 2.9; y += 0.73) {
                const QByteArray name = "Star " + QByteArray::number(n);
                AddStar(name.constData(), x, y, std::sin(3 * x + y), static_cast<short>(n % 8));
                ++n;
            }
        }
        AddStar("Far", 1e17, 0.5, 6.4999);
        for (int i = 0; i + 3 < doc->GetStarCount(); i += 2) {
            view->m_lineSet.push_back(CStarLine(i, i + 3, 1.25 + i));
        }
        view->m_lineSet.push_back(CStarLine(0, doc->GetStarCount() - 1, 9.0));
        view->m_showNames = view->m_showCoords = view->m_showDecimalCoord = 1;
        view->m_labelLineLength = view->m_showLineShadow = 1;
        view->m_showLineAltXY = view->m_showRadials = 1;
        view->m_showXZPlane = view->m_showYZPlane = 1;
        view->m_scale[0] = 61.5;
        view->m_scale[1] = 101.5;
    }

    QImage Part(const QRect& area) {
        QImage part;
        EXPECT_TRUE(view->RenderImagePart(area, part)) << area.x() << "," << area.y();
        return part;
    }
};

TEST_F(RenderParts, EveryPartEqualsTheWholeImageThereInEveryMode) {
    // Cuts at odd places, at the divider and on either side of it.
    const int columns[] = {0, 1, 38, 139, 321, 322, 419, 470};
    const int rows[] = {0, 7, 99, 240, 241, 409};
    for (int pictures : {1, 0}) {
        view->m_showBitmapStars = pictures;
        for (short mode : {kCrossEyed, kWideEyed, kAnaglyph, kFlat}) {
            Ready(mode, 643, 481);
            const QImage whole = Image();
            ASSERT_EQ(whole.size(), view->m_imageRect.size());
            const int w = whole.width();
            const int h = whole.height();
            std::vector<int> xs(std::begin(columns), std::end(columns));
            std::vector<int> ys(std::begin(rows), std::end(rows));
            xs.push_back(w);
            ys.push_back(h);
            for (std::size_t r = 0; r + 1 < ys.size(); ++r) {
                for (std::size_t c = 0; c + 1 < xs.size(); ++c) {
                    const QRect area(QPoint(xs[c], ys[r]), QPoint(xs[c + 1] - 1, ys[r + 1] - 1));
                    if (area.isEmpty()) {
                        continue;
                    }
                    ASSERT_EQ(Part(area), whole.copy(area))
                        << "mode " << mode << " pictures " << pictures << " part " << area.x()
                        << "," << area.y() << " " << area.width() << "x" << area.height();
                }
            }
            // A part reaching past the image comes back clipped to it.
            const QRect past(w - 30, h - 20, 100, 100);
            EXPECT_EQ(Part(past), whole.copy(QRect(w - 30, h - 20, 30, 20)));
        }
    }
}

// The global pool has eight threads while it lives, whatever the machine has.
struct EightPoolThreads {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int before = pool.maxThreadCount();
    EightPoolThreads() { pool.setMaxThreadCount(8); }
    ~EightPoolThreads() { pool.setMaxThreadCount(before); }
};

// The bands of a part, drawn at once on several threads, make the picture that one pass of the
// layers over the whole image makes, the first time the labels are shaped and after; with the
// map inside the image and reaching far past it.
TEST_F(RenderParts, BandsDrawnAtOnceEqualOnePassOverTheWholeImage) {
    const EightPoolThreads threads;
    view->m_showBitmapStars = 0;
    for (const double scale : {30.0, 61.5, 260.0}) {
        for (short mode : {kCrossEyed, kWideEyed, kAnaglyph, kFlat}) {
            view->m_scale[0] = scale;
            view->m_scale[1] = scale * 1.65;
            view->m_nameTexts.clear();
            Ready(mode, 643, 481);
            for (int pass = 0; pass < 2; ++pass) {
                view->RenderImage();
                QImage bands;
                ASSERT_TRUE(view->RenderImagePart(view->m_imageRect, bands));
                QImage one = CDrawingSurface::CreateColorBitmap(bands.width(), bands.height());
                CDrawingSurface dc(&one);
                view->DrawPicture(dc);
                ASSERT_EQ(bands, one) << "mode " << mode << " scale " << scale << " pass " << pass;
            }
        }
    }
}

// A part drawn in bands shapes the names only of the stars whose labels can reach it (by the
// widest characters of the font), not of every star in its rows to the left of it.
TEST_F(RenderParts, APartShapesOnlyTheNamesThatCanReachIt) {
    const EightPoolThreads threads;
    view->m_showBitmapStars = 0;
    Ready(kFlat, 643, 481);
    view->m_nameTexts.clear();
    const QRect& image = view->m_imageRect;
    const QRect part(image.right() - 40, image.top(), 41, image.height());
    Part(part);
    const QRect area = part.translated(-view->PictureOrigin());
    const CParallaxisView::LabelFontSizes& sizes = view->m_labelFontSizes;
    const int rowReach = 2 * std::max(sizes.nameHeight, sizes.coordHeight) + 8;
    int farLeft = 0;
    for (int i = 0; i < doc->GetStarCount(); ++i) {
        double x = 0;
        double y = 0;
        view->StarScreenPoint(0, i, x, y);
        const double reach =
            7 + doc->GetStarName(i).size() * (2.0 * sizes.nameMaxWidth + 2) + rowReach;
        if (x + reach < area.left()) {
            ++farLeft;
            EXPECT_EQ(view->KeptNameText(i), nullptr) << doc->GetStarName(i).constData();
        }
    }
    EXPECT_GT(farLeft, 5);
    EXPECT_EQ(Part(part), Image().copy(part));
}

// What a tile shows after the view has drawn other parts, and with whatever drawing state the
// memory context was left in, is still the whole picture's.
TEST_F(RenderParts, PartsDoNotDependOnTheOrderOrTheStateLeftBehind) {
    view->m_showXYZAxis = 0;  // the grid's dotted gaps then come from nothing before them
    Ready(kFlat, 500, 640);
    const QImage whole = Image();
    CDrawingSurface& dc = *view->m_memDC;
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetROP2(R2_MASKPEN);
    dc.SelectPen(CPen(PS_DOT, 0, RGB(9, 9, 9)));
    const QRect second(150, 200, 90, 77);
    Part(QRect(0, 0, 200, 250));
    EXPECT_EQ(Part(second), whole.copy(second));
    RenderWhole();
    EXPECT_EQ(Image(), whole);
}

class RenderOnDemand : public RenderParts {
protected:
    // A flat map of 3000 x 2400 pixels in a window much smaller than it.
    void Show() {
        SetBounds(-15, 15, -12, 12, -1, 1);
        view->m_scale[1] = 100.0;
        view->m_viewMode = kFlat;
        view->m_scaleIndex = 1;
        view->ComputeAxisEnds();
        view->resize(700, 500);
        view->OnInitialUpdate();
        view->show();
        QCoreApplication::processEvents();
    }
    QImage Window() {
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        view->viewport()->render(&window);
        return window;
    }
    QImage WholeAtScroll() {
        QImage whole;
        view->RenderImagePart(view->m_imageRect, whole);
        const QPoint at(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        return whole.copy(QRect(at, view->viewport()->size()));
    }
    // Pixels of the tiles that meet the window at the scroll position.
    std::set<std::pair<int, int>> CellsShown() const {
        const QPoint at(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        const QRect cells = view->m_pImageBitmap->TileCells(QRect(at, view->viewport()->size()));
        std::set<std::pair<int, int>> shown;
        for (int r = cells.top(); r <= cells.bottom(); ++r) {
            for (int c = cells.left(); c <= cells.right(); ++c) {
                shown.insert({c, r});
            }
        }
        return shown;
    }
    qint64 Pixels(const std::set<std::pair<int, int>>& cells) const {
        qint64 n = 0;
        for (const auto& [c, r] : cells) {
            const QRect rect = view->m_pImageBitmap->CellRect(c, r);
            n += qint64(rect.width()) * rect.height();
        }
        return n;
    }
};

TEST_F(RenderOnDemand, AScrollRendersOnlyWhatBecomesVisible) {
    Show();
    ASSERT_EQ(view->m_imageRect.size(), QSize(3000, 2400));
    const std::set<std::pair<int, int>> first = CellsShown();
    // Start-up and showing rendered the window's tiles once each.
    EXPECT_EQ(view->m_renderedPixels, Pixels(first));
    EXPECT_LT(view->m_renderedPixels, qint64(3000) * 2400 / 8);

    const qint64 before = view->m_renderedPixels;
    const qint64 partsBefore = view->m_renderedParts;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 300);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() - 270);
    QCoreApplication::processEvents();
    const QImage window = Window();
    const std::set<std::pair<int, int>> second = CellsShown();
    std::set<std::pair<int, int>> added;
    for (const auto& cell : second) {
        if (!first.count(cell)) {
            added.insert(cell);
        }
    }
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(view->m_renderedPixels - before, Pixels(added));
    // The L-shaped strip takes one render pass per rectangle, not one per tile.
    EXPECT_LE(view->m_renderedParts - partsBefore, 2);

    EXPECT_EQ(window, WholeAtScroll());
    const qint64 shown = view->m_renderedPixels;
    // Back where it was: everything is still there.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() - 300);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 270);
    Window();
    EXPECT_EQ(view->m_renderedPixels, shown);
}

// Each change of what the render pass reads, made the way the commands make it (set, then
// render): afterwards nothing shown comes from before.
TEST_F(RenderOnDemand, EverySettingTheRenderPassReadsMakesEveryPartStale) {
    const std::vector<std::function<void(CParallaxisView&)>> changes = {
        [](CParallaxisView& v) { v.m_bgColor = RGB(40, 0, 0); },
        [](CParallaxisView& v) { v.m_showLines = 0; },
        [](CParallaxisView& v) { v.m_showNames = 0; },
        [](CParallaxisView& v) { v.m_showCoords = 0; },
        [](CParallaxisView& v) { v.m_showDecimalCoord = 0; },
        [](CParallaxisView& v) { v.m_showBitmapStars = 0; },
        [](CParallaxisView& v) { v.m_showXYZAxis = 0; },
        [](CParallaxisView& v) { v.m_showXYPlane = 0; },
        [](CParallaxisView& v) { v.m_showClass[4] = 0; },
        [](CParallaxisView& v) { v.m_labelLineLength = 0; },
        [](CParallaxisView& v) { v.m_lineColor = RGB(0, 90, 255); },
        [](CParallaxisView& v) { v.m_nameColor = RGB(9, 200, 9); },
        [](CParallaxisView& v) { v.m_coordColor = RGB(9, 9, 200); },
        [](CParallaxisView& v) { v.m_axisColor = RGB(200, 9, 200); },
        [](CParallaxisView& v) { v.m_altColor = RGB(99, 9, 9); },
        [](CParallaxisView& v) { v.m_classColor[3] = RGB(1, 99, 99); },
        [](CParallaxisView& v) {
            v.m_origin = {1.0, -1.0, 0.0};
        },
        [](CParallaxisView& v) { v.m_lineSet.clear(); },
        [](CParallaxisView& v) { v.m_pNameFont->setPointSize(11); },
        [](CParallaxisView& v) { v.m_pCoordFont->setBold(true); },
        [](CParallaxisView& v) { v.m_distanceFilter = 1, v.m_distanceFilterLimit = 3.0; },
    };
    Show();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Window();
        ASSERT_GT(view->m_pImageBitmap->CurrentTileCount(), 0);
        changes[i](*view);
        view->ComputeOriginDistances();
        view->RenderImage();
        EXPECT_EQ(view->m_pImageBitmap->CurrentTileCount(), 0) << i;
        EXPECT_EQ(Window(), WholeAtScroll()) << i;
    }
}

}  // namespace

namespace {

// A page of a print job: a device of its own, scaled and shifted to a tile of the image. What
// falls on it is rendered and shown, as the whole image drawn the same way would show it.
TEST_F(RenderOnDemand, APaintOnAScaledDeviceShowsAllThatFallsOnIt) {
    Show();
    const auto onPage = [&](const std::function<void(QPainter&)>& draw) {
        QImage page(1600, 1200, QImage::Format_RGB32);  // more than the window shows
        page.fill(Qt::black);
        QPainter painter(&page);
        painter.scale(2, 2);
        painter.translate(-1100, -900);
        draw(painter);
        return page;
    };
    QImage whole;
    ASSERT_TRUE(view->RenderImagePart(view->m_imageRect, whole));
    const QImage expected = onPage([&](QPainter& p) { p.drawImage(0, 0, whole); });
    EXPECT_EQ(onPage([&](QPainter& p) { view->OnDraw(&p); }), expected);
}

}  // namespace

namespace {

// A projection or axis ends recomputed after a render show at the next render only, as with
// an image made whole: parts made in between still show the scene of the last render.
TEST_F(RenderParts, PartsMadeAfterTheSceneMovedShowTheLastRenderedScene) {
    for (short mode : {kCrossEyed, kAnaglyph, kFlat}) {
        view->m_eye[0] = {-0.25, 0.0, 6.0};
        view->m_eye[1] = {0.25, 0.0, 6.0};
        Ready(mode, 643, 481);
        const QImage rendered = Image();
        const QRect top(0, 0, 643, 200);
        const QRect bottom(0, 200, 643, 281);
        EXPECT_EQ(Part(top), rendered.copy(top));
        view->m_eye[0] = {-0.7, 0.3, 5.0};
        view->m_eye[1] = {0.7, 0.3, 5.0};
        view->RecomputeProjection();
        view->m_axisEnd[0][0][0].x = 1.0;
        view->m_axisEnd[1][1][0].y = -0.5;
        EXPECT_EQ(Part(bottom), rendered.copy(bottom)) << mode;
        view->RenderImage();
        EXPECT_NE(Part(view->m_imageRect), rendered) << mode;
    }
}

}  // namespace
