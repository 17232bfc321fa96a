#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "platform/PrintJob.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/RenderFixture.h"
#include "view/Printing.h"

namespace {

int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Aims the application's printer at a PDF file for the test's life.
class PdfPrinter {
public:
    PdfPrinter() : path(dir.filePath(QStringLiteral("out.pdf"))) {
        QPrinter& printer = px::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPrintRange(QPrinter::AllPages);
    }
    ~PdfPrinter() { px::ApplicationPrinter().setOutputFileName(QString()); }

    // The page count the job must have for an image of this size.
    static std::uint32_t ExpectedPages(QSize image) {
        QPrinter& printer = px::ApplicationPrinter();
        return ComputePrintLayout(QSize(printer.width(), printer.height()),
                                  QSize(printer.logicalDpiX(), printer.logicalDpiY()), image,
                                  ScreenPixelsPerInch())
            .lastPage;
    }

    QTemporaryDir dir;
    QString path;
};

class PrintView : public RenderFixture {};

TEST_F(PrintView, DirectJobPrintsEveryTileOfTheImage) {
    Ready(kCrossEyed, 1000, 700);
    PdfPrinter pdf;
    const std::uint32_t expected = PdfPrinter::ExpectedPages(QSize(1000, 700));
    ASSERT_EQ(expected, 2u);  // 10 by 7 inches on an A4 page of 7 by 10 whole inches
    CommonDialogCapture dialogs;
    view->OnFilePrintDirect();
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(PdfPageCount(pdf.path), 2);
    EXPECT_EQ(view->m_pagesAcross, 2u);
}

TEST_F(PrintView, PrintCommandAsksThePrintDialogFirst) {
    Ready(kCrossEyed, 300, 2000);
    PdfPrinter pdf;
    {
        CommonDialogCapture cancelled;
        view->OnFilePrint();
        ASSERT_EQ(cancelled.requests.size(), 1u);
        EXPECT_EQ(cancelled.requests[0].kind, px::CommonDialogKind::Print);
        EXPECT_EQ(cancelled.requests[0].printer, &px::ApplicationPrinter());
        EXPECT_FALSE(QFile::exists(pdf.path));
    }
    CommonDialogCapture accepted([](const px::CommonDialogRequest&) {
        px::CommonDialogAnswer answer;
        answer.accepted = true;
        return answer;
    });
    view->OnFilePrint();
    EXPECT_EQ(PdfPageCount(pdf.path), int(PdfPrinter::ExpectedPages(QSize(300, 2000))));
    EXPECT_GE(PdfPageCount(pdf.path), 2);
}

// The worked example on a 300 dpi page of 8 by 10 whole inches: page 2 starts at image
// pixel 768, each image pixel printed 3.125 printer pixels wide.
TEST_F(PrintView, PageTwoShowsTheImageFromPixel768) {
    ASSERT_EQ(ScreenPixelsPerInch(), QSize(96, 96));
    for (int i = 0; i < 12; ++i) {
        AddStar(QByteArray::number(i).constData(), 2.8 + 0.17 * i, 3.0 - 0.5 * i, 0, short(i % 8));
    }
    Ready(kFlat, 1000, 700);
    const QImage whole = Image();
    QImage page(2400, 3175, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(11811);  // 300 dpi
    page.setDotsPerMeterY(11811);
    QPainter painter(&page);
    CPrintInfo info;
    view->OnBeginPrinting(&painter, &info);
    ASSERT_EQ(info.GetMaxPage(), 2u);
    info.m_nCurPage = 2;
    view->OnPrepareDC(&painter, &info);
    view->OnPrint(&painter, &info);
    painter.end();

    int compared = 0;
    QSet<QRgb> colours;
    for (int j = 0; j < 700; ++j) {
        for (int k = 0; k < 1000 - 768; ++k) {
            const int x = int(3.125 * k + 1.5);
            const int y = int(3.125 * j + 1.5);
            ASSERT_EQ(page.pixel(x, y), whole.pixel(768 + k, j)) << k << "," << j;
            colours.insert(whole.pixel(768 + k, j));
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    EXPECT_GT(colours.size(), 2);
    // Past the image's right edge the page stays blank.
    EXPECT_EQ(page.pixel(int(3.125 * (1000 - 768)) + 4, 10), qRgb(255, 255, 255));
}

TEST_F(PrintView, TinyImageStillPrintsOnePage) {
    Ready(kCrossEyed, 40, 30);
    PdfPrinter pdf;
    view->OnFilePrintDirect();
    EXPECT_EQ(PdfPageCount(pdf.path), 1);
}

TEST_F(PrintView, PreviewShowsTheSamePagesAndKeepsThePageCountChoice) {
    Ready(kCrossEyed, 1000, 700);
    PdfPrinter pdf;
    int previewPages = 2;
    CParallaxisView::s_pNumPreviewPages = &previewPages;
    int shown = -1;
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::AllPagesView;
    const px::PreviewHook previous = px::SetPreviewHook([&](QPrintPreviewDialog& dialog) {
        auto* pages = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        mode = pages->viewMode();
        pages->updatePreview();
        shown = pages->pageCount();
        pages->setSinglePageViewMode();
    });
    view->OnFilePrintPreview();
    px::SetPreviewHook(previous);
    CParallaxisView::s_pNumPreviewPages = nullptr;
    EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(previewPages, 1);
    EXPECT_FALSE(QFile::exists(pdf.path));
}

TEST_F(PrintView, PagesCountTheImageNotTheWindow) {
    Ready(kFlat, 2000, 300);
    view->resize(200, 100);
    PdfPrinter pdf;
    view->OnFilePrintDirect();
    EXPECT_EQ(PdfPageCount(pdf.path), int(PdfPrinter::ExpectedPages(QSize(2000, 300))));
    EXPECT_EQ(view->m_pagesAcross, 3u);
}

}  // namespace
