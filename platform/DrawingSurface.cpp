#include "platform/DrawingSurface.h"

#include <QPainter>
#include <utility>

// First cut: state is kept; drawing arrives in the next commit.

CDrawingSurface::CDrawingSurface() = default;
CDrawingSurface::CDrawingSurface(QImage* image) {
    SelectBitmap(image);
}
CDrawingSurface::~CDrawingSurface() {
    EndPainter();
}

QImage* CDrawingSurface::SelectBitmap(QImage* image) {
    EndPainter();
    QImage* previous = m_image;
    m_image = image;
    m_mono = image && IsMonochromeImage(*image);
    m_bits = nullptr;
    m_stride = image ? image->bytesPerLine() : 0;
    return previous;
}
int CDrawingSurface::Width() const {
    return m_image ? m_image->width() : 0;
}
int CDrawingSurface::Height() const {
    return m_image ? m_image->height() : 0;
}
QImage CDrawingSurface::CreateCompatibleBitmap(int width, int height) const {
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
bool CDrawingSurface::IsMonochromeImage(const QImage& image) {
    return image.format() == QImage::Format_Grayscale8;
}
QFont CDrawingSurface::SelectFont(const QFont& font) {
    QFont previous = m_state.font;
    m_state.font = font;
    m_metrics.reset();
    m_painterFontDirty = true;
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
    m_state.clip = rect;
    m_painterClipDirty = true;
}
void CDrawingSurface::SelectClipRect(int left, int top, int right, int bottom) {
    SelectClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}
void CDrawingSurface::SelectNoClip() {
    m_state.clip.reset();
    m_painterClipDirty = true;
}
QPoint CDrawingSurface::SetViewportOrg(int x, int y) {
    return std::exchange(m_state.viewportOrg, QPoint(x, y));
}
int CDrawingSurface::SaveDC() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}
bool CDrawingSurface::RestoreDC(int savedDC) {
    const int level = savedDC < 0 ? static_cast<int>(m_saved.size()) + 1 + savedDC : savedDC;
    if (level < 1 || level > static_cast<int>(m_saved.size())) {
        return false;
    }
    State state = m_saved[level - 1];
    m_saved.resize(level - 1);
    SelectFont(state.font);
    m_state = state;
    m_painterClipDirty = true;
    return true;
}
QPoint CDrawingSurface::MoveTo(int x, int y) {
    QPoint previous = GetCurrentPosition();
    m_state.curX = x;
    m_state.curY = y;
    return previous;
}
void CDrawingSurface::LineTo(int x, int y) {
    MoveTo(x, y);
}
QPoint CDrawingSurface::GetCurrentPosition() const {
    return QPoint(static_cast<int>(m_state.curX), static_cast<int>(m_state.curY));
}
void CDrawingSurface::DrawLineD(double, double, double, double) {}
void CDrawingSurface::DrawLineD(double, double, double, double, COLORREF) {}
void CDrawingSurface::Arc(int, int, int, int, int, int, int, int) {}
void CDrawingSurface::Ellipse(int, int, int, int) {}
void CDrawingSurface::FillSolidRect(int, int, int, int, COLORREF color) {
    SetBkColor(color);
}
void CDrawingSurface::FillSolidRect(const QRect& rect, COLORREF color) {
    FillSolidRect(rect.x(), rect.y(), rect.width(), rect.height(), color);
}
COLORREF CDrawingSurface::GetPixel(int, int) const {
    return CLR_INVALID;
}
void CDrawingSurface::SetPixel(int, int, COLORREF) {}
void CDrawingSurface::TextOut(int, int, const QString&) {}
QSize CDrawingSurface::GetTextExtent(const QString& text) const {
    return QSize(Metrics().horizontalAdvance(text), Metrics().ascent() + Metrics().descent());
}
int CDrawingSurface::GetTextAscent() const {
    return Metrics().ascent();
}
int CDrawingSurface::GetTextDescent() const {
    return Metrics().descent();
}
bool CDrawingSurface::BitBlt(int, int, int, int, const CDrawingSurface&, int, int, std::uint32_t) {
    return false;
}
CDrawingSurface::DeviceRect CDrawingSurface::DrawableRect() const {
    return {0, 0, 0, 0};
}
std::uint8_t* CDrawingSurface::Bits() {
    return m_bits;
}
void CDrawingSurface::DrawLine64(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {}
void CDrawingSurface::DrawLineClippedD(double, double, double, double) {}
void CDrawingSurface::PlotEllipse(int, int, int, int, bool, double, double) {}
QPainter* CDrawingSurface::Painter() {
    return nullptr;
}
void CDrawingSurface::EndPainter() {
    m_painter.reset();
}
const QFontMetrics& CDrawingSurface::Metrics() const {
    if (!m_metrics) {
        m_metrics.emplace(m_state.font);
    }
    return *m_metrics;
}
