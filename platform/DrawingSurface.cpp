/*
 * Draws into a selected QImage in device-context style. A monochrome image is kept as 8-bit
 * grayscale holding 0 or 255, and any other image as 32-bit RGB. The drawing state (pen, colours,
 * modes, text alignment, clip, viewport origin, current position and font) lives in m_state, and
 * SaveDC and RestoreDC push and pop it. An image may be one part of a larger picture placed at
 * m_partOrigin; the clip is decided in picture coordinates, and DrawableRect turns it into image
 * pixels. Every drawing call adds OrgX and OrgY to its coordinates, limits itself to DrawableRect
 * and writes through the pointer Bits() refreshes. Lines use an exact integer stepper whose clip
 * is solved for the pixel index, and ellipses use a cached outline. Text uses one-bit masks per
 * font, kept in caches that share one global byte bound, and blits support three raster
 * operations.
 */
#include "platform/DrawingSurface.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Coordinates up to this magnitude go through the exact integer rasteriser; beyond it a line is
// first clipped in floating point (doubles have no fraction there anyway).
constexpr double kExactLimit = 4503599627370496.0;  // 2^52

// The dotted cosmetic pen: 3 pixels on, 3 off, counted from the start of each line.
constexpr int kDotOn = 3;
constexpr int kDotPeriod = 6;

// Packs a COLORREF into an opaque 32-bit pixel with red in bits 16-23, green in 8-15 and blue in
// 0-7: RGB(1, 2, 3) becomes 0xff010203.
constexpr std::uint32_t ToRgb32(COLORREF c) {
    return 0xff000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           static_cast<std::uint32_t>(GetBValue(c));
}

constexpr COLORREF FromRgb32(std::uint32_t p) {
    return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

// Pens and fills on a monochrome bitmap take the nearer of black and white.
constexpr std::uint8_t ToMono(COLORREF c) {
    // RGB(128, 128, 128) sums to 384 and turns white, while RGB(127, 128, 128) sums to 383 and
    // turns black.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) >= 384 ? 255 : 0;
}

// Rounds toward minus infinity, where C++ division rounds toward zero: FloorDiv(-7, 2) is -4, not
// -3.
template <typename W>
W FloorDiv(W a, W b) {  // b > 0
    W q = a / b;
    if (a % b != 0 && a < 0) {
        --q;
    }
    return q;
}

template <typename W>
W CeilDiv(W a, W b) {  // b > 0
    // CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4, and CeilDiv(-7, 2) = -3.
    return -FloorDiv<W>(-a, b);
}

// The pixels kLo .. kHi of a line whose minor offset stays in offLo .. offHi, and the minor
// offset and error term of pixel kLo.
struct LineSpan {
    i64 kLo = 0;
    i64 kHi = 0;
    i64 off = 0;
    i64 rem = 0;
};

// Narrows span.kLo .. span.kHi, already set from the major axis, to the k whose minor offset lies
// in offLo .. offHi, computing in W so the products do not overflow. For a = 1 and b = 4, the
// offsets of k = 0..3 are 0, 0, 0 and 1. With offLo = offHi = 1, the bounds are CeilDiv(5, 2) = 3
// and CeilDiv(13, 2) - 1 = 6, so k = 3 with off 1 and rem 9 - 8 = 1.
template <typename W>
bool SolveLineSpan(i64 a, i64 b, i64 offLo, i64 offHi, LineSpan& span) {
    const W A = a, B = b;
    if (a == 0) {
        // A line with no minor extent has offset 0 at every k, so it lies either wholly inside the
        // minor range or wholly outside it.
        if (offLo > 0 || offHi < 0) {
            return false;
        }
    } else {
        // off(k) >= offLo  <=>  2ak + b - 1 >= 2b offLo
        // off(k) <= offHi  <=>  2ak < 2b offHi + b + 1
        const W lo = std::max<W>(span.kLo, CeilDiv<W>(2 * B * offLo - B + 1, 2 * A));
        const W hi = std::min<W>(span.kHi, CeilDiv<W>(2 * B * offHi + B + 1, 2 * A) - 1);
        if (lo > hi) {
            return false;
        }
        span.kLo = static_cast<i64>(lo);
        span.kHi = static_cast<i64>(hi);
    }
    if (span.kLo > span.kHi) {
        return false;
    }
    // Computes the first pixel's offset and error term so the run can step from there without
    // dividing again; rem lies in 0 .. 2b - 1.
    const W num = 2 * A * span.kLo + B - 1;
    const W off = FloorDiv<W>(num, 2 * B);
    span.off = static_cast<i64>(off);
    span.rem = static_cast<i64>(num - off * 2 * B);
    return true;
}

// These are the formats whose pixels are read and written here as whole uint32 values.
bool Is32Bit(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// Pixel value in the selected image's own representation.
struct PixelValue {
    std::uint32_t rgb32;
    std::uint8_t mono;
};

// Both representations are computed so that callers can pick one by m_mono.
PixelValue ValueOf(COLORREF c) {
    return {ToRgb32(c), ToMono(c)};
}

// One run of a line: count pixels starting at byte offset `offset`, stepping `majorStep` bytes
// per pixel and `minorStep` more whenever the error term overflows.
struct LineRun {
    qsizetype offset;
    qsizetype majorStep;
    qsizetype minorStep;
    i64 count;
    i64 rem;    // error term, 0 <= rem < twoB
    i64 twoA;   // 2 x minor extent
    i64 twoB;   // 2 x major extent
    i64 phase;  // index of the first pixel along the line, for the pen style
};

// Draws run.count pixels of a solid line. With Mask, the pen value is ANDed into each pixel;
// otherwise it replaces the pixel. The error term grows by twoA per pixel and makes one minor step
// each time it reaches twoB.
template <typename T, bool Mask>
void RunSolid(std::uint8_t* bits, const LineRun& run, T value) {
    qsizetype offset = run.offset;
    i64 rem = run.rem;
    for (i64 i = 0; i < run.count; ++i) {
        T* p = reinterpret_cast<T*>(bits + offset);
        if constexpr (Mask) {
            *p &= value;
        } else {
            *p = value;
        }
        offset += run.majorStep;
        rem += run.twoA;
        if (rem >= run.twoB) {
            rem -= run.twoB;
            offset += run.minorStep;
        }
    }
}

template <typename T>
void RunStyled(std::uint8_t* bits, const LineRun& run, T on, T gap, bool drawGap, bool mask) {
    qsizetype offset = run.offset;
    i64 rem = run.rem;
    // The phase starts from the pixel's index along the whole line, so a clipped line shows the
    // same dots as an unclipped one.
    int phase = static_cast<int>(run.phase % kDotPeriod);
    for (i64 i = 0; i < run.count; ++i) {
        const bool isOn = phase < kDotOn;
        // Gap pixels are painted only in opaque background mode, and in the background colour.
        if (isOn || drawGap) {
            T* p = reinterpret_cast<T*>(bits + offset);
            const T v = isOn ? on : gap;
            *p = mask ? static_cast<T>(*p & v) : v;
        }
        if (++phase == kDotPeriod) {
            phase = 0;
        }
        offset += run.majorStep;
        rem += run.twoA;
        if (rem >= run.twoB) {
            rem -= run.twoB;
            offset += run.minorStep;
        }
    }
}

// Moves (x, y) along the segment onto the boundary it violates, computing from whichever end
// lies nearer to that boundary so that one far end does not swamp the result.
bool ClipEnd(double& x, double& y, double ox, double oy, double left, double top, double right,
             double bottom) {
    // Each pass moves the end onto one boundary it lies beyond. A corner outside two boundaries
    // takes a second pass, and four passes cover any case. Both ends beyond the same boundary
    // means the segment misses the box.
    for (int guard = 0; guard < 4; ++guard) {
        auto across = [&](double bound, bool vertical) {
            const double a = vertical ? x : y;
            const double oa = vertical ? ox : oy;
            const double b = vertical ? y : x;
            const double ob = vertical ? oy : ox;
            const bool fromOther = std::fabs(oa - bound) < std::fabs(a - bound);
            const double baseA = fromOther ? oa : a;
            const double baseB = fromOther ? ob : b;
            const double farA = fromOther ? a : oa;
            const double farB = fromOther ? b : ob;
            const double nb = baseB + (farB - baseB) * ((bound - baseA) / (farA - baseA));
            (vertical ? x : y) = bound;
            (vertical ? y : x) = nb;
        };
        if (x < left) {
            if (ox < left) {
                return false;
            }
            across(left, true);
        } else if (x > right) {
            if (ox > right) {
                return false;
            }
            across(right, true);
        } else if (y < top) {
            if (oy < top) {
                return false;
            }
            across(top, false);
        } else if (y > bottom) {
            if (oy > bottom) {
                return false;
            }
            across(bottom, false);
        } else {
            return std::isfinite(x) && std::isfinite(y);
        }
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
    }
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

// --- Images -------------------------------------------------------------------------------

QImage* CDrawingSurface::SelectBitmap(QImage* image) {
    // A null image selects nothing and gets an empty picture size.
    const QSize size = image ? image->size() : QSize();
    return SelectPart(image, QPoint(0, 0), size);
}

QImage* CDrawingSurface::SelectPart(QImage* image, const QPoint& partOrigin,
                                    const QSize& pictureSize) {
    QImage* previous = m_image;
    m_partOrigin = partOrigin;
    m_pictureSize = pictureSize;
    m_image = image;
    // The per-image caches are dropped: metrics depend on the image's resolution, the font facts
    // are looked up again, and Bits() must fetch the pointer anew.
    m_metrics.clear();
    m_font = {};
    m_bits = nullptr;
    m_stride = 0;
    m_mono = false;
    if (image && !image->isNull()) {
        const QImage::Format f = image->format();
        // The selected image is converted in place, so the caller's QImage changes format. One-bit
        // images become 8-bit grayscale, the form treated as monochrome; formats that are neither
        // grayscale nor 32-bit become RGB32.
        if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
            *image = image->convertToFormat(QImage::Format_Grayscale8);
        } else if (f != QImage::Format_Grayscale8 && !Is32Bit(f)) {
            *image = image->convertToFormat(QImage::Format_RGB32);
        }
        m_mono = IsMonochromeImage(*image);
    }
    return previous;
}

int CDrawingSurface::Width() const {
    return m_image ? m_image->width() : 0;
}

int CDrawingSurface::Height() const {
    return m_image ? m_image->height() : 0;
}

QImage CDrawingSurface::CreateCompatibleBitmap(int width, int height) const {
    // Matches the selected image's representation: grayscale for a monochrome surface, and RGB32
    // otherwise, including when nothing is selected.
    return m_mono ? CreateMonochromeBitmap(width, height) : CreateColorBitmap(width, height);
}

QImage CDrawingSurface::CreateColorBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xff000000u);
    return image;
}

QImage CDrawingSurface::CreateMonochromeBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    return image;
}

// Grayscale8 is the only form treated as monochrome; SelectPart converts both one-bit formats to
// it.
bool CDrawingSurface::IsMonochromeImage(const QImage& image) {
    return image.format() == QImage::Format_Grayscale8;
}

std::uint8_t* CDrawingSurface::Bits() {
    if (!m_image || m_image->isNull()) {
        return nullptr;
    }
    // bits() detaches an image shared with a copy, so the copy keeps its pixels.
    m_bits = m_image->bits();
    // Every drawing call fetches the pointer again before writing, which keeps m_bits and m_stride
    // valid after the image was copied or reselected.
    m_stride = m_image->bytesPerLine();
    return m_bits;
}

// Gives picture coordinates with right and bottom exclusive: the picture's full size, narrowed by
// the clip rectangle when one is selected.
CDrawingSurface::DeviceRect CDrawingSurface::PictureDrawableRect() const {
    DeviceRect r{0, 0, m_pictureSize.width(), m_pictureSize.height()};
    if (m_state.clip) {
        const QRect& c = *m_state.clip;
        r.left = std::max(r.left, c.left());
        r.top = std::max(r.top, c.top());
        r.right = std::min(r.right, c.left() + c.width());
        r.bottom = std::min(r.bottom, c.top() + c.height());
    }
    return r;
}

// Gives the same area in the selected image's own pixels, with the part's origin taken off and the
// result bounded by the image. A 100 x 100 picture drawn as a 100 x 50 part at (0, 50) gives top 0
// and bottom 50.
CDrawingSurface::DeviceRect CDrawingSurface::DrawableRect() const {
    const DeviceRect p = PictureDrawableRect();
    const int x = m_partOrigin.x();
    const int y = m_partOrigin.y();
    return {std::max(0, p.left - x), std::max(0, p.top - y), std::min(Width(), p.right - x),
            std::min(Height(), p.bottom - y)};
}

// --- State --------------------------------------------------------------------------------

QFont CDrawingSurface::SelectFont(const QFont& font) {
    QFont previous = m_state.font;
    m_state.font = font;
    // Clearing the font facts makes CurrentFont look the new font up on its next use.
    m_font = {};
    return previous;
}

unsigned CDrawingSurface::SetTextAlign(unsigned align) {
    return std::exchange(m_state.textAlign, align);
}

int CDrawingSurface::SetBkMode(int mode) {
    return std::exchange(m_state.bkMode, mode);
}

COLORREF CDrawingSurface::SetBkColor(COLORREF color) {
    return std::exchange(m_state.bkColor, color);
}

COLORREF CDrawingSurface::SetTextColor(COLORREF color) {
    return std::exchange(m_state.textColor, color);
}

int CDrawingSurface::SetROP2(int rop) {
    return std::exchange(m_state.rop2, rop);
}

CPen CDrawingSurface::SelectPen(const CPen& pen) {
    return std::exchange(m_state.pen, pen);
}

void CDrawingSurface::SelectClipRect(const QRect& rect) {
    // The rectangle is stored normalised, so one given with a negative width or height still
    // clips.
    m_state.clip = rect.normalized();
}

void CDrawingSurface::SelectClipRect(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive edges: (0, 0, 10, 5) clips to a 10 x 5 area.
    SelectClipRect(QRect(left, top, right - left, bottom - top));
}

void CDrawingSurface::SelectNoClip() {
    m_state.clip.reset();
}

QPoint CDrawingSurface::SetViewportOrg(int x, int y) {
    return std::exchange(m_state.viewportOrg, QPoint(x, y));
}

// Gives the drawable area in logical coordinates, or a null rectangle when nothing can be drawn.
QRect CDrawingSurface::GetDrawableArea() const {
    const DeviceRect r = DrawableRect();
    if (r.left >= r.right || r.top >= r.bottom) {
        return {};
    }
    const i64 x = OrgX();
    const i64 y = OrgY();
    return QRect(static_cast<int>(r.left - x), static_cast<int>(r.top - y), r.right - r.left,
                 r.bottom - r.top);
}

void CDrawingSurface::ResetState() {
    // SelectFont clears the cached font facts before the state is replaced.
    SelectFont(QFont());
    m_state = State{};
}

int CDrawingSurface::SaveDC() {
    // Returns the new depth, which RestoreDC accepts back as a level.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CDrawingSurface::RestoreDC(int savedDC) {
    const int count = static_cast<int>(m_saved.size());
    // A negative argument counts back from the top: with three saved states, -1 restores level 3
    // and 2 restores level 2, and the chosen state and all above it are dropped. Zero, or a level
    // out of range, fails and changes nothing.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (savedDC == 0 || level < 1 || level > count) {
        return false;
    }
    State state = std::move(m_saved[level - 1]);
    m_saved.resize(level - 1);
    // Goes through SelectFont so that the cached font facts are dropped before the saved state
    // takes over.
    SelectFont(state.font);
    m_state = std::move(state);
    return true;
}

// --- Lines --------------------------------------------------------------------------------

QPoint CDrawingSurface::MoveTo(int x, int y) {
    const QPoint previous = GetCurrentPosition();
    m_state.curX = x;
    m_state.curY = y;
    return previous;
}

void CDrawingSurface::LineTo(int x, int y) {
    // Draws from the current position, leaving out the end pixel, with the origin added in 64 bits
    // so that coordinates near the int limits do not overflow.
    const i64 vx = OrgX();
    const i64 vy = OrgY();
    DrawLine64(m_state.curX + vx, m_state.curY + vy, x + vx, y + vy);
    m_state.curX = x;
    m_state.curY = y;
}

QPoint CDrawingSurface::GetCurrentPosition() const {
    // The position is kept in 64 bits, reaching as far as ±2^52 after a DrawLineD, and is clamped
    // to int only when read.
    auto clamp = [](i64 v) { return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
    return QPoint(clamp(m_state.curX), clamp(m_state.curY));
}

void CDrawingSurface::DrawLineD(double x0, double y0, double x1, double y1) {
    // Infinite or NaN ends draw nothing and leave the current position unchanged.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return;
    }
    // Ends are truncated toward zero to whole pixels. The viewport origin is added here because
    // DrawLineClippedD takes picture coordinates.
    x0 = std::trunc(x0);
    y0 = std::trunc(y0);
    x1 = std::trunc(x1);
    y1 = std::trunc(y1);
    const double vx = m_state.viewportOrg.x();
    const double vy = m_state.viewportOrg.y();
    DrawLineClippedD(x0 + vx, y0 + vy, x1 + vx, y1 + vy);
    // The new position is clamped to the exact range so that it fits the 64-bit current position.
    auto keep = [](double v) { return static_cast<i64>(std::clamp(v, -kExactLimit, kExactLimit)); };
    m_state.curX = keep(x1);
    m_state.curY = keep(y1);
}

void CDrawingSurface::DrawLineD(double x0, double y0, double x1, double y1, COLORREF color) {
    // The previous pen comes back afterwards, so the colour applies to this line only.
    const CPen previous = SelectPen(CPen(PS_SOLID, 0, color));
    DrawLineD(x0, y0, x1, y1);
    SelectPen(previous);
}

// Takes picture coordinates, so that a part of the picture decides and rounds exactly as the
// whole picture does; the part's origin is taken off in integers.
void CDrawingSurface::DrawLineClippedD(double x0, double y0, double x1, double y1) {
    const double limit = kExactLimit;
    const i64 px = m_partOrigin.x();
    const i64 py = m_partOrigin.y();
    // Within the exact range every coordinate is a whole double and converts without loss.
    if (std::fabs(x0) <= limit && std::fabs(y0) <= limit && std::fabs(x1) <= limit &&
        std::fabs(y1) <= limit) {
        DrawLine64(static_cast<i64>(x0) - px, static_cast<i64>(y0) - py, static_cast<i64>(x1) - px,
                   static_cast<i64>(y1) - py);
        return;
    }
    // Far ends: clip in floating point to a box just outside the picture's drawable area, then
    // rasterise the rest exactly. The end pixel then lies outside the box, so leaving it out is
    // harmless.
    const DeviceRect r = PictureDrawableRect();
    if (r.left >= r.right || r.top >= r.bottom) {
        return;
    }
    // The box has two pixels of margin on the left and top and one on the right and bottom,
    // measured from the exclusive edges of the drawable area.
    const double left = r.left - 2.0;
    const double top = r.top - 2.0;
    const double right = r.right + 1.0;
    const double bottom = r.bottom + 1.0;
    const double ox0 = x0, oy0 = y0;
    // The second end clips against the first end's original position, not its clipped one, so both
    // ends are computed from the same segment.
    if (!ClipEnd(x0, y0, x1, y1, left, top, right, bottom) ||
        !ClipEnd(x1, y1, ox0, oy0, left, top, right, bottom)) {
        return;
    }
    DrawLine64(std::llround(x0) - px, std::llround(y0) - py, std::llround(x1) - px,
               std::llround(y1) - py);
}

// Pixel k of a line with major extent b and minor extent a (0 <= a <= b, b > 0) lies at major
// offset k and minor offset floor((2ak + b - 1) / 2b): the nearest pixel, ties toward the start.
// Pixels 0 .. b - 1 are drawn; the end pixel is not. The clip is solved for k directly, so a
// line of any length costs only its visible pixels.
void CDrawingSurface::DrawLine64(i64 x0, i64 y0, i64 x1, i64 y1) {
    const CPen& pen = m_state.pen;
    // A null pen or a zero-length line draws nothing, and a line of length 1 draws only its start
    // pixel.
    if (pen.style == PS_NULL || (x0 == x1 && y0 == y1)) {
        return;
    }
    std::uint8_t* bits = Bits();
    if (!bits) {
        return;
    }
    const DeviceRect r = DrawableRect();
    if (r.left >= r.right || r.top >= r.bottom) {
        return;
    }
    const i64 dx = x1 - x0;
    const i64 dy = y1 - y0;
    // Diagonals count as x-major. a and b are the minor and major extents, and sM and sm are the
    // step signs; a line with no minor extent gets sm = +1, a minor step it never takes.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const i64 M0 = xMajor ? x0 : y0;
    const i64 m0 = xMajor ? y0 : x0;
    const i64 b = std::abs(xMajor ? dx : dy);
    const i64 a = std::abs(xMajor ? dy : dx);
    const i64 sM = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const i64 sm = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    // These are the inclusive pixel bounds of the drawable area on each axis.
    const i64 majorLo = xMajor ? r.left : r.top;
    const i64 majorHi = (xMajor ? r.right : r.bottom) - 1;
    const i64 minorLo = xMajor ? r.top : r.left;
    const i64 minorHi = (xMajor ? r.bottom : r.right) - 1;

    // k range from the major axis, then from the minor offset range.
    LineSpan span;
    // Keeps the major coordinate M0 + sM k inside, cut to 0 .. b - 1 so that the end pixel is left
    // out. For x0 = -5 going right with left edge 0, kLo is 5.
    span.kLo = std::max<i64>(sM > 0 ? majorLo - M0 : M0 - majorHi, 0);
    span.kHi = std::min<i64>(sM > 0 ? majorHi - M0 : M0 - majorLo, b - 1);
    // The minor range is expressed as offsets from m0 in the step direction, so SolveLineSpan does
    // not depend on the sign.
    const i64 offLo = sm > 0 ? minorLo - m0 : m0 - minorHi;
    const i64 offHi = sm > 0 ? minorHi - m0 : m0 - minorLo;
    // Narrow lines (the usual case) solve in 64 bits; the divisions in 128 bits are slow.
    constexpr i64 kNarrow = i64{1} << 28;
    // With b below 2^28 and both offsets below 2^29, the products in SolveLineSpan stay well
    // within 64 bits.
    const bool narrow =
        b < kNarrow && std::abs(offLo) < 2 * kNarrow && std::abs(offHi) < 2 * kNarrow;
    if (!(narrow ? SolveLineSpan<i64>(a, b, offLo, offHi, span)
                 : SolveLineSpan<i128>(a, b, offLo, offHi, span))) {
        return;
    }
    const i64 off = span.off;
    const i64 k = span.kLo;
    // Image position of the first visible pixel.
    const i64 major = M0 + sM * k;
    const i64 minor = m0 + sm * off;
    const i64 px = xMajor ? major : minor;
    const i64 py = xMajor ? minor : major;

    const qsizetype pixelSize = m_mono ? 1 : 4;
    LineRun run;
    // Gives the byte offset of that pixel. Each step is a whole row or a whole pixel (one byte for
    // grayscale, four otherwise), signed by direction: an x-major line going left and down on a
    // 32-bit image has majorStep -4 and minorStep one stride.
    run.offset = static_cast<qsizetype>(py) * m_stride + static_cast<qsizetype>(px) * pixelSize;
    run.majorStep = xMajor ? sM * pixelSize : sM * m_stride;
    run.minorStep = xMajor ? sm * m_stride : sm * pixelSize;
    run.count = span.kHi - span.kLo + 1;
    run.twoA = 2 * a;
    run.twoB = 2 * b;
    run.rem = span.rem;
    run.phase = k;

    // R2_MASKPEN ANDs the pen into the image; every other ROP2 value draws the pen as it is.
    const bool mask = m_state.rop2 == R2_MASKPEN;
    const PixelValue on = ValueOf(pen.color);
    if (pen.style == PS_DOT) {
        const PixelValue gap = ValueOf(m_state.bkColor);
        const bool drawGap = m_state.bkMode == OPAQUE;
        if (m_mono) {
            RunStyled<std::uint8_t>(bits, run, on.mono, gap.mono, drawGap, mask);
        } else {
            RunStyled<std::uint32_t>(bits, run, on.rgb32, gap.rgb32, drawGap, mask);
        }
    } else if (m_mono) {
        mask ? RunSolid<std::uint8_t, true>(bits, run, on.mono)
             : RunSolid<std::uint8_t, false>(bits, run, on.mono);
    } else {
        mask ? RunSolid<std::uint32_t, true>(bits, run, on.rgb32)
             : RunSolid<std::uint32_t, false>(bits, run, on.rgb32);
    }
}

// --- Arcs ---------------------------------------------------------------------------------

void CDrawingSurface::Arc(int left, int top, int right, int bottom, int xStart, int yStart,
                          int xEnd, int yEnd) {
    if (xStart == xEnd && yStart == yEnd) {
        // Equal start and end points draw the whole ellipse.
        PlotEllipse(left, top, right, bottom, true, 0.0, 0.0);
        return;
    }
    // Takes the centre of the pixels the box covers, right and bottom being exclusive: the box (0,
    // 0, 10, 10) has its centre at (4.5, 4.5).
    const double cx = (static_cast<double>(left) + right - 1) / 2.0;
    const double cy = (static_cast<double>(top) + bottom - 1) / 2.0;
    // Y is negated so that angles run counterclockwise on screen, with 0 pointing right. Two
    // different points on the same ray also give a full ellipse.
    const double start = std::atan2(-(yStart - cy), xStart - cx);
    const double end = std::atan2(-(yEnd - cy), xEnd - cx);
    PlotEllipse(left, top, right, bottom, start == end, start, end);
}

void CDrawingSurface::Ellipse(int left, int top, int right, int bottom) {
    PlotEllipse(left, top, right, bottom, true, 0.0, 0.0);
}

namespace {

// The outline nearest to the ellipse inscribed in a w x h box, relative to its top-left corner:
// columns where the curve is flatter than 45 degrees, rows where it is steeper, each pixel
// mirrored into the four quadrants.
std::vector<QPoint> EllipseOutline(int w, int h) {
    std::vector<QPoint> points;
    auto add4 = [&](int x, int y) {
        for (const QPoint p : {QPoint(x, y), QPoint(w - 1 - x, y), QPoint(x, h - 1 - y),
                               QPoint(w - 1 - x, h - 1 - y)}) {
            points.push_back(p);
        }
    };
    // For boxes at most two pixels wide or high, the top row mirrors onto the bottom row and the
    // left column onto the right, giving the box's border.
    if (w <= 2 || h <= 2) {
        // Too thin for a curve: the box's outline.
        for (int x = 0; x < w; ++x) {
            add4(x, 0);
        }
        for (int y = 0; y < h; ++y) {
            add4(0, y);
        }
    } else {
        // a and b are the semi-axes measured between pixel centres; a 7 x 5 box gives a = 3 and b
        // = 2.
        const double a = (w - 1) / 2.0;
        const double b = (h - 1) / 2.0;
        // Each left-half column gets the row nearest the curve where the curve is at most 45
        // degrees steep, which b²|x - a| <= a² dy tests. The row pass does the same for steeper
        // parts, so the two passes meet without gaps.
        for (int x = 0; x <= (w - 1) / 2; ++x) {
            const double ux = (x - a) / a;
            const double dy = b * std::sqrt(std::max(0.0, 1.0 - ux * ux));
            if (b * b * std::fabs(x - a) <= a * a * dy) {
                add4(x, static_cast<int>(std::floor(b - dy + 0.5)));
            }
        }
        for (int y = 0; y <= (h - 1) / 2; ++y) {
            const double uy = (y - b) / b;
            const double dx = a * std::sqrt(std::max(0.0, 1.0 - uy * uy));
            if (a * a * std::fabs(y - b) <= b * b * dx) {
                add4(static_cast<int>(std::floor(a - dx + 0.5)), y);
            }
        }
    }
    // Sorting row by row lets the plot walk the image in memory order. The mirroring and the two
    // passes produce repeats, which unique removes.
    std::sort(points.begin(), points.end(), [](const QPoint& p, const QPoint& q) {
        return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

}  // namespace

void CDrawingSurface::PlotEllipse(int left, int top, int right, int bottom, bool full,
                                  double startAngle, double endAngle) {
    if (m_state.pen.style == PS_NULL) {
        return;
    }
    std::uint8_t* bits = Bits();
    if (!bits) {
        return;
    }
    // The box may be given in either order.
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    // Gives the box origin in image pixels. Width and height are exclusive extents, so a box whose
    // right equals its left draws nothing.
    const i64 l = left + OrgX();
    const i64 t = top + OrgY();
    const i64 w = static_cast<i64>(right) - left;
    const i64 h = static_cast<i64>(bottom) - top;
    if (w <= 0 || h <= 0) {
        return;
    }
    const DeviceRect r = DrawableRect();
    // A box wholly outside the drawable area draws nothing.
    if (l >= r.right || t >= r.bottom || l + w <= r.left || t + h <= r.top) {
        return;
    }
    // An outline this large cannot cross any image but at its far-apart edges; not drawn.
    if (w > 65536 || h > 65536) {
        return;
    }
    // The outline is cached by size, so ellipses of one size drawn at several places share one
    // computation.
    if (w != m_outlineWidth || h != m_outlineHeight) {
        m_outline = EllipseOutline(static_cast<int>(w), static_cast<int>(h));
        m_outlineWidth = static_cast<int>(w);
        m_outlineHeight = static_cast<int>(h);
    }
    const bool mask = m_state.rop2 == R2_MASKPEN;
    const PixelValue value = ValueOf(m_state.pen.color);
    // Outline points are relative to the box, so the centre is taken relative to the box too.
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    double sweep = 2 * std::numbers::pi;
    if (!full) {
        // std::remainder gives the difference in -π .. π, and a result of zero or less gets a full
        // turn added, so the arc runs counterclockwise from start to end. Start 0 and end -π/2
        // give a sweep of 3π/2.
        const double span = std::remainder(endAngle - startAngle, 2 * std::numbers::pi);
        sweep = span <= 0 ? span + 2 * std::numbers::pi : span;
    }
    for (const QPoint& p : m_outline) {
        const i64 x = l + p.x();
        const i64 y = t + p.y();
        // Each outline pixel is tested against the drawable area on its own.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
            continue;
        }
        if (!full) {
            // Takes each pixel's angle past the start, wrapped to 0 .. 2π; pixels beyond the sweep
            // are skipped.
            double d =
                std::fmod(std::atan2(-(p.y() - cy), p.x() - cx) - startAngle, 2 * std::numbers::pi);
            if (d < 0) {
                d += 2 * std::numbers::pi;
            }
            if (d > sweep) {
                continue;
            }
        }
        std::uint8_t* line = bits + static_cast<qsizetype>(y) * m_stride;
        // Each pixel is written whole, or ANDed under R2_MASKPEN, and at most once, since
        // duplicates were removed.
        if (m_mono) {
            line[x] = mask ? (line[x] & value.mono) : value.mono;
        } else {
            auto* q = reinterpret_cast<std::uint32_t*>(line) + x;
            *q = mask ? (*q & value.rgb32) : value.rgb32;
        }
    }
}

// --- Fills and pixels ---------------------------------------------------------------------

void CDrawingSurface::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // The background colour is set even for an empty size, so later opaque text and dot gaps use
    // this colour.
    SetBkColor(color);
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const i64 left = static_cast<i64>(x) + OrgX();
    const i64 top = static_cast<i64>(y) + OrgY();
    // The edges are computed in 64 bits, so x + cx cannot overflow before clipping.
    FillImageRect(left, top, left + cx, top + cy, color);
}

void CDrawingSurface::FillImageRect(i64 left, i64 top, i64 right, i64 bottom, COLORREF color) {
    std::uint8_t* bits = Bits();
    if (!bits) {
        return;
    }
    const DeviceRect r = DrawableRect();
    left = std::max<i64>(left, r.left);
    top = std::max<i64>(top, r.top);
    right = std::min<i64>(right, r.right);
    bottom = std::min<i64>(bottom, r.bottom);
    if (left >= right || top >= bottom) {
        return;
    }
    const PixelValue value = ValueOf(color);
    for (i64 row = top; row < bottom; ++row) {
        std::uint8_t* line = bits + static_cast<qsizetype>(row) * m_stride;
        if (m_mono) {
            std::fill(line + left, line + right, value.mono);
        } else {
            auto* p = reinterpret_cast<std::uint32_t*>(line);
            std::fill(p + left, p + right, value.rgb32);
        }
    }
}

void CDrawingSurface::FillSolidRect(const QRect& rect, COLORREF color) {
    FillSolidRect(rect.x(), rect.y(), rect.width(), rect.height(), color);
}

COLORREF CDrawingSurface::GetPixel(int x, int y) const {
    // Reads the image directly, bounded by the image but not by the clip. Off the image, or with
    // no image, it gives CLR_INVALID.
    if (!m_image || m_image->isNull()) {
        return CLR_INVALID;
    }
    const i64 dx = static_cast<i64>(x) + OrgX();
    const i64 dy = static_cast<i64>(y) + OrgY();
    if (dx < 0 || dy < 0 || dx >= Width() || dy >= Height()) {
        return CLR_INVALID;
    }
    const std::uint8_t* line = m_image->constScanLine(static_cast<int>(dy));
    if (m_mono) {
        // Any nonzero grey reads as white.
        return line[dx] ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    return FromRgb32(reinterpret_cast<const std::uint32_t*>(line)[dx]);
}

void CDrawingSurface::SetPixel(int x, int y, COLORREF color) {
    std::uint8_t* bits = Bits();
    if (!bits) {
        return;
    }
    const i64 dx = static_cast<i64>(x) + OrgX();
    const i64 dy = static_cast<i64>(y) + OrgY();
    const DeviceRect r = DrawableRect();
    // Unlike GetPixel, a write respects the clip and the part's bounds.
    if (dx < r.left || dy < r.top || dx >= r.right || dy >= r.bottom) {
        return;
    }
    std::uint8_t* line = bits + static_cast<qsizetype>(dy) * m_stride;
    if (m_mono) {
        line[dx] = ToMono(color);
    } else {
        reinterpret_cast<std::uint32_t*>(line)[dx] = ToRgb32(color);
    }
}

// --- Text ---------------------------------------------------------------------------------

// Text is rendered once per font and string into a one-bit ink mask, then stamped in the text
// colour: the labels of a picture repeat from render to render, and shaping them anew each time
// would dominate the render. Where Qt draws a text glyph by glyph, its mask is put together from
// the font's shared glyph inks rather than drawn whole.
struct CDrawingSurface::TextCache {
    using Mask = px::TextInk;
    // A mask is known by its font's serial and the exact text.
    struct Key {
        std::uint64_t font;
        QString text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // The font serial seeds the hash of the text.
        std::size_t operator()(const Key& k) const {
            return qHash(k.text, static_cast<std::size_t>(k.font));
        }
    };
    // A selected font at one image resolution (0 with no image), with the facts looked up for it.
    struct Font {
        QFont font;
        int dpi;
        std::shared_ptr<const px::SharedFontFacts> facts;
    };

    // One bound over the masks of every surface: the bands of one picture share it.
    static constexpr std::size_t kMaxFonts = 16;
    // Sets the bound in bytes over all caches, 64 MiB until SetTextCacheBound changes it;
    // s_allBytes is what all caches hold together.
    static inline std::atomic<std::size_t> s_maxBytes{64u << 20};
    static inline std::atomic<std::size_t> s_allBytes{0};
    // Of those, what surfaces were told to give back and have not yet.
    static inline std::atomic<std::size_t> s_pledged{0};
    // Every cache, so that the one holding the most can be told to give back.
    // Never freed: surfaces may outlive statics.
    static std::mutex& AllMutex() {
        static auto* mutex = new std::mutex;
        return *mutex;
    }
    static std::vector<TextCache*>& All() {
        static auto* all = new std::vector<TextCache*>;
        return *all;
    }

    std::vector<Font> fonts;
    std::unordered_map<Key, Mask, KeyHash> masks;
    std::atomic<std::size_t> bytes{0};  // written on the surface's thread only
    // What another surface past the bound told this one to give back, on its own thread.
    std::atomic<std::size_t> pledged{0};
    px::CInkBlocks blocks;
    QFont drawFont;  // the font last drawn with, without antialiasing
    std::uint64_t drawSerial = 0;

    TextCache() {
        const std::lock_guard lock(AllMutex());
        // Every cache registers itself so that PassedBound can find the largest one.
        All().push_back(this);
    }

    ~TextCache() {
        {
            const std::lock_guard lock(AllMutex());
            // The cache is unregistered under the lock before its masks go, so no other surface
            // can pledge it afterwards.
            std::erase(All(), this);
        }
        ClearMasks();
    }

    void ClearMasks() {
        masks.clear();  // prepared texts keep their own masks
        // Both global counters drop by what this cache held and what it had pledged, keeping the
        // sums equal to the caches' own.
        s_allBytes -= bytes.exchange(0, std::memory_order_relaxed);
        if (pledged.load(std::memory_order_relaxed) != 0) {
            const std::lock_guard lock(AllMutex());
            s_pledged -= pledged.exchange(0, std::memory_order_relaxed);
        }
    }

    void Clear() {
        fonts.clear();
        ClearMasks();
    }

    // On the surface's own thread, before its masks are looked at.
    void GiveBackIfAsked() {
        // A pledge set by another surface is honoured here, on this cache's own thread, since its
        // masks are touched only there.
        if (pledged.load(std::memory_order_relaxed) != 0) {
            ClearMasks();
        }
    }

    // Past the bound the cache holding the most of what is not already to be given back gives
    // it back: at once when that is this one, else at its next text.
    void PassedBound() {
        TextCache* most = this;
        {
            const std::lock_guard lock(AllMutex());
            // Only caches not already pledged compete, and this cache wins ties. The chosen other
            // cache is pledged all it holds, which raises the allowance in Keep until it gives
            // that back.
            for (TextCache* cache : All()) {
                if (cache->pledged.load(std::memory_order_relaxed) == 0 &&
                    cache->bytes.load(std::memory_order_relaxed) >
                        most->bytes.load(std::memory_order_relaxed)) {
                    most = cache;
                }
            }
            if (most != this) {
                const std::size_t held = most->bytes.load(std::memory_order_relaxed);
                most->pledged.store(held, std::memory_order_relaxed);
                s_pledged += held;
            }
        }
        // When this cache holds the most, it gives back at once, before the new mask is counted.
        if (most == this) {
            ClearMasks();
        }
    }

    Font& FontOf(const QFont& font, const QImage* image) {
        // Resolution 0 stands for no image; the same font at another resolution is a separate
        // entry.
        const int dpi = image && !image->isNull() ? image->logicalDpiY() : 0;
        for (Font& f : fonts) {
            if (f.dpi == dpi && f.font == font) {
                return f;
            }
        }
        // A seventeenth font clears all fonts and masks at once rather than evicting one.
        if (fonts.size() >= kMaxFonts) {
            Clear();
        }
        fonts.push_back({font, dpi, px::SharedFontOf(font, image)});
        return fonts.back();
    }

    Mask* Find(std::uint64_t serial, const QString& text) {
        const auto it = masks.find(Key{serial, text});
        return it == masks.end() ? nullptr : &it->second;
    }

    Mask& Keep(std::uint64_t serial, const QString& text, Mask mask) {
        mask.font = serial;
        // Counts the mask's 64-bit words plus 128 bytes for keeping it: a mask 2 words wide and 12
        // rows high counts 2 × 12 × 8 + 128 = 320 bytes.
        const std::size_t size =
            static_cast<std::size_t>(mask.words) * mask.height * sizeof(std::uint64_t) + 128;
        // Pledged bytes are about to be freed, so they are allowed beyond the bound meanwhile.
        if (s_allBytes + size > s_maxBytes.load(std::memory_order_relaxed) + s_pledged) {
            PassedBound();
        }
        bytes.store(bytes.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
        s_allBytes += size;
        return masks.emplace(Key{serial, text}, std::move(mask)).first->second;
    }

    // The text's mask, put together from glyphs or drawn whole.
    Mask Make(const CDrawingSurface& surface, const FontInfo& info, const QString& text) {
        Mask mask;
        // Composing from the font's glyph inks is tried first, and the whole text is drawn only
        // when Compose declines.
        if (info.glyphs && info.glyphs->Compose(text, blocks, mask)) {
            return mask;
        }
        if (drawSerial != info.serial) {
            // Made once per font: a font changed per text would be looked up anew each time.
            drawFont = surface.m_state.font;
            // Without antialiasing each rendered pixel is either ink or not, which a one-bit mask
            // can hold.
            drawFont.setStyleStrategy(QFont::NoAntialias);
            drawSerial = info.serial;
        }
        return px::ThisThreadsInkRenderer().Render(drawFont, info.serial, surface.Metrics(), text,
                                                   blocks);
    }

    Mask& Get(const CDrawingSurface& surface, const FontInfo& info, const QString& text) {
        // A pending give-back is carried out before the lookup, on this thread.
        GiveBackIfAsked();
        if (Mask* kept = Find(info.serial, text)) {
            return *kept;
        }
        // A miss builds the mask and keeps it, which may first make room under the global bound.
        return Keep(info.serial, text, Make(surface, info, text));
    }
};

// Defined here, where the text cache is a complete type.
CDrawingSurface::CDrawingSurface() = default;

CDrawingSurface::CDrawingSurface(QImage* image) {
    SelectBitmap(image);
}

CDrawingSurface::~CDrawingSurface() = default;

// Looked up once per font selection, not once per text.
const CDrawingSurface::FontInfo& CDrawingSurface::CurrentFont() const {
    // A zero serial means the current font has not been looked up since it was selected.
    if (m_font.serial != 0) {
        return m_font;
    }
    if (!m_text) {
        // The text cache is made on first use, so a surface that never draws text holds none.
        m_text = std::make_unique<TextCache>();
    }
    const px::SharedFontFacts& facts = *m_text->FontOf(m_state.font, m_image).facts;
    m_font.serial = facts.serial;
    m_font.ascent = facts.ascent;
    m_font.descent = facts.descent;
    m_font.glyphs = facts.glyphs.get();
    return m_font;
}

const QFontMetrics& CDrawingSurface::Metrics() const {
    // The metrics of up to four fonts are kept, the oldest dropped first; metrics taken on the
    // image use its resolution.
    for (const FontMetricsEntry& entry : m_metrics) {
        if (entry.font == m_state.font) {
            return entry.metrics;
        }
    }
    if (m_metrics.size() >= 4) {
        m_metrics.erase(m_metrics.begin());
    }
    const bool onImage = m_image && !m_image->isNull();
    const QFont own = px::OwnFontCopy(m_state.font);
    m_metrics.push_back({m_state.font, onImage ? QFontMetrics(own, m_image) : QFontMetrics(own)});
    return m_metrics.back().metrics;
}

px::TextInk& CDrawingSurface::MaskOf(const QString& text) const {
    const FontInfo& font = CurrentFont();
    return m_text->Get(*this, font, text);
}

bool CDrawingSurface::NeedsAdvance() const {
    // The width is needed only to align text by its right or centre, or to paint its background
    // cell; left-aligned transparent text skips measuring.
    return (m_state.textAlign & TA_CENTER) != 0 || m_state.bkMode == OPAQUE;
}

int CDrawingSurface::AdvanceOf(px::TextInk& kept, const QString& text) const {
    // The advance is measured once per mask and stored in it.
    if (kept.advance == px::TextInk::kUnmeasured) {
        kept.advance = Metrics().horizontalAdvance(text);
    }
    return kept.advance;
}

void CDrawingSurface::TextOut(int x, int y, const QString& text) {
    // Bits() also refreshes m_bits and m_stride, which DrawMask writes through.
    if (!Bits() || text.isEmpty()) {
        return;
    }
    px::TextInk& mask = MaskOf(text);
    DrawMask(x, y, mask, CurrentFont(), NeedsAdvance() ? AdvanceOf(mask, text) : 0);
}

CPreparedText CDrawingSurface::PrepareText(const QString& text) const {
    // A prepared text keeps a copy of its mask and font serial, so drawing it later needs no cache
    // lookup while the font stays the same.
    CPreparedText prepared;
    prepared.m_text = text;
    const FontInfo& font = CurrentFont();
    if (text.isEmpty()) {
        // An empty text gets an empty mask tagged with the font, so IsPrepared still matches.
        prepared.m_mask.font = font.serial;
    } else {
        prepared.m_mask = MaskOf(text);
    }
    return prepared;
}

bool CDrawingSurface::IsPrepared(const CPreparedText& text) const {
    // A text counts as prepared for the current font exactly when the serials agree.
    return text.m_mask.font == CurrentFont().serial;
}

void CDrawingSurface::TextOut(int x, int y, const CPreparedText& text) {
    if (!Bits() || text.m_text.isEmpty()) {
        return;
    }
    const FontInfo& font = CurrentFont();
    // A text prepared under another font is masked again for the current one.
    if (text.m_mask.font != font.serial) {
        TextOut(x, y, text.m_text);
        return;
    }
    // A prepared text may be drawn on several threads at once: it is measured in the
    // surface's own cache.
    const int advance = !NeedsAdvance() ? 0
                        : text.m_mask.advance != px::TextInk::kUnmeasured
                            ? text.m_mask.advance
                            : AdvanceOf(MaskOf(text.m_text), text.m_text);
    DrawMask(x, y, text.m_mask, font, advance);
}

namespace {

// Sets the inked pixels of one mask row whose first bit lands on pixel `left` of the line;
// only pixels lo .. hi - 1 are written.
template <typename P>
void StampRow(P* line, const std::uint64_t* words, int count, i64 left, i64 lo, i64 hi, P value) {
    // Finds each set bit with countr_zero and clears it with word & (word - 1); bit i of word w is
    // pixel left + 64w + i. A first word of 0b101 with left 10 sets pixels 10 and 12.
    for (int w = 0; w < count; ++w) {
        std::uint64_t word = words[w];
        while (word) {
            const i64 px = left + 64 * w + std::countr_zero(word);
            word &= word - 1;
            if (px >= lo && px < hi) {
                line[px] = value;
            }
        }
    }
}

template <typename P>
void StampRowUnclipped(P* line, const std::uint64_t* words, int count, P value) {
    for (int w = 0; w < count; ++w) {
        std::uint64_t word = words[w];
        while (word) {
            line[64 * w + std::countr_zero(word)] = value;
            word &= word - 1;
        }
    }
}

}  // namespace

void CDrawingSurface::DrawMask(int x, int y, const px::TextInk& mask, const FontInfo& font,
                               int advance) {
    const int ascent = font.ascent;
    const int descent = font.descent;
    const i64 width = advance;
    i64 left = static_cast<i64>(x) + OrgX();
    i64 base = static_cast<i64>(y) + OrgY();
    // TA_CENTER moves the text left by half its advance and TA_RIGHT by all of it; anything else
    // leaves x as its left edge.
    switch (m_state.textAlign & TA_CENTER) {
        case TA_CENTER:
            left -= width / 2;
            break;
        case TA_RIGHT:
            left -= width;
            break;
        default:
            break;
    }
    // Vertically, y is the baseline with TA_BASELINE, the cell bottom with TA_BOTTOM, and
    // otherwise the cell top. With ascent 10 and descent 3, y = 20 puts the baseline at 20, 17 or
    // 30 respectively.
    switch (m_state.textAlign & TA_BASELINE) {
        case TA_BASELINE:
            break;
        case TA_BOTTOM:
            base -= descent;
            break;
        default:
            base += ascent;
            break;
    }
    const DeviceRect r = DrawableRect();
    // The opaque background covers the advance width from ascent above to descent below the
    // baseline, clipped horizontally here and vertically by FillImageRect.
    if (m_state.bkMode == OPAQUE) {
        const i64 cellLeft = std::max<i64>(left, r.left);
        const i64 cellRight = std::min<i64>(left + width, r.right);
        if (cellLeft < cellRight) {
            const i64 top = base - ascent;
            FillImageRect(cellLeft, top, cellRight, top + ascent + descent, m_state.bkColor);
        }
    }
    const i64 inkLeft = left + mask.left;
    const i64 inkTop = base + mask.top;
    // Only mask rows within the drawable rows are stamped; rows above or below are clamped away.
    const int firstRow = static_cast<int>(std::clamp<i64>(r.top - inkTop, 0, mask.height));
    const int endRow = static_cast<int>(std::clamp<i64>(r.bottom - inkTop, 0, mask.height));
    // Nothing is drawn when no row or no column of the ink falls inside.
    if (firstRow >= endRow || inkLeft >= r.right || inkLeft + mask.width <= r.left) {
        return;
    }
    // When the ink lies wholly within the drawable columns, the per-pixel check is skipped.
    const bool inside = inkLeft >= r.left && inkLeft + mask.width <= r.right;
    const auto stamp = [&](auto value) {
        using P = decltype(value);
        for (int row = firstRow; row < endRow; ++row) {
            auto* line =
                reinterpret_cast<P*>(m_bits + static_cast<qsizetype>(inkTop + row) * m_stride);
            const std::uint64_t* words =
                mask.bits.get() + static_cast<std::size_t>(row) * mask.words;
            if (inside) {
                StampRowUnclipped<P>(line + inkLeft, words, mask.words, value);
            } else {
                StampRow<P>(line, words, mask.words, inkLeft, r.left, r.right, value);
            }
        }
    };
    const PixelValue ink = ValueOf(m_state.textColor);
    if (m_mono) {
        stamp(ink.mono);
    } else {
        stamp(ink.rgb32);
    }
}

QSize CDrawingSurface::GetTextExtent(const QString& text) const {
    const QFontMetrics& fm = Metrics();
    // Measured with Qt's metrics rather than the cached masks, so no text needs to be drawn first.
    return QSize(fm.horizontalAdvance(text), fm.ascent() + fm.descent());
}

int CDrawingSurface::GetTextAscent() const {
    return CurrentFont().ascent;
}

int CDrawingSurface::GetTextDescent() const {
    return CurrentFont().descent;
}

std::size_t CDrawingSurface::SetTextCacheBound(std::size_t bytes) {
    // The bound applies to every surface and takes effect when the next mask is kept; held masks
    // are not released now. Returns the previous bound.
    return TextCache::s_maxBytes.exchange(bytes);
}

std::size_t CDrawingSurface::TextCacheBytes() const {
    if (!m_text) {
        return 0;
    }
    // A cache told to give back does so first, so it reports what it really holds.
    m_text->GiveBackIfAsked();
    return m_text->bytes.load(std::memory_order_relaxed);
}

// --- Block transfers ----------------------------------------------------------------------

namespace {

template <typename D, typename Source>
void BlitRow(D* d, i64 w, std::uint32_t rop, Source source) {
    // SRCCOPY replaces, SRCAND ANDs, and the remaining case, SRCPAINT (the only other one BitBlt
    // lets through), ORs.
    switch (rop) {
        case SRCCOPY:
            for (i64 i = 0; i < w; ++i) {
                d[i] = source(i);
            }
            break;
        case SRCAND:
            for (i64 i = 0; i < w; ++i) {
                d[i] &= source(i);
            }
            break;
        default:
            for (i64 i = 0; i < w; ++i) {
                d[i] |= source(i);
            }
            break;
    }
}

}  // namespace

bool CDrawingSurface::BitBlt(int x, int y, int width, int height, const CDrawingSurface& source,
                             int xSrc, int ySrc, std::uint32_t rop) {
    // Only the three operations BlitRow knows are accepted; others fail without drawing.
    if (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT) {
        return false;
    }
    std::uint8_t* bits = Bits();
    if (!bits || !source.m_image || source.m_image->isNull()) {
        return false;
    }
    // An empty size succeeds without drawing.
    if (width <= 0 || height <= 0) {
        return true;
    }
    // Each surface's own origin applies to its own coordinates.
    i64 dx = static_cast<i64>(x) + OrgX();
    i64 dy = static_cast<i64>(y) + OrgY();
    i64 sx = static_cast<i64>(xSrc) + source.OrgX();
    i64 sy = static_cast<i64>(ySrc) + source.OrgY();
    i64 w = width;
    i64 h = height;
    // Clip against the source image, then the destination's drawable area.
    auto trim = [](i64& lo, i64& other, i64 bound) {
        const i64 cut = lo < bound ? bound - lo : 0;
        lo += cut;
        other += cut;
        return cut;
    };
    w -= trim(sx, dx, 0);
    h -= trim(sy, dy, 0);
    const DeviceRect r = DrawableRect();
    w -= trim(dx, sx, r.left);
    h -= trim(dy, sy, r.top);
    // The width and height are then cut at the source's right and bottom and at the drawable
    // area's.
    w = std::min({w, static_cast<i64>(source.Width()) - sx, static_cast<i64>(r.right) - dx});
    h = std::min({h, static_cast<i64>(source.Height()) - sy, static_cast<i64>(r.bottom) - dy});
    if (w <= 0 || h <= 0) {
        return true;
    }

    // A blit within one image reads from a copy of its source area.
    QImage overlapCopy;
    const QImage* srcImage = source.m_image;
    if (srcImage->constBits() == m_image->constBits()) {
        overlapCopy = srcImage->copy(static_cast<int>(sx), static_cast<int>(sy),
                                     static_cast<int>(w), static_cast<int>(h));
        srcImage = &overlapCopy;
        sx = 0;
        sy = 0;
    }
    // A source in neither grayscale nor a 32-bit format is read through an RGB32 copy.
    const bool srcMono = IsMonochromeImage(*srcImage);
    QImage converted;
    if (!srcMono && !Is32Bit(srcImage->format())) {
        converted = srcImage->convertToFormat(QImage::Format_RGB32);
        srcImage = &converted;
    }
    // A colour source drawn into a monochrome image gives white where a pixel matches the source's
    // background colour and black elsewhere. A monochrome source drawn into colour gives the
    // destination's background colour for white and its text colour for black. Alpha is ignored in
    // the comparison.
    const std::uint32_t srcBk = ToRgb32(source.m_state.bkColor) & 0xffffffu;
    const std::uint32_t oneColor = ToRgb32(m_state.bkColor);
    const std::uint32_t zeroColor = ToRgb32(m_state.textColor);

    for (i64 row = 0; row < h; ++row) {
        const std::uint8_t* sLine =
            srcImage->constScanLine(static_cast<int>(sy + row)) + sx * (srcMono ? 1 : 4);
        std::uint8_t* dLine = bits + static_cast<qsizetype>(dy + row) * m_stride;
        const auto* s32 = reinterpret_cast<const std::uint32_t*>(sLine);
        if (m_mono) {
            std::uint8_t* d = dLine + dx;
            if (srcMono) {
                BlitRow(d, w, rop, [&](i64 i) { return std::uint8_t(sLine[i] ? 255 : 0); });
            } else {
                BlitRow(d, w, rop, [&](i64 i) {
                    return std::uint8_t((s32[i] & 0xffffffu) == srcBk ? 255 : 0);
                });
            }
        } else {
            std::uint32_t* d = reinterpret_cast<std::uint32_t*>(dLine) + dx;
            if (srcMono) {
                BlitRow(d, w, rop, [&](i64 i) { return sLine[i] ? oneColor : zeroColor; });
            } else {
                // Colour to colour copies the RGB and forces the alpha to opaque.
                BlitRow(d, w, rop, [&](i64 i) { return s32[i] | 0xff000000u; });
            }
        }
    }
    return true;
}

bool CDrawingSurface::TransparentBlt(int x, int y, int width, int height, const QImage& picture,
                                     COLORREF transparent) {
    std::uint8_t* bits = Bits();
    if (!bits || picture.isNull()) {
        return false;
    }
    const QImage* src = &picture;
    QImage converted;
    // The picture is converted to RGB32 only when it is not already 32-bit. A monochrome
    // destination takes each kept pixel's nearer of black and white.
    if (!Is32Bit(picture.format())) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        src = &converted;
    }
    const DeviceRect r = DrawableRect();
    const i64 dx = static_cast<i64>(x) + OrgX();
    const i64 dy = static_cast<i64>(y) + OrgY();
    const i64 x0 = std::max<i64>(dx, r.left);
    const i64 y0 = std::max<i64>(dy, r.top);
    // The picture is drawn from its top-left corner and never past its own size, then clipped to
    // the drawable area.
    const i64 x1 = std::min<i64>({dx + std::min(width, src->width()), r.right});
    const i64 y1 = std::min<i64>({dy + std::min(height, src->height()), r.bottom});
    // Only the RGB part of the key and of each pixel is compared; matching pixels are left as they
    // were.
    const std::uint32_t key = ToRgb32(transparent) & 0xffffffu;
    for (i64 row = y0; row < y1; ++row) {
        const auto* s =
            reinterpret_cast<const std::uint32_t*>(src->constScanLine(static_cast<int>(row - dy)));
        std::uint8_t* line = bits + static_cast<qsizetype>(row) * m_stride;
        if (m_mono) {
            for (i64 col = x0; col < x1; ++col) {
                const std::uint32_t p = s[col - dx] & 0xffffffu;
                if (p != key) {
                    line[col] = ToMono(FromRgb32(p));
                }
            }
        } else {
            auto* d = reinterpret_cast<std::uint32_t*>(line);
            for (i64 col = x0; col < x1; ++col) {
                const std::uint32_t p = s[col - dx] & 0xffffffu;
                if (p != key) {
                    d[col] = p | 0xff000000u;
                }
            }
        }
    }
    return true;
}
