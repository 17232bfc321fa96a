#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/RenderFixture.h"

namespace {

constexpr QRgb kGrey = 0xFF808080;

class RenderOffscreen : public RenderFixture {
protected:
    // Flat map of (w, h) units at scale s, with the memory context ready.
    void FlatMap(int w, int h, double s) {
        SetBounds(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, -1, 1);
        view->m_viewMode = kFlat;
        view->m_scaleIndex = 1;
        view->m_scale[1] = s;
        view->m_memDC = std::make_unique<CDrawingSurface>();
        view->m_memDCReady = 1;
        view->m_pFrame = &controls;
    }
    QImage Paint(int w, int h) {
        view->viewport()->resize(w, h);
        QImage window(w, h, QImage::Format_RGB32);
        window.fill(Qt::black);
        QPainter painter(&window);
        view->OnDraw(&painter);
        return window;
    }
    void DropPendingExit() { QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall); }

    FakeControls controls;
};

TEST_F(RenderOffscreen, PaintCentresTheImageWithTheOddPixelOnTheRight) {
    FlatMap(101, 50, 1.0);
    view->m_showLines = 0;
    view->m_bgColor = RGB(0, 0, 255);
    view->ResizeOffscreenBitmap();
    ASSERT_EQ(view->m_imageRect, QRect(0, 0, 101, 50));
    const QImage window = Paint(200, 81);
    // x0 = 49 with 50 grey columns on the right; y0 = 15 with 16 grey rows below.
    for (int y = 0; y < 81; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool image = x >= 49 && x < 150 && y >= 15 && y < 65;
            ASSERT_EQ(window.pixel(x, y), image ? 0xFF0000FF : kGrey) << x << "," << y;
        }
    }
}

TEST_F(RenderOffscreen, LargeFlatMapScrolls) {
    FlatMap(10, 8, 100.0);
    view->resize(320, 220);
    view->show();
    QCoreApplication::processEvents();
    QImage window(320, 220, QImage::Format_RGB32);
    ASSERT_EQ(view->m_imageRect, QRect(0, 0, 1000, 800));
    const QSize vp = view->viewport()->size();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 1000 - vp.width());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 800 - vp.height());

    AddStar("Sol", 0.2, 0.3, 0);
    view->ComputeAxisEnds();
    view->RenderImage();
    QImage whole;
    ASSERT_TRUE(view->RenderImagePart(view->m_imageRect, whole));
    view->horizontalScrollBar()->setValue(100);
    view->verticalScrollBar()->setValue(50);
    view->viewport()->render(&window);
    EXPECT_EQ(window.copy(QRect(QPoint(0, 0), vp)), whole.copy(QRect(QPoint(100, 50), vp)));

    // Out of the flat mode the image is the area without bars, and the bars go.
    view->m_viewMode = kCrossEyed;
    view->m_scaleIndex = 0;
    view->ResizeOffscreenBitmap();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->m_imageRect.size(), view->viewport()->size());
}

// A map narrower than the window but taller: scrolled down, the side margins still run the
// whole height of the window.
TEST_F(RenderOffscreen, MarginsCoverTheWindowWhileTheOtherAxisScrolls) {
    FlatMap(2, 10, 100.0);
    view->resize(320, 220);
    view->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(view->m_imageRect, QRect(0, 0, 200, 1000));
    const QSize vp = view->viewport()->size();
    ASSERT_GT(vp.width(), 200);
    view->verticalScrollBar()->setValue(300);
    QImage window(vp, QImage::Format_RGB32);
    window.fill(Qt::black);
    view->viewport()->render(&window);
    const int x0 = (vp.width() - 200) / 2;
    for (int y : {0, vp.height() - 1}) {
        EXPECT_EQ(window.pixel(0, y), kGrey) << y;
        EXPECT_EQ(window.pixel(x0 - 1, y), kGrey) << y;
        EXPECT_EQ(window.pixel(x0 + 200, y), kGrey) << y;
        EXPECT_EQ(window.pixel(vp.width() - 1, y), kGrey) << y;
    }
}

TEST_F(RenderOffscreen, FlatScaleBacksOffUntilAnImageCanBeMade) {
    FlatMap(10, 10, 100.0);
    CParallaxisView::s_imageCreationFails = [](int w, int) { return w > 45; };
    view->ResizeOffscreenBitmap();
    std::vector<std::pair<int, int>> expected;
    for (int s : {90, 80, 70, 60, 50, 40, 30, 20, 10, 9, 8, 7, 6, 5, 4}) {
        expected.push_back({IDC_SCALE_SPIN, s});
    }
    EXPECT_EQ(controls.sets, expected);
    EXPECT_DOUBLE_EQ(view->m_scale[1], 4.0);
    EXPECT_EQ(view->m_imageRect, QRect(0, 0, 40, 40));
    EXPECT_EQ(view->m_imageWidth, 40);
    EXPECT_EQ(view->m_pImageBitmap->Size(), QSize(40, 40));
}

TEST_F(RenderOffscreen, OversizedImagesCountAsOnesThatCannotBeMade) {
    struct Case {
        int w, h;
        QSize firstTried;  // the first size that passes the size rules
    };
    // 400 units at 100 ask for 40000 pixels; 300 x 300 at 40 ask for 576 MB.
    for (const Case& c : {Case{400, 1, QSize(32000, 80)}, Case{300, 300, QSize(9000, 9000)}}) {
        FlatMap(c.w, c.h, 100.0);
        std::vector<QSize> tried;
        CParallaxisView::s_imageCreationFails = [&](int w, int h) {
            tried.push_back(QSize(w, h));
            return w > 500;
        };
        view->ResizeOffscreenBitmap();
        ASSERT_FALSE(tried.empty());
        EXPECT_EQ(tried.front(), c.firstTried);
        EXPECT_TRUE(view->m_pImageBitmap);
        EXPECT_EQ(controls.sets.back(), std::make_pair(IDC_SCALE_SPIN, 1)) << c.w;
        controls.sets.clear();
    }
}

// The back-off as the flat mode's rules describe it, walked a step at a time: by 10 above 10,
// then by 1, until the image passes the size rules (32767-pixel sides, 512 MB).
double WalkedFlatScale(QSize extent, double s) {
    const auto fits = [&](double scale) {
        const double w = std::trunc(extent.width() * scale);
        const double h = std::trunc(extent.height() * scale);
        return w <= 32767 && h <= 32767 && w * h * 4 <= 512.0 * 1024 * 1024;
    };
    while (!fits(s) && s >= 1.0) {
        s = s > 10.0 ? s - 10.0 : s - 1.0;
    }
    return s;
}

TEST_F(RenderOffscreen, FlatScaleBackOffEndsWhereTheWalkDoes) {
    struct Case {
        int w, h;
        double scale;
        double walkFrom;  // a start the walk reaches the same end from, in few steps
    };
    // A start far above every scale that fits ends where a start of the same remainder by
    // 10, just above them, does.
    const Case cases[] = {
        {400, 1, 100.0, 100.0},       {300, 300, 100.0, 100.0}, {1000, 1, 123.456, 123.456},
        {5000, 1, 57.0, 57.0},        {4000, 1, 10.0, 10.0},    {2000, 1, 20.0, 20.0},
        {1, 1, 1e6 + 0.5, 1e6 + 0.5}, {29, 1, 1e13, 1e5},       {800, 900, 1e13 + 0.5, 1e5 + 0.5},
        {5000, 1, 1e13 + 7, 1e5 + 7}, {10, 10, 3e17, 1e5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
        SetUp();
        FlatMap(c.w, c.h, c.scale);
        const double expected = WalkedFlatScale(QSize(c.w, c.h), c.walkFrom);
        ASSERT_GE(expected, 1.0);
        view->ResizeOffscreenBitmap();
        EXPECT_EQ(view->m_scale[1], expected);
        EXPECT_EQ(view->m_imageRect.size(),
                  QSize(int(std::trunc(c.w * expected)), int(std::trunc(c.h * expected))));
        // One image tried, and the spin set once, to the whole part of the scale.
        EXPECT_EQ(controls.sets,
                  (std::vector<std::pair<int, int>>{{IDC_SCALE_SPIN, int(expected)}}));
        controls.sets.clear();
    }
}

TEST_F(RenderOffscreen, AMapTooLargeToDrawFlatIsShownInAnaglyph) {
    for (const double far : {1e300, 20000.0}) {
        ReportCapture capture;
        SetUp();
        FlatMap(10, 10, 100.0);
        doc->m_strStarFile = QStringLiteral("/maps/far.str");
        doc->m_planeExtent[0] = QSize(int(std::min(2 * far + 1, 2147483647.0)), 3);
        px::WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("ViewMode"), kFlat);
        view->viewport()->resize(120, 90);
        view->ResizeOffscreenBitmap();
        ASSERT_EQ(capture.messages.size(), 1u) << far;
        EXPECT_EQ(capture.messages[0].text,
                  "The star map of \"" + QDir::toNativeSeparators("/maps/far.str") +
                      "\" is too large to draw flat; showing it in anaglyph mode.");
        EXPECT_EQ(view->m_viewMode, kAnaglyph);
        EXPECT_EQ(view->m_scaleIndex, 0);
        EXPECT_FALSE(view->m_bitmapFailed);
        ASSERT_TRUE(view->m_pImageBitmap);
        EXPECT_EQ(view->m_imageRect.size(), view->maximumViewportSize());
        EXPECT_EQ(view->m_scale[1], 1.0);
        EXPECT_EQ(px::GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ViewMode"), -1),
                  kFlat);
        controls.sets.clear();
    }
}

TEST_F(RenderOffscreen, NoImageAtAllIsReportedAndNothingIsDrawn) {
    CParallaxisView::s_imageCreationFails = [](int, int) { return true; };
    for (short mode : {kFlat, kCrossEyed}) {
        ReportCapture capture;
        SetUp();
        FlatMap(10, 10, 100.0);
        view->m_viewMode = mode;
        view->m_scaleIndex = mode == kFlat ? 1 : 0;
        view->ResizeOffscreenBitmap();
        DropPendingExit();
        // The flat mode lowers its scale, then tries the window-sized anaglyph image.
        const size_t flatMessages = mode == kFlat ? 1 : 0;
        ASSERT_EQ(capture.messages.size(), 1u + flatMessages);
        EXPECT_EQ(capture.messages.back().text, "Not enough memory to create bitmap!");
        EXPECT_EQ(capture.messages.back().icon, px::MessageIcon::Exclamation);
        EXPECT_TRUE(view->m_bitmapFailed);
        EXPECT_FALSE(view->m_pImageBitmap);
        // No further attempt or message follows.
        EXPECT_EQ(controls.sets.size(), mode == kFlat ? 19u : 0u);
        view->ResizeOffscreenBitmap();
        view->RenderImage();
        EXPECT_EQ(capture.messages.size(), 1u + flatMessages);
        EXPECT_EQ(Paint(50, 50).pixel(25, 25), kGrey);
        controls.sets.clear();
    }
}

TEST_F(RenderOffscreen, NoImageEndsTheEventLoopWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReportCapture capture;
            FlatMap(10, 10, 100.0);
            view->m_viewMode = kCrossEyed;  // a window-sized image that cannot be made
            view->m_scaleIndex = 0;
            CParallaxisView::s_imageCreationFails = [](int, int) { return true; };
            view->ResizeOffscreenBitmap();
            std::exit(QCoreApplication::exec() == 1 && capture.messages.size() == 1 ? 1 : 2);
        },
        testing::ExitedWithCode(1), "");
}

// A frame that is also the viewpoint controls, as the main frame is.
class FrameWidget : public QWidget, public FakeControls {};

TEST_F(RenderOffscreen, InitialUpdateFindsTheFrameAndMakesTheImageOnce) {
    FrameWidget frame;
    auto* child = new CParallaxisView(&frame);
    child->SetDocument(doc.get());
    child->m_viewMode = kCrossEyed;
    child->m_scaleIndex = 0;
    frame.resize(420, 330);
    child->resize(400, 300);

    child->OnSize(400, 300);  // before the initial update: layout only
    EXPECT_FALSE(child->m_memDCReady);
    EXPECT_FALSE(child->m_pImageBitmap);

    // The eyes the stars were projected with stay: the picture is the viewpoint's.
    const Vector3 eyes[2] = {child->m_eye[0], child->m_eye[1]};
    child->OnInitialUpdate();
    EXPECT_EQ(child->m_pFrame, static_cast<IViewpointControls*>(&frame));
    EXPECT_EQ(child->m_imageRect.size(), child->maximumViewportSize());
    EXPECT_EQ(child->m_imageWidth, child->maximumViewportSize().width());
    EXPECT_EQ(child->m_eye[0], eyes[0]);
    EXPECT_EQ(child->m_eye[1], eyes[1]);
    EXPECT_EQ(child->m_clientRect, QRect(0, 0, 420, 330));
    EXPECT_TRUE(child->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));

    const CDrawingSurface* context = child->m_memDC.get();
    child->OnInitialUpdate();
    EXPECT_EQ(child->m_memDC.get(), context);
    EXPECT_EQ(child->m_pImageBitmap->Size(), child->m_imageRect.size());
}

TEST_F(RenderOffscreen, LargeFlatMapOpensOnItsMiddleUntilFirstPainted) {
    FlatMap(10, 8, 100.0);
    view->resize(120, 90);  // a window not yet laid out
    view->OnInitialUpdate();
    view->resize(320, 220);
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum() / 2);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum() / 2);

    // Once painted, the user's scroll position stays through later resizes.
    view->horizontalScrollBar()->setValue(0);
    view->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
}

}  // namespace
