/*
 * Binds the print, direct-print, preview and BMP-export commands to view handlers that report no
 * change, and implements the view's printing hooks. OnBeginPrinting tiles the image, printed at
 * its screen size, over the printer's pages and keeps the page size and pages across in the view.
 * OnPrepareDC rebuilds a layout from those fields for each page, so OnBeginPrinting must have run
 * first. OnPrint then draws the whole picture, which the page's clip and transform cut down to one
 * tile.
 */
#include <QDebug>
#include <QPaintDevice>
#include <QPainter>

#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/PrintCommands.h"
#include "view/Printing.h"

namespace {

// Runs a handler that changes nothing in the view, so no refresh follows.
template <void (CParallaxisView::*Handler)()>
bool RunUnchanging(CParallaxisView& view, int) {
    (view.*Handler)();
    return false;
}

constexpr ViewCommand kPrintAndExportCommands[] = {
    {ID_FILE_PRINT, ID_FILE_PRINT, &RunUnchanging<&CParallaxisView::OnFilePrint>, nullptr,
     kNoEffect},
    {ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_DIRECT,
     [](CParallaxisView& view, int) {
         view.OnFilePrintDirect();
         return false;
     },
     nullptr, kNoEffect},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW,
     &RunUnchanging<&CParallaxisView::OnFilePrintPreview>, nullptr, kNoEffect},
    {ID_FILE_SAVESCREENASBMPFILE, ID_FILE_SAVESCREENASBMPFILE,
     &RunUnchanging<&CParallaxisView::OnSaveScreenAsBmpFile>, nullptr, kNoEffect},
};

// Logical resolution of the printer, the same figure for the page count and the page transform, so
// tiles and scale agree.
QSize DevicePixelsPerInch(const QPaintDevice* device) {
    return QSize(device->logicalDpiX(), device->logicalDpiY());
}

}  // namespace

std::span<const ViewCommand> PrintAndExportCommands() {
    return kPrintAndExportCommands;
}

bool CParallaxisView::OnPreparePrinting(CPrintInfo* pInfo) {
    return px::DoPreparePrinting(pInfo, this);
}

void CParallaxisView::OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) {
    const QPaintDevice* printer = pDC->device();
    // Example: 4800 by 6600 printer pixels at 600 dpi is 8 by 11 inches; a 2000 by 1000 image at
    // 96 dpi is 20 by 10 inches, so 3 pages across, 1 down, last page 3.
    const PrintLayout layout =
        ComputePrintLayout(QSize(printer->width(), printer->height()), DevicePixelsPerInch(printer),
                           m_imageRect.size(), ScreenPixelsPerInch());
    m_pageWidth = layout.pageWidth;
    m_pageHeight = layout.pageHeight;
    m_pagesAcross = layout.pagesAcross;
    pInfo->SetMaxPage(layout.lastPage);
}

void CParallaxisView::OnPrepareDC(QPainter* pDC, CPrintInfo* pInfo) {
    if (!pInfo) {
        return;
    }
    // Only the page size and pages across matter to PageTileFor; pages down and the last page stay
    // at their defaults.
    PrintLayout layout;
    layout.pageWidth = m_pageWidth;
    layout.pageHeight = m_pageHeight;
    layout.pagesAcross = m_pagesAcross;
    const PageTile tile = PageTileFor(pInfo->m_nCurPage, layout);
    // The page shows its own tile only, not the neighbouring tiles in the paper's margins; the
    // clip is in printer pixels, set before the mapping.
    pDC->resetTransform();
    pDC->setClipRect(QRect(0, 0, m_pageWidth, m_pageHeight));
    // A printer or PDF would otherwise get the picture JPEG-compressed.
    pDC->setRenderHint(QPainter::LosslessImageRendering);
    // Page 5 of 3 across is column 1, row 1: at 600 over 96 dpi an image pixel becomes 6.25
    // printer pixels, shifted left by one page width and up by one page height.
    pDC->setTransform(
        PageTransform(tile, DevicePixelsPerInch(pDC->device()), ScreenPixelsPerInch()));
#ifndef NDEBUG
    qDebug().noquote() << QStringLiteral("PAGE #%1: theLeft = %2,  theTop = %3")
                              .arg(pInfo->m_nCurPage)
                              .arg(tile.left)
                              .arg(tile.top);
#endif
}

void CParallaxisView::OnPrint(QPainter* pDC, CPrintInfo*) {
    OnDraw(pDC);
}

void CParallaxisView::OnEndPrinting(QPainter*, CPrintInfo*) {}

void CParallaxisView::OnFilePrint() {
    px::PrintView(*this, false, this);
}

void CParallaxisView::OnFilePrintDirect(const QString& printerName) {
    px::PrintView(*this, true, this, printerName);
}

void CParallaxisView::OnFilePrintPreview() {
    // An absent counter starts the preview at 0 pages; a present one passes its value in and takes
    // back whatever PrintPreview leaves in it.
    int pages = s_pNumPreviewPages ? *s_pNumPreviewPages : 0;
    px::PrintPreview(*this, pages, this);
    if (s_pNumPreviewPages) {
        *s_pNumPreviewPages = pages;
    }
}
