#include "menus/Emboss.h"

#include <QAction>
#include <QMenu>

#include "menus/ImageList.h"
#include "menus/MenuItemInfo.h"
#include "menus/SysColors.h"
#include "platform/CmdUI.h"
#include "platform/DrawingSurface.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The picture drawn transparently on white; without colour, reduced to black and white as a
// copy to a monochrome bitmap does it: white stays white, every other colour becomes black.
QImage EmbossSource(const CImageList& images, int index, QSize size, bool inColor) {
    QImage source = CDrawingSurface::CreateColorBitmap(size.width(), size.height());
    CDrawingSurface memory(&source);
    memory.FillSolidRect(0, 0, size.width(), size.height(), kWhite);
    images.Draw(memory, index, QPoint(0, 0), ILD_TRANSPARENT);
    if (!inColor) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (memory.GetPixel(x, y) != kWhite) {
                    memory.SetPixel(x, y, RGB(0, 0, 0));
                }
            }
        }
    }
    return source;
}

// One copy of the source to (x, y) with the emboss raster operation and a brush colour.
// Monochrome pixels enter as the surface's background colour (white) and text colour.
void EmbossBlt(CDrawingSurface& dc, QImage& sourceImage, int x, int y, COLORREF brush,
               bool inColor) {
    CDrawingSurface source(&sourceImage);
    for (int j = 0; j < sourceImage.height(); ++j) {
        for (int i = 0; i < sourceImage.width(); ++i) {
            const COLORREF destination = dc.GetPixel(x + i, y + j);
            if (destination == CLR_INVALID) {
                continue;
            }
            COLORREF s = source.GetPixel(i, j);
            if (!inColor) {
                s = s == kWhite ? dc.GetBkColor() : dc.GetTextColor();
            }
            const COLORREF result = ((s & destination) | (~s & brush)) & 0x00FFFFFFu;
            dc.SetPixel(x + i, y + j, result);
        }
    }
}

}  // namespace

void DrawEmbossedImage(CDrawingSurface& dc, const CImageList& images, int index, int x, int y,
                       bool inColor) {
    const QSize size = images.GetImageSize();
    Q_ASSERT(size.isValid());
    if (!size.isValid()) {
        return;
    }
    QImage source = EmbossSource(images, index, size, inColor);
    const COLORREF oldBk = dc.SetBkColor(kWhite);
    EmbossBlt(dc, source, x + 1, y + 1, GetSysColor(COLOR_BTNHIGHLIGHT), inColor);
    EmbossBlt(dc, source, x, y, GetSysColor(COLOR_BTNSHADOW), inColor);
    dc.SetBkColor(oldBk);
}

QImage* GetRadioDotBitmap() {
    QMenu menu;
    QAction* item = menu.addAction(QString());
    item->setData(0);
    CMenuItemCmdUI state(0, item, &menu);
    state.SetRadio(true);
    MENUITEMINFO info;
    info.fMask = MIIM_CHECKMARKS;
    GetMenuItemInfo(&menu, 0, true, info);
    return info.hbmpChecked;
}

void RepaintRadioDotBitmap() {
    QImage* bitmap = GetRadioDotBitmap();
    if (!bitmap || bitmap->isNull()) {
        return;
    }
    const int w = bitmap->width();
    const int h = bitmap->height();
    const QRect dot = QRect(0, 0, w, h).adjusted(w / 2 - 2, h / 2 - 2, -(w / 2 - 2), -(h / 2 - 2));
    CDrawingSurface memory(bitmap);
    memory.FillSolidRect(0, 0, w, h, kWhite);
    // The ellipse filled by the black brush inside its black outline.
    const double cx = dot.left() + dot.width() / 2.0;
    const double cy = dot.top() + dot.height() / 2.0;
    const double rx = dot.width() / 2.0;
    const double ry = dot.height() / 2.0;
    for (int y = dot.top(); y <= dot.bottom(); ++y) {
        for (int x = dot.left(); x <= dot.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                memory.SetPixel(x, y, RGB(0, 0, 0));
            }
        }
    }
}
