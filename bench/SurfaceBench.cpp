/*
 * Times the program's drawing surface on the work a map render does: long lines with and without
 * clipping, cross-hairs and arcs through the mask pen, solid fills, a transparent picture put down
 * in two ways, and labels drawn with fonts switched, centred on an opaque cell, or never drawn
 * before. Each benchmark wraps a window-sized QImage from CreateColorBitmap in a CDrawingSurface
 * and repeats one kind of call in the timed loop. ClobberMemory or DoNotOptimize keeps the drawn
 * pixels from being optimised away. Random inputs come from fixed seeds, so every run draws the
 * same things. The last benchmark builds a whole anaglyph scene and times a render plus a paint
 * after each small azimuth step.
 */
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "view/ParallaxisView.h"

namespace {

// A line's two ends in image pixels, kept as doubles so that DrawLineD gets unrounded coordinates.
struct Segment {
    double x0, y0, x1, y1;
};

std::vector<Segment> RandomSegments(int count, double spread) {
    std::mt19937 random(42);
    // Ends fall up to `spread` pixels beyond each edge: with spread 0 every end is inside 1024 x
    // 768; with 1e6 the box is about 2 001 024 wide, so a single end lands inside only about once
    // in 2000 draws and nearly every line needs clipping.
    std::uniform_real_distribution<double> x(-spread, 1024 + spread);
    std::uniform_real_distribution<double> y(-spread, 768 + spread);
    std::vector<Segment> segments(count);
    for (Segment& s : segments) {
        s = {x(random), y(random), x(random), y(random)};
    }
    return segments;
}

// 100 000 random lines on a 1024 x 768 image; the argument widens the area the ends fall in
// (0: inside the image; 1e6: mostly far outside, clipped).
void BM_SurfaceRandomLines(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    const auto segments = RandomSegments(100000, static_cast<double>(state.range(0)));
    for (auto _ : state) {
        for (const Segment& s : segments) {
            dc.DrawLineD(s.x0, s.y0, s.x1, s.y1, 0x00FFFF);
        }
        benchmark::ClobberMemory();
    }
    // Counts the 100 000 lines of each iteration, so the report gives lines per second.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SurfaceRandomLines)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Short lines like a star's cross-hair strokes, through the mask pen.
void BM_SurfaceShortMaskLines(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    // Set once before the loop, so every stroke and arc in the timed loop goes through the mask
    // pen.
    dc.SetROP2(R2_MASKPEN);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
    std::vector<QPoint> points(32768);
    for (QPoint& p : points) {
        p = QPoint(x(random), y(random));
    }
    for (auto _ : state) {
        for (const QPoint& p : points) {
            // Each cross-hair arm is 11 pixels long, from 5 before the point to 6 after, and the
            // arc's box runs from 3 before to 4 after, with its start and end both at the box's
            // corner (x + 4, y + 4).
            dc.DrawLineD(p.x(), p.y() - 5, p.x(), p.y() + 6, 0xFFFF00);
            dc.DrawLineD(p.x() - 5, p.y(), p.x() + 6, p.y(), 0xFFFF00);
            dc.Arc(p.x() - 3, p.y() - 3, p.x() + 4, p.y() + 4, p.x() + 4, p.y() + 4, p.x() + 4,
                   p.y() + 4);
        }
        benchmark::ClobberMemory();
    }
    // Each of the 32 768 points counts as one item, though it costs two lines and an arc.
    state.SetItemsProcessed(state.iterations() * 32768);
}
BENCHMARK(BM_SurfaceShortMaskLines)->Unit(benchmark::kMillisecond);

void BM_SurfaceFill(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    for (auto _ : state) {
        dc.FillSolidRect(0, 0, 1024, 768, 0x202020);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurfaceFill)->Unit(benchmark::kMicrosecond);

// A 15 x 15 picture put down with its black pixels transparent (mask, AND, OR).
void BM_SurfaceTransparentPicture(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    QImage picture = CDrawingSurface::CreateColorBitmap(15, 15);
    {
        CDrawingSurface p(&picture);
        // Fills the 9 x 9 square from pixel (3, 3) to (11, 11) with a colour that is not black.
        p.FillSolidRect(3, 3, 9, 9, 0x00C0FF);
    }
    CDrawingSurface source(&picture);
    for (auto _ : state) {
        // The work copy and the mask are made anew in each iteration, so the timing includes
        // creating both bitmaps as well as the four copies.
        QImage work = dc.CreateCompatibleBitmap(15, 15);
        CDrawingSurface imageDC(&work);
        imageDC.BitBlt(0, 0, 15, 15, source, 0, 0, SRCCOPY);
        QImage maskBits = CDrawingSurface::CreateMonochromeBitmap(15, 15);
        CDrawingSurface mask(&maskBits);
        // Black as background colour makes the copy into the monochrome mask split the picture's
        // black pixels from all the others.
        imageDC.SetBkColor(0);
        mask.BitBlt(0, 0, 15, 15, imageDC, 0, 0, SRCCOPY);
        imageDC.SetTextColor(0xFFFFFF);
        imageDC.BitBlt(0, 0, 15, 15, mask, 0, 0, SRCAND);
        dc.SetBkColor(0xFFFFFF);
        dc.SetTextColor(0);
        // Both copies go to the same place (500, 300): the mask is ANDed into the image first,
        // then the prepared picture is ORed over it.
        dc.BitBlt(500, 300, 15, 15, mask, 0, 0, SRCAND);
        dc.BitBlt(500, 300, 15, 15, imageDC, 0, 0, SRCPAINT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurfaceTransparentPicture);

void BM_SurfaceTransparentBlt(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    QImage picture = CDrawingSurface::CreateColorBitmap(15, 15);
    {
        CDrawingSurface p(&picture);
        p.FillSolidRect(3, 3, 9, 9, 0x00C0FF);
    }
    for (auto _ : state) {
        // One call with colour 0 as transparent, for comparison with the four-step sequence above.
        dc.TransparentBlt(500, 300, 15, 15, picture, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurfaceTransparentBlt);

// A star's two labels: name at the baseline, coordinates below, switching fonts.
void BM_SurfaceLabels(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    QFont name, coord;
    name.setPixelSize(13);
    coord.setPixelSize(10);
    dc.SetBkMode(TRANSPARENT);
    int i = 0;
    for (auto _ : state) {
        // The multipliers 37 and 53 move each label to a new place; for example, i = 30 gives x =
        // 1110 % 1000 = 110 and y = 20 + 1590 % 740 = 130.
        const int x = (i * 37) % 1000, y = 20 + (i * 53) % 740;
        ++i;
        // SelectFont hands back the font it replaced, which is selected again at the end, so every
        // iteration starts from the same font.
        const QFont previous = dc.SelectFont(name);
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.SetTextColor(0xFFFFFF);
        dc.TextOut(x + 7, y, QStringLiteral("Alpha Centauri"));
        dc.SelectFont(coord);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        // Both labels are drawn at the same point: the name sits on baseline y, while the
        // coordinates hang below with their top at y.
        dc.TextOut(x + 7, y, QStringLiteral("1.3:-3.4:10.0"));
        dc.SelectFont(previous);
    }
}
BENCHMARK(BM_SurfaceLabels);

// Line-length labels and the map's numbers: kept texts drawn centred on an opaque cell, which
// places them by their advance.
void BM_SurfaceCentredOpaqueLabels(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    QFont font(QStringLiteral("arial"));
    font.setPointSize(8);
    dc.SelectFont(font);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(0);
    dc.SetTextColor(0xFFFFFF);
    std::vector<QString> lengths;
    for (int i = 0; i < 64; ++i) {
        // The values are (i * 37 % 500) / 10, so they run from 0.0 to 49.9; for example, i = 3
        // gives "11.1".
        lengths.push_back(QString::number(0.1 * (i * 37 % 500), 'f', 1));
    }
    int i = 0;
    for (auto _ : state) {
        const int x = 20 + (i * 37) % 980, y = 20 + (i * 53) % 740;
        // i % 64 repeats the same 64 texts, so the surface can reuse what it kept from earlier
        // draws of each one.
        dc.TextOut(x, y, lengths[std::size_t(i % 64)]);
        ++i;
    }
}
BENCHMARK(BM_SurfaceCentredOpaqueLabels);

// A label never drawn before (the first render of a catalogue).
void BM_SurfaceLabelsFirstTime(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    CDrawingSurface dc(&image);
    QFont name;
    name.setPixelSize(13);
    dc.SelectFont(name);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetTextColor(0xFFFFFF);
    int i = 0;
    for (auto _ : state) {
        // The pre-incremented counter makes every string new, so no label is ever drawn twice.
        dc.TextOut(100, 100, QStringLiteral("Gliese %1").arg(++i));
    }
}
BENCHMARK(BM_SurfaceLabelsFirstTime);

}  // namespace

namespace {

// Labels never drawn before: 1000 distinct star names shaped and drawn on a fresh surface,
// as a scroll onto a new part of a map with names on asks for.
void BM_SurfaceFirstLabels(benchmark::State& state) {
    QImage image = CDrawingSurface::CreateColorBitmap(1024, 768);
    QFont font(QStringLiteral("arial"));
    font.setPointSize(8);
    std::vector<QString> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(QStringLiteral("HIP %1").arg(100000 + i * 7));
    }
    for (auto _ : state) {
        // A fresh surface in each iteration, so nothing prepared during the previous iteration is
        // reused.
        CDrawingSurface dc(&image);
        dc.SelectFont(font);
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < 1000; ++i) {
            // The x position adds the result of PrepareText to (i * 37) % 1000, which keeps that
            // call from being dropped; y is (i * 53) % 760.
            dc.TextOut(dc.PrepareText(names[i]).Text().size() + (i * 37) % 1000, (i * 53) % 760,
                       names[i]);
        }
    }
}
BENCHMARK(BM_SurfaceFirstLabels)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// n named stars spread over what a 1440 x 810 window shows in the anaglyph mode.
struct AnaglyphWindowScene {
    CParallaxisDoc doc;
    std::unique_ptr<CParallaxisView> view;
    QImage window{1440, 810, QImage::Format_ARGB32_Premultiplied};

    explicit AnaglyphWindowScene(int n) {
        // Clears the stored settings, so the view starts from its defaults rather than from values
        // left by an earlier run.
        QSettings("Larkspire", "Parallaxis").clear();
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> x(-7.0, 7.0), y(-4.0, 4.0), z(-3.0, 3.0);
        char name[16];
        for (int i = 0; i < n; ++i) {
            CStarRecord star;
            std::snprintf(name, sizeof name, "HIP %06d", i);
            star.m_strName = name;
            star.m_position[0] = star.m_position[1] = Vector3{x(random), y(random), z(random)};
            star.m_class = static_cast<short>(i % 8);
            doc.InsertStarSorted(star);
        }
        // Both index values of `t` get the same plane, 14 x 8 units, the area the window shows.
        for (int t = 0; t < 2; ++t) {
            doc.m_planeCorner[0][0][t] = {-7, 4, 0};
            doc.m_planeCorner[0][1][t] = {7, 4, 0};
            doc.m_planeCorner[0][2][t] = {7, -4, 0};
            doc.m_planeCorner[0][3][t] = {-7, -4, 0};
            doc.m_planeExtent[t] = QSize(14, 8);
        }
        view = std::make_unique<CParallaxisView>();
        view->SetDocument(&doc);
        view->m_pDoc = &doc;
        view->m_viewMode = kAnaglyph;
        view->m_scaleIndex = 0;
        view->m_showNames = 1;
        // The viewport takes the window's size before the projection is computed and the offscreen
        // bitmap is made at that same size.
        view->viewport()->resize(window.size());
        view->ComputeAxisEnds();
        view->RecomputeProjection();
        view->m_memDC = std::make_unique<CDrawingSurface>();
        view->m_memDCReady = 1;
        view->CreateOffscreenBitmap(window.width(), window.height());
    }

    void Paint() {
        QPainter painter(&window);
        view->OnDraw(&painter, window.rect());
    }
};

// A render and paint of the whole window after the azimuth moved. Arguments: stars; 1 when the
// labels are shaped for the first time (a mode's first picture), 0 when kept from the last one.
void BM_SurfaceAnaglyphWindowPaint(benchmark::State& state) {
    AnaglyphWindowScene scene(static_cast<int>(state.range(0)));
    const bool firstTime = state.range(1) != 0;
    scene.Paint();
    for (auto _ : state) {
        if (firstTime) {
            state.PauseTiming();
            // Untimed, this drops the shaped names, the surface and the band surfaces, so the
            // timed render has to shape every label again.
            scene.view->m_nameTexts.clear();
            scene.view->m_memDC = std::make_unique<CDrawingSurface>();
            scene.view->m_bandSurfaces.clear();
            state.ResumeTiming();
        }
        // A tiny azimuth step changes the projection, so each iteration needs a full render before
        // its paint.
        scene.view->m_azimuth += 0.01;
        scene.view->RecomputeProjection();
        scene.view->RenderImage();
        scene.Paint();
    }
}
BENCHMARK(BM_SurfaceAnaglyphWindowPaint)
    ->ArgsProduct({{32767, 81440}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
