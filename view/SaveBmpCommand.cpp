#include <QGuiApplication>
#include <QScreen>

#include "platform/CommonDialogs.h"
#include "view/BmpExport.h"
#include "view/ParallaxisView.h"

namespace {

// The display's colour depth, as the copy of the image compatible with it has.
int ScreenBitsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() > 0 ? screen->depth() : 32;
}

}  // namespace

void CParallaxisView::OnSaveScreenAsBmpFile() {
    const std::optional<QString> path =
        px::PromptSaveFile(QStringLiteral("Save As"), QStringLiteral("Bmp Files|*.bmp||"),
                           QStringLiteral("BMP"), QString(), this);
    if (!path) {
        return;
    }
    const BITMAP description{m_imageRect.width(), m_imageRect.height(), 1, ScreenBitsPerPixel()};
    const std::unique_ptr<BITMAPINFO> info = MakeBitmapInfo(description);
    // The whole picture is rendered band by band as it is written, never held whole.
    const int width = m_imageRect.width();
    WriteBmpFile(*path, *info, [this, width](int top, QImage& band) {
        return RenderImagePart(QRect(0, top, width, band.height()), band);
    });
}
