/*
 * Exercises printing of the view end to end: page counts of PDF jobs sent through the
 * application's printer, the print dialog and preview flow, and what each printed page holds.
 * PdfPrinter points the shared printer at a temporary PDF and puts its layout back afterwards. One
 * test drives OnBeginPrinting, OnPrepareDC and OnPrint on a QImage page; PrintedPages rasterizes
 * the PDF with pdftoppm and compares every paper pixel with the window tile that page should
 * carry. Expected counts come from ComputePrintLayout with the printer's own size and resolution.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/PrintJob.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/RenderFixture.h"
#include "view/Printing.h"

namespace {

// Counts page objects in the raw PDF text; the lookahead skips the /Pages tree node, and a file
// that can't be opened gives -1.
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
    // dir is declared before path, so the directory exists when path is taken from it; the layout
    // is saved before the page size changes it.
    PdfPrinter()
        : path(dir.filePath(QStringLiteral("out.pdf"))),
          previousLayout(px::ApplicationPrinter().pageLayout()) {
        QPrinter& printer = px::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPrintRange(QPrinter::AllPages);
    }
    // Gives later tests a printer with no output file and the layout the constructor saw.
    ~PdfPrinter() {
        px::ApplicationPrinter().setOutputFileName(QString());
        px::ApplicationPrinter().setPageLayout(previousLayout);
    }

    // The page count the job must have for an image of this size.
    static std::uint32_t ExpectedPages(QSize image) {
        // lastPage is pagesAcross times pagesDown for the printer's page size in printer pixels.
        QPrinter& printer = px::ApplicationPrinter();
        return ComputePrintLayout(QSize(printer.width(), printer.height()),
                                  QSize(printer.logicalDpiX(), printer.logicalDpiY()), image,
                                  ScreenPixelsPerInch())
            .lastPage;
    }

    QTemporaryDir dir;
    QString path;
    QPageLayout previousLayout;
};

class PrintView : public RenderFixture {};

TEST_F(PrintView, DirectJobPrintsEveryTileOfTheImage) {
    Ready(kCrossEyed, 1000, 700);
    PdfPrinter pdf;
    const std::uint32_t expected = PdfPrinter::ExpectedPages(QSize(1000, 700));
    ASSERT_EQ(expected, 2u);  // 10 by 7 inches on an A4 page of 7 by 10 whole inches
    CommonDialogCapture dialogs;
    // The direct command prints without asking for any common dialog.
    view->OnFilePrintDirect();
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(PdfPageCount(pdf.path), 2);
    EXPECT_EQ(view->m_pagesAcross, 2u);
}

TEST_F(PrintView, PrintCommandAsksThePrintDialogFirst) {
    Ready(kCrossEyed, 300, 2000);
    PdfPrinter pdf;
    {
        // A capture without an answer function leaves the dialog unaccepted, so nothing is
        // printed.
        CommonDialogCapture cancelled;
        view->OnFilePrint();
        ASSERT_EQ(cancelled.requests.size(), 1u);
        EXPECT_EQ(cancelled.requests[0].kind, px::CommonDialogKind::Print);
        EXPECT_EQ(cancelled.requests[0].printer, &px::ApplicationPrinter());
        EXPECT_FALSE(QFile::exists(pdf.path));
    }
    // Once the dialog is accepted the same command prints; 2000 pixels tall needs more than one
    // page down.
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
    // 300 / 96 = 3.125 printer pixels per image pixel, and 8 whole inches * 96 = 768 image pixels
    // per page across.
    ASSERT_EQ(ScreenPixelsPerInch(), QSize(96, 96));
    for (int i = 0; i < 12; ++i) {
        AddStar(QByteArray::number(i).constData(), 2.8 + 0.17 * i, 3.0 - 0.5 * i, 0, short(i % 8));
    }
    Ready(kFlat, 1000, 700);
    const QImage whole = Image();
    // 2400 by 3175 at 300 dpi is 8 by about 10.6 inches, so 1000 by 700 image pixels take 2 pages
    // across and 1 down.
    QImage page(2400, 3175, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(11811);  // 300 dpi
    page.setDotsPerMeterY(11811);
    QPainter painter(&page);
    CPrintInfo info;
    // The calls follow the print loop: OnBeginPrinting sets the page count in info, then
    // OnPrepareDC readies the painter for the current page before OnPrint draws it.
    view->OnBeginPrinting(&painter, &info);
    ASSERT_EQ(info.GetMaxPage(), 2u);
    info.m_nCurPage = 2;
    view->OnPrepareDC(&painter, &info);
    view->OnPrint(&painter, &info);
    // Ending the painter finishes drawing into page before its pixels are read.
    painter.end();

    int compared = 0;
    QSet<QRgb> colours;
    for (int j = 0; j < 700; ++j) {
        for (int k = 0; k < 1000 - 768; ++k) {
            // 3.125 * k + 1.5 lands inside the printed square of image pixel 768 + k, clear of its
            // edges; k = 1 reads page pixel 4.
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
    // The view keeps the preview's page count through this pointer: 2 opens facing pages, and the
    // single-page view the hook picks comes back as 1.
    CParallaxisView::s_pNumPreviewPages = &previewPages;
    int shown = -1;
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::AllPagesView;
    const px::PreviewHook previous = px::SetPreviewHook([&](QPrintPreviewDialog& dialog) {
        auto* pages = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        mode = pages->viewMode();
        // updatePreview lays out the pages now, so pageCount reports the job's 2 pages.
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
    // The window shrinks to 200 by 100, yet the 2000-pixel image, 20 whole inches, still needs 3
    // pages across A4's 7 printable inches.
    view->resize(200, 100);
    PdfPrinter pdf;
    view->OnFilePrintDirect();
    EXPECT_EQ(PdfPageCount(pdf.path), int(PdfPrinter::ExpectedPages(QSize(2000, 300))));
    EXPECT_EQ(view->m_pagesAcross, 3u);
}

// Pages rendered back from the PDF that a job wrote.
class PdfRaster {
public:
    // Empty when pdftoppm is not on the PATH, which makes PrintedPages skip.
    static QString Tool() { return QStandardPaths::findExecutable(QStringLiteral("pdftoppm")); }

    // Every page at `dpi`, without smoothing, so each printed pixel stays one colour.
    static std::vector<QImage> Pages(const QString& pdf, int dpi) {
        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QProcess tool;
        // Anti-aliasing is off for text and vector art, so edges are not blended into mixed
        // colours.
        tool.start(Tool(), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                            QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                            pdf, prefix});
        std::vector<QImage> pages;
        // A failed run, or one past two minutes, yields no pages, which the page-count assertion
        // then reports.
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
            return pages;
        }
        QStringList files =
            QDir(dir.path()).entryList({QStringLiteral("page-*.ppm")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            pages.push_back(QImage(dir.filePath(file)).convertToFormat(QImage::Format_RGB32));
        }
        return pages;
    }
};

struct PrintedPageCase {
    const char* name;  // also the test's name
    short mode;
    QSize image;   // the picture, image pixels
    QSize window;  // the view's client area, screen pixels
    int pages;
};

// gtest uses PrintTo to describe a parameter in failure output, so a case shows by name instead of
// as raw bytes.
void PrintTo(const PrintedPageCase& c, std::ostream* os) {
    *os << c.name;
}

// Letter paper with half-inch margins, so that at the screen's 96 dpi every edge and every
// page boundary falls on a whole image pixel.
class PrintedPages : public RenderFixture, public testing::WithParamInterface<PrintedPageCase> {
protected:
    // 384 dpi gives 4 paper pixels per image pixel, and the half-inch margin is 192 paper pixels.
    static constexpr int kRasterDpi = 384;  // four paper pixels per image pixel
    static constexpr int kScreenDpi = 96;
    static constexpr int kZoom = kRasterDpi / kScreenDpi;
    static constexpr int kMargin = kRasterDpi / 2;

    void SetUp() override {
        RenderFixture::SetUp();
        if (PdfRaster::Tool().isEmpty()) {
            GTEST_SKIP()
                << "pdftoppm (poppler-utils) is not installed; scripts/setup.sh installs it";
        }
        ASSERT_EQ(ScreenPixelsPerInch(), QSize(kScreenDpi, kScreenDpi));
        // Stars over the whole picture, with their names and the lines between them.
        for (int i = 0; i < 40; ++i) {
            // (i * 7) % 40 visits 0 to 39 once each because 7 and 40 share no factor, scattering y
            // from 2.9 to about -2.9 as x climbs from -2.3 to about 2.26.
            AddStar(QByteArray::number(i).constData(), -2.3 + 0.117 * i,
                    2.9 - 0.149 * ((i * 7) % 40), -0.9 + 0.045 * i, short(i % 8));
        }
    }

    // What the window shows at `at`: the image centred in the client area with grey
    // beside it, nothing past the client area.
    static QRgb Shown(const QImage& part, QPoint partAt, QSize client, QPoint at) {
        // In the flat case's 900 by 800 window, the 400 by 600 image sits at (250, 100); beside it
        // is grey, and rows 800 to 959 of a 960-row tile are white.
        if (QRect(partAt, part.size()).contains(at)) {
            return part.pixel(at - partAt);
        }
        if (at.x() < client.width() && at.y() < client.height()) {
            return QColor::fromRgb(0x808080).rgb();
        }
        return qRgb(255, 255, 255);
    }
};

TEST_P(PrintedPages, EachPageCarriesExactlyItsTileAndNothingInItsMargins) {
    const PrintedPageCase& c = GetParam();
    Ready(c.mode, c.image.width(), c.image.height());
    ASSERT_EQ(view->m_imageRect.size(), c.image);
    view->viewport()->resize(c.window);
    const QSize client = view->viewport()->size();
    const QPoint imageAt(std::max(0, (client.width() - c.image.width()) / 2),
                         std::max(0, (client.height() - c.image.height()) / 2));

    PdfPrinter pdf;
    QPrinter& printer = px::ApplicationPrinter();
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
    // Letter minus half-inch margins is 7.5 by 10 inches, a tile of 720 by 960 window pixels at 96
    // dpi.
    const QSize tileSize(printer.width() * kScreenDpi / printer.logicalDpiX(),
                         printer.height() * kScreenDpi / printer.logicalDpiY());
    ASSERT_EQ(tileSize, QSize(720, 960));
    view->OnFilePrintDirect();
    const std::vector<QImage> pages = PdfRaster::Pages(pdf.path, kRasterDpi);
    ASSERT_EQ(int(pages.size()), c.pages);

    const QRect printable(kMargin, kMargin, tileSize.width() * kZoom, tileSize.height() * kZoom);
    QSet<QRgb> colours;
    for (int p = 0; p < c.pages; ++p) {
        const QImage& paper = pages[p];
        // Letter at 384 dpi is 8.5 * 384 = 3264 by 11 * 384 = 4224 paper pixels.
        ASSERT_EQ(paper.size(), QSize(17 * kRasterDpi / 2, 11 * kRasterDpi));
        // The tile of the window that the page prints, and the picture's part in it.
        const QPoint tileAt(int(p % view->m_pagesAcross) * tileSize.width(),
                            int(p / view->m_pagesAcross) * tileSize.height());
        // Page p prints window tile (p % across, p / across); shifting it by imageAt gives image
        // coordinates, and the intersection is empty when the tile holds only grey or white.
        const QRect imageArea = QRect(tileAt - imageAt, tileSize) & view->m_imageRect;
        QImage part;
        ASSERT_TRUE(imageArea.isEmpty() || view->RenderImagePart(imageArea, part));
        const QPoint partAt = imageArea.topLeft() + imageAt;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                colours.insert(part.pixel(x, y));
            }
        }
        int wrong = 0;
        QString first;
        for (int y = 0; y < paper.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
            for (int x = 0; x < paper.width(); ++x) {
                QRgb expected = qRgb(255, 255, 255);
                const int u = x - kMargin;
                const int v = y - kMargin;
                // Inside the printable rectangle, paper pixel (x, y) shows window point tileAt +
                // (u / 4, v / 4); outside it, past a one-pixel ring of rounding, the margin must
                // stay white.
                if (printable.contains(x, y)) {
                    // Inside each image pixel's square of paper pixels, clear of the
                    // rasterizer's rounding at its edges.
                    if (u % kZoom == 0 || u % kZoom == kZoom - 1 || v % kZoom == 0 ||
                        v % kZoom == kZoom - 1) {
                        continue;
                    }
                    expected = Shown(part, partAt, client, tileAt + QPoint(u / kZoom, v / kZoom));
                } else if (printable.adjusted(-1, -1, 1, 1).contains(x, y)) {
                    continue;
                }
                // Alpha is dropped before comparing, and only the first mismatch is kept for the
                // message.
                if (qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) != expected && wrong++ == 0) {
                    first = QStringLiteral("(%1, %2) is %3, not %4")
                                .arg(x)
                                .arg(y)
                                .arg(row[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "page " << p + 1 << ": paper pixel " << first.toStdString();
    }
    // The pages show detail, not one flat colour; an anaglyph its red and cyan.
    EXPECT_GT(colours.size(), 3);
    if (c.mode == kAnaglyph) {
        EXPECT_TRUE(colours.contains(qRgb(255, 0, 0)));
        EXPECT_TRUE(colours.contains(qRgb(0, 255, 255)));
    }
}

// 1000 by 700 needs 2 pages across, 600 by 1500 needs 2 down, and 400 by 600 fits one page even in
// a window wider than a tile.
INSTANTIATE_TEST_SUITE_P(
    PrintView, PrintedPages,
    testing::Values(
        PrintedPageCase{"AnaglyphTwoPagesAcross", kAnaglyph, {1000, 700}, {1000, 700}, 2},
        PrintedPageCase{"CrossEyedTwoPagesDown", kCrossEyed, {600, 1500}, {600, 1500}, 2},
        PrintedPageCase{"FlatMapInAWiderWindow", kFlat, {400, 600}, {900, 800}, 1}),
    [](const testing::TestParamInfo<PrintedPageCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
