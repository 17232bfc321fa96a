#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <vector>

#include "platform/WinTypes.h"

class CDrawingSurface;

constexpr unsigned ILC_MASK = 0x0001;
constexpr unsigned ILD_NORMAL = 0x0000;
constexpr unsigned ILD_TRANSPARENT = 0x0001;

// A list of pictures of one size, each with its mask: masked pixels are left out when a
// picture is drawn.
class CImageList {
public:
    bool Create(int cx, int cy, unsigned flags, int initial, int grow);
    void DeleteImageList();
    bool IsCreated() const { return m_size.isValid(); }

    // Adds every picture of a strip, left to right; pixels of the mask colour are masked.
    // Returns the index of the first picture added, or -1.
    int Add(const QImage& strip, COLORREF maskColor);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // The size of the pictures; invalid while the list holds none.
    QSize GetImageSize() const;
    // The picture with its masked pixels fully transparent.
    const QImage& GetImage(int index) const { return m_images[index]; }

    // Draws the picture's unmasked pixels at pt.
    bool Draw(CDrawingSurface& dc, int index, QPoint pt, unsigned style) const;

private:
    QSize m_size;
    std::vector<QImage> m_images;
};
