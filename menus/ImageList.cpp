/*
 * Holds pictures of one size cut from strips and paints them pixel by pixel. Create fixes the cell
 * size, and Add then slices each strip left to right. Add turns mask-colour and already
 * transparent pixels fully transparent and forces every other pixel opaque. Draw copies only the
 * non-transparent pixels to the surface. Add does nothing until Create has succeeded, and
 * DeleteImageList returns the list to that uncreated state.
 */
#include "menus/ImageList.h"

#include "platform/DrawingSurface.h"

bool CImageList::Create(int cx, int cy, unsigned flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0) {
        return false;
    }
    m_size = QSize(cx, cy);
    m_images.clear();
    // Only room is reserved; the list starts empty whatever initial is.
    m_images.reserve(static_cast<std::size_t>(std::max(initial, grow)));
    return true;
}

void CImageList::DeleteImageList() {
    m_size = QSize();
    m_images.clear();
}

int CImageList::Add(const QImage& strip, COLORREF maskColor) {
    if (!IsCreated() || strip.isNull()) {
        return -1;
    }
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = qRgb(GetRValue(maskColor), GetGValue(maskColor), GetBValue(maskColor));
    const int first = GetImageCount();
    // A trailing part narrower than one cell is dropped: a 50-pixel strip with 16-pixel cells
    // gives three pictures, at left 0, 16 and 32, and ignores the last 2 columns.
    for (int left = 0; left + m_size.width() <= source.width(); left += m_size.width()) {
        QImage picture(m_size, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // Rows past the strip's height stay transparent, so a strip shorter than the cell yields
        // pictures with an empty bottom.
        for (int y = 0; y < m_size.height() && y < source.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + left;
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < m_size.width(); ++x) {
                // The comparison ignores alpha: only the red, green and blue bytes must equal the
                // mask colour.
                const bool masked =
                    qAlpha(in[x]) == 0 || (in[x] & 0x00FFFFFFu) == (mask & 0x00FFFFFFu);
                out[x] = masked ? 0u : (in[x] | 0xFF000000u);
            }
        }
        m_images.push_back(std::move(picture));
    }
    // -1 when the strip is narrower than one cell and so added nothing.
    return GetImageCount() > first ? first : -1;
}

QSize CImageList::GetImageSize() const {
    // The size comes from the first picture, not from m_size, so a created but empty list reports
    // an invalid size.
    return m_images.empty() ? QSize() : m_images.front().size();
}

bool CImageList::Draw(CDrawingSurface& dc, int index, QPoint pt, unsigned style) const {
    if (index < 0 || index >= GetImageCount()) {
        return false;
    }
    const QImage& picture = m_images[static_cast<std::size_t>(index)];
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Add left each pixel either fully transparent or fully opaque, so this test skips
            // exactly the masked pixels.
            if (qAlpha(line[x]) == 0) {
                continue;
            }
            dc.SetPixel(pt.x() + x, pt.y() + y,
                        RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
        }
    }
    return true;
}
