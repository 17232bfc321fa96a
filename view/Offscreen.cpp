#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/Report.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/ViewpointControls.h"

namespace {

constexpr int kLargestSide = 32767;
constexpr qint64 kLargestImageBytes = qint64(512) * 1024 * 1024;
constexpr QRgb kMarginGrey = 0xFF808080;

// trunc(extent x scale), kept in range so that an absurd product counts as too large.
int ScaledSize(int extent, double scale) {
    const double size = std::trunc(extent * scale);
    if (!(size < std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return size > 0.0 ? static_cast<int>(size) : 0;
}

// Whether an image of this size passes the size rules: no side too long for the layout's
// 16-bit users, no more than 512 MB of pixels.
bool WithinSizeRules(int width, int height) {
    return width <= kLargestSide && height <= kLargestSide &&
           qint64(width) * height * 4 <= kLargestImageBytes;
}

bool FlatImageWithinSizeRules(const QSize& extent, double s) {
    return WithinSizeRules(ScaledSize(extent.width(), s), ScaledSize(extent.height(), s));
}

// From s on by 1 (s is 10 or less) to the first scale within the size rules, or below 1.
double FirstByOnes(double s, const QSize& extent) {
    while (s >= 1.0 && !FlatImageWithinSizeRules(extent, s)) {
        s -= 1.0;
    }
    return s;
}

// The flat-scale back-off after s, whose image could not be made: s - 10, s - 20, ... while
// above 10, then down by 1, to the first scale whose image passes the size rules (or one below
// 1 when none does). It is worked out, not walked: a scale read from a file can be so large
// that walking down by 10 would never end. Above 10 the scales are b + 10 j down to b, with b
// in (0, 10] (each one exact), and only those below the longest side over the extent can pass.
double NextFlatScale(double s, const QSize& extent) {
    if (!std::isfinite(s)) {
        // No step lowers it: start again from the largest scale that can give an image side.
        return FlatImageWithinSizeRules(extent, kLargestSide) ? double(kLargestSide)
                                                              : NextFlatScale(kLargestSide, extent);
    }
    if (s <= 10.0) {
        return FirstByOnes(s - 1.0, extent);
    }
    double b = std::fmod(s, 10.0);
    if (b == 0.0) {
        b = 10.0;
    }
    const int side = std::max({extent.width(), extent.height(), 1});
    const double top = std::min(s, (kLargestSide + 1.0) / side);
    qint64 last = qint64(std::floor((top - b) / 10.0)) + 1;
    while (last >= 0 && b + 10.0 * double(last) >= s) {
        --last;
    }
    if (last < 0 || !FlatImageWithinSizeRules(extent, b)) {
        return FirstByOnes(b - 1.0, extent);
    }
    // The rules hold for every scale below one they hold for: the highest such j is found by
    // halving [0, last].
    qint64 low = 0;
    qint64 high = last;
    while (low < high) {
        const qint64 mid = low + (high - low + 1) / 2;
        if (FlatImageWithinSizeRules(extent, b + 10.0 * double(mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return b + 10.0 * double(low);
}

// An image of this size, or null when it counts as one that cannot be made: outside the size
// rules, refused by the test seam, or no memory for its tile table. Its pixels are made in
// parts as they are shown, so its size alone costs no memory.
std::unique_ptr<CImageTiles> TryCreateImage(int width, int height) {
    if (!WithinSizeRules(width, height)) {
        return nullptr;
    }
    if (CParallaxisView::s_imageCreationFails &&
        CParallaxisView::s_imageCreationFails(width, height)) {
        return nullptr;
    }
    try {
        return std::make_unique<CImageTiles>(QSize(width, height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void CParallaxisView::CreateOffscreenBitmap(int width, int height) {
    if (m_bitmapFailed) {
        return;
    }
    const CParallaxisDoc* doc = GetDocument();
    const QSize extent = doc ? doc->GetPlaneExtent(m_coordType) : QSize(0, 0);
    if (!m_memDCReady) {
        SetScrollSizes(width, height);
        LayoutImage(width, height);
        return;
    }
    if (m_pImageBitmap) {
        m_pImageBitmap.reset();
        m_imageRect = QRect();
    }

    std::unique_ptr<CImageTiles> image = TryCreateImage(width, height);
    if (m_viewMode == kFlat) {
        while (!image) {
            double& s = m_scale[m_scaleIndex];
            s = NextFlatScale(s, extent);
            if (s < 1.0) {
                break;
            }
            width = ScaledSize(extent.width(), s);
            height = ScaledSize(extent.height(), s);
            SetViewpointControl(IDC_SCALE_SPIN);
            image = TryCreateImage(width, height);
        }
        if (!image) {
            ShowFlatMapInAnaglyph();
            return;
        }
    }
    if (!image) {
        // No picture can be shown at all: say so and leave through the normal shutdown, so
        // that what the program writes on the way out is still written.
        m_bitmapFailed = true;
        SetScrollSizes(0, 0);
        px::ReportMessage(QStringLiteral("Not enough memory to create bitmap!"),
                          px::MessageIcon::Exclamation);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        return;
    }

    m_pImageBitmap = std::move(image);
    m_memDC->SelectNoClip();
    m_imageRect = QRect(0, 0, width, height);
    SetScrollSizes(width, height);
    LayoutImage(width, height);
    RenderImage();
}

// A map too large for any flat image is the file's doing, not a lack of memory: it is shown in
// the anaglyph mode, whose image is the window's size, and the program goes on. The profile
// keeps the user's mode; the flat scale is left at its least, for a later return to flat.
void CParallaxisView::ShowFlatMapInAnaglyph() {
    m_scale[m_scaleIndex] = 1.0;
    const CParallaxisDoc* doc = GetDocument();
    const QString file = doc ? QDir::toNativeSeparators(doc->m_strStarFile) : QString();
    px::ReportMessage(QStringLiteral("The star map of \"%1\" is too large to draw flat; showing it "
                                     "in anaglyph mode.")
                          .arg(file),
                      px::MessageIcon::Exclamation);
    m_viewMode = kAnaglyph;
    m_scaleIndex = 0;
    SetViewpointControl(IDC_SCALE_SPIN);
    FitBitmapToClient();
}

QSize CParallaxisView::FlatImageSize() const {
    const CParallaxisDoc* doc = GetDocument();
    const QSize extent = doc ? doc->GetPlaneExtent(m_coordType) : QSize(0, 0);
    const double s = m_scale[m_scaleIndex];
    return QSize(ScaledSize(extent.width(), s), ScaledSize(extent.height(), s));
}

void CParallaxisView::FitBitmapToMap() {
    const QSize size = FlatImageSize();
    CreateOffscreenBitmap(size.width(), size.height());
}

void CParallaxisView::FitBitmapToClient() {
    const QSize client = maximumViewportSize();
    CreateOffscreenBitmap(client.width(), client.height());
}

void CParallaxisView::ResizeOffscreenBitmap() {
    if (m_viewMode == kFlat) {
        FitBitmapToMap();
    } else {
        FitBitmapToClient();
    }
}

void CParallaxisView::SetScrollSizes(int width, int height) {
    // Bars are needed from the area without bars, whatever is shown now; a bar on one axis
    // takes room from the other.
    const QSize area = maximumViewportSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    bool needH = width > area.width();
    bool needV = height > area.height();
    needV = needV || (needH && height > area.height() - barHeight);
    needH = needH || (needV && width > area.width() - barWidth);
    const int visibleWidth = area.width() - (needV ? barWidth : 0);
    const int visibleHeight = area.height() - (needH ? barHeight : 0);

    // The framework's defaults: a page is a tenth of the size, a line a tenth of a page.
    const auto setUp = [](QScrollBar* bar, int size, int visible) {
        const int page = std::max(1, size / 10);
        bar->setRange(0, std::max(0, size - visible));
        bar->setPageStep(page);
        bar->setSingleStep(std::max(1, page / 10));
    };
    setUp(horizontalScrollBar(), width, visibleWidth);
    setUp(verticalScrollBar(), height, visibleHeight);
    if (m_centreScroll) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() / 2);
        verticalScrollBar()->setValue(verticalScrollBar()->maximum() / 2);
    }
}

namespace {

// The paint covers every pixel, so Qt is told not to erase the viewport first.
void KeepBackground(QWidget* viewport) {
    viewport->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport->setAttribute(Qt::WA_NoSystemBackground);
    viewport->setAutoFillBackground(false);
}

QRect FrameClientRect(QWidget* view) {
    return QRect(QPoint(0, 0), view->window()->size());
}

}  // namespace

void CParallaxisView::OnInitialUpdate() {
    KeepBackground(viewport());
    viewport()->update();
    m_pFrame = dynamic_cast<IViewpointControls*>(window());
    m_pDoc = GetDocument();
    if (!m_memDCReady) {
        m_memDC = std::make_unique<CDrawingSurface>();
        m_memDCReady = 1;
    }
    // A map larger than the window opens on its middle, where the origin is, not on a corner.
    m_centreScroll = true;
    // The axis ends are the ones the loaded stars were projected with; made before the render,
    // the first picture keeps them as every later one does.
    ComputeAxisEnds();
    ResizeOffscreenBitmap();
    m_clientRect = FrameClientRect(this);
}

void CParallaxisView::OnSize(int width, int height) {
    m_sizedClient = QSize(width, height);
    m_pDoc = GetDocument();
    m_clientRect = FrameClientRect(this);
    // A flat map does not follow the window: when its size stays, only the bars do, and the
    // picture already made is kept.
    if (m_viewMode == kFlat && m_pImageBitmap && FlatImageSize() == m_imageRect.size()) {
        SetScrollSizes(m_imageRect.width(), m_imageRect.height());
    } else {
        ResizeOffscreenBitmap();
    }
    RecomputeProjection();
}

void CParallaxisView::OnDraw(QPainter* pDC, const QRect& exposed) {
    const QSize client = viewport()->size();
    const int W = client.width();
    const int H = client.height();
    const int w = m_imageRect.width();
    const int h = m_imageRect.height();
    const int x0 = W > w ? (W - w) / 2 : 0;
    const int y0 = H > h ? (H - h) / 2 : 0;

    // Only the part of the image that falls in the exposed part of the device is copied, and
    // only that much of it is rendered (on a printer, the part that falls on the page).
    const QPaintDevice* device = pDC->device();
    const QRect window = !exposed.isEmpty() ? exposed
                         : device           ? QRect(0, 0, device->width(), device->height())
                                            : QRect(QPoint(0, 0), client);
    const QTransform toImage = pDC->combinedTransform().inverted();
    QRect shown = toImage.mapRect(window).translated(-x0, -y0);
    if (toImage.type() > QTransform::TxTranslate) {
        shown.adjust(-1, -1, 1, 1);  // a scaled mapping rounds its edges
    }
    if (m_pImageBitmap && w > 0 && h > 0) {
        m_pImageBitmap->Show(
            shown, [this](const QRect& area, QImage& into) { RenderImagePart(area, into); },
            [&](const QImage& tile, const QRect& area) {
                pDC->drawImage(area.topLeft() + QPoint(x0, y0), tile);
            });
    }
    // A margin runs along the whole window even while the other axis is scrolled; a page
    // being printed is not scrolled.
    const bool printing = pDC->device() && pDC->device()->devType() == QInternal::Printer;
    const QPoint scroll = printing ? QPoint() : -pDC->transform().map(QPointF(0, 0)).toPoint();
    const QColor grey = QColor::fromRgb(kMarginGrey);
    if (W > w) {
        pDC->fillRect(QRect(0, scroll.y(), x0, H), grey);
        pDC->fillRect(QRect(x0 + w, scroll.y(), W - x0 - w, H), grey);
    }
    if (H > h) {
        pDC->fillRect(QRect(scroll.x(), 0, W, y0), grey);
        pDC->fillRect(QRect(scroll.x(), y0 + h, W, H - y0 - h), grey);
    }
}

void CParallaxisView::paintEvent(QPaintEvent* event) {
    m_centreScroll = false;
    QPainter painter(viewport());
    // Scrolling shifts the copy, as the framework's scroll view shifts the origin.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    try {
        OnDraw(&painter, event->rect());
    } catch (const std::bad_alloc&) {
        // Nothing may leave an event handler: what could not be drawn is grey, and the next
        // paint tries again.
        painter.resetTransform();
        painter.fillRect(event->rect(), QColor::fromRgb(kMarginGrey));
    }
    // The start-up probe (bench/) times the program to its first picture.
    static const bool exitAfterFirstPaint =
        qEnvironmentVariableIsSet("PARALLAXIS_EXIT_AFTER_FIRST_PAINT");
    if (exitAfterFirstPaint && m_pImageBitmap) {
        // Once the whole frame has been flushed and the window system has drawn it; at once,
        // whether or not the main loop runs yet.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QGuiApplication::sync();
                std::_Exit(0);
            },
            Qt::QueuedConnection);
    }
}

// Only the frame can show whether the view has the focus: the picture and the bars inside it
// look the same either way, so they are not painted again when the window is activated.
void CParallaxisView::UpdateFocusFrame() {
    update(QRegion(rect()) - QRegion(contentsRect()));
}

void CParallaxisView::focusInEvent(QFocusEvent*) {
    UpdateFocusFrame();
}

void CParallaxisView::focusOutEvent(QFocusEvent*) {
    UpdateFocusFrame();
}

void CParallaxisView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    KeepBackground(viewport());
    // Scroll bars that come or go leave the client area as it was, and so does the size Qt
    // delivers when the window is first shown, which the frame gave the view before.
    const QSize client = maximumViewportSize();
    if (client == m_sizedClient) {
        return;
    }
    try {
        OnSize(client.width(), client.height());
    } catch (const std::bad_alloc&) {
        // The image or projection that did not fit is made again at the next size or change.
        m_sizedClient = QSize();
    }
}
