#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

// The framework's printing: the application's printer settings, the print information of a
// job, the preparation (print dialog, or the default or a named printer without it), the page
// loop that calls a view's print hooks, and print preview.
namespace px {

// The printer settings of the whole run; Print Setup changes them, every job starts from them.
QPrinter& ApplicationPrinter();

}  // namespace px

struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr;
    bool m_bDirect = false;    // no print dialog
    bool m_bPreview = false;   // drawing for print preview
    QString m_strPrinterName;  // without the dialog: this printer instead of the default one
    std::uint32_t m_nCurPage = 1;

    void SetMinPage(std::uint32_t page) { m_nMinPage = page; }
    void SetMaxPage(std::uint32_t page) { m_nMaxPage = page; }
    std::uint32_t GetMinPage() const { return m_nMinPage; }
    std::uint32_t GetMaxPage() const { return m_nMaxPage; }

private:
    std::uint32_t m_nMinPage = 1;
    std::uint32_t m_nMaxPage = 0xFFFF;
};

// What a view supplies to be printed; the framework calls these in this order.
class CPrintableView {
public:
    virtual ~CPrintableView() = default;
    virtual bool OnPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrepareDC(QPainter* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrint(QPainter* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo) = 0;
};

namespace px {

// The standard preparation: the print dialog, or, for a job without it, the named printer or
// the default one (a message says so when there is none). False when the job is not to run.
bool DoPreparePrinting(CPrintInfo* pInfo, QWidget* parent);

// Prints the job's pages on its printer, within the range the print dialog chose. False when
// the printer could not be started.
bool RunPrintJob(CPrintableView& view, CPrintInfo& info);

// The whole job of a print command: preparation, then the pages.
bool PrintView(CPrintableView& view, bool direct, QWidget* parent,
               const QString& printerName = QString());

// Print preview of the view's pages; `numPreviewPages` (1 or 2 side by side, 0 for one) is
// shown and takes the choice made in the preview.
void PrintPreview(CPrintableView& view, int& numPreviewPages, QWidget* parent);

// Tests drive the preview window through this instead of its modal loop; returns the previous.
using PreviewHook = std::function<void(QPrintPreviewDialog&)>;
PreviewHook SetPreviewHook(PreviewHook hook);

}  // namespace px
