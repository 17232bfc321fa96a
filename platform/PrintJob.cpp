/*
 * Runs print jobs and print previews for a CPrintableView. PrintView fills a fresh CPrintInfo that
 * points at the shared application printer, lets the view prepare it (DoPreparePrinting is the
 * standard preparation it can call), then RunPrintJob opens a painter on the printer and
 * PrintPages drives the view's hooks: OnBeginPrinting once, then OnPrepareDC and OnPrint for each
 * page, then OnEndPrinting once. PrintPreview runs the same page loop each time the preview dialog
 * asks to be painted. A settable hook can stand in for the dialog's modal loop.
 */
#include "platform/PrintJob.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <utility>

#include "platform/CommonDialogs.h"
#include "platform/Report.h"

namespace px {
namespace {

// Made on first use; while it is empty, PrintPreview runs the dialog's own modal loop.
PreviewHook& Hook() {
    static PreviewHook hook;
    return hook;
}

// Without the dialog the job needs a real printer: the one named, else the default one.
bool ChoosePrinterWithoutDialog(CPrintInfo& info) {
    QPrinter& printer = *info.m_pPrinter;
    if (!info.m_strPrinterName.isEmpty()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(info.m_strPrinterName);
        // A name that matches no printer stops the job after the message; the printer settings are
        // left untouched.
        if (named.isNull()) {
            ReportMessage(
                QStringLiteral("There is no printer named \"%1\".").arg(info.m_strPrinterName),
                MessageIcon::Exclamation);
            return false;
        }
        // Native output, so the job goes to the chosen printer and not to a PDF file the shared
        // settings may still name.
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(named.printerName());
        return true;
    }
    // A job already aimed at a file, or at a printer chosen in Print Setup, keeps its aim.
    const bool toFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // The printer name counts as chosen only when it still names an existing printer; otherwise
    // the job falls back to the default printer.
    if (toFile || !QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
        return true;
    }
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        ReportMessage(QStringLiteral("No default printer is available."), MessageIcon::Exclamation);
        return false;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(defaultPrinter.printerName());
    return true;
}

void PrintPages(CPrintableView& view, CPrintInfo& info, QPainter& painter) {
    view.OnBeginPrinting(&painter, &info);
    QPrinter& printer = *info.m_pPrinter;
    std::uint32_t first = info.GetMinPage();
    std::uint32_t last = info.GetMaxPage();
    // Preview always draws the view's whole min..max range. A print job narrows it to the page
    // range from the dialog; fromPage() 0 means no range was set. Example: the view allows
    // 1..0xFFFF and the dialog asks for 3 to 5, so pages 3, 4 and 5 are printed.
    if (!info.m_bPreview && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, std::uint32_t(printer.fromPage()));
        last = std::min(last, std::uint32_t(printer.toPage()));
    }
    for (std::uint32_t page = first; page <= last; ++page) {
        // A new page only between pages, so there is no blank first sheet.
        if (page != first) {
            printer.newPage();
        }
        info.m_nCurPage = page;
        // Saving and restoring the painter keeps what OnPrepareDC or OnPrint set on one page from
        // carrying over to the next.
        painter.save();
        view.OnPrepareDC(&painter, &info);
        view.OnPrint(&painter, &info);
        painter.restore();
    }
    view.OnEndPrinting(&painter, &info);
}

}  // namespace

QPrinter& ApplicationPrinter() {
    // Made on first use and gone with the application object, before Qt is taken down.
    static QPrinter* printer = nullptr;
    if (!printer) {
        // HighResolution, so pages are laid out at the printer's own resolution.
        printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return *printer;
}

// Preview picks no printer at all. A direct job picks one without the dialog. Any other job runs
// the print dialog on the shared printer itself, so the choices made there stay for later jobs.
bool DoPreparePrinting(CPrintInfo* pInfo, QWidget* parent) {
    if (pInfo->m_bPreview) {
        return true;
    }
    if (pInfo->m_bDirect) {
        return ChoosePrinterWithoutDialog(*pInfo);
    }
    return RunPrintDialog(*pInfo->m_pPrinter, parent);
}

bool RunPrintJob(CPrintableView& view, CPrintInfo& info) {
    QPainter painter;
    // When the printer cannot be started, none of the view's hooks are called.
    if (!painter.begin(info.m_pPrinter)) {
        ReportMessage(QStringLiteral("The document could not be printed."),
                      MessageIcon::Exclamation);
        return false;
    }
    PrintPages(view, info, painter);
    return painter.end();
}

bool PrintView(CPrintableView& view, bool direct, QWidget* parent, const QString& printerName) {
    CPrintInfo info;
    // The info is new for each job, but the printer is the shared one.
    info.m_pPrinter = &ApplicationPrinter();
    info.m_bDirect = direct;
    info.m_strPrinterName = printerName;
    if (!view.OnPreparePrinting(&info)) {
        return false;
    }
    return RunPrintJob(view, info);
}

void PrintPreview(CPrintableView& view, int& numPreviewPages, QWidget* parent) {
    CPrintInfo info;
    info.m_pPrinter = &ApplicationPrinter();
    info.m_bPreview = true;
    if (!view.OnPreparePrinting(&info)) {
        return;
    }
    QPrintPreviewDialog dialog(info.m_pPrinter, parent);
    // The dialog may ask for a repaint many times, for example after a zoom or a page setup
    // change. Each repaint copies info, so m_nCurPage left by an earlier pass does not carry over,
    // and draws on the printer the dialog passes in. The reference captures stay valid because the
    // dialog lives only inside this function.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* printer) {
        CPrintInfo pageInfo = info;
        pageInfo.m_pPrinter = printer;
        QPainter painter(printer);
        PrintPages(view, pageInfo, painter);
    });
    // When the widget is not found, the view mode is neither set nor read back.
    QPrintPreviewWidget* pages = dialog.findChild<QPrintPreviewWidget*>();
    // Only 2 means facing pages; any other value, including 0, shows a single page.
    const bool facing = numPreviewPages == 2;
    if (pages) {
        pages->setViewMode(facing ? QPrintPreviewWidget::FacingPagesView
                                  : QPrintPreviewWidget::SinglePageView);
    }
    if (Hook()) {
        Hook()(dialog);
    } else {
        dialog.exec();
    }
    // The count changes only when the user switched modes. Example: 2 comes in and the user picks
    // single page, so it becomes 1. If 0 comes in and the mode is left alone, it stays 0.
    if (pages && (pages->viewMode() == QPrintPreviewWidget::FacingPagesView) != facing) {
        numPreviewPages = facing ? 1 : 2;
    }
}

// Returns the previous hook, so a test can put it back afterwards.
PreviewHook SetPreviewHook(PreviewHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace px
