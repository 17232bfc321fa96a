/*
 * Tests CHyperlinkStatic attached to a QLabel through SubclassWindow. It covers which URL a click
 * opens, how a target becomes a URL, the blue, purple and underlined look, the treatment of
 * picture labels, which mouse releases count as clicks, and the hand cursor. OpenRecorder takes
 * over the URL opening hook for its lifetime, so no real browser starts, and answers each open
 * with a scripted success or failure.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "platform/Cursors.h"
#include "res/ResourceIds.h"
#include "shell/HyperlinkStatic.h"

namespace {

// Answers the opens in order from a list of results and records the URLs asked for.
class OpenRecorder {
public:
    // The constructor saves the hook it replaces and the destructor puts it back, so each recorder
    // affects only the scope it lives in.
    explicit OpenRecorder(std::vector<bool> results) : m_results(std::move(results)) {
        // The lambda captures this, so the recorder must outlive every click it is meant to
        // answer.
        m_previous = CHyperlinkStatic::SetOpenUrlHook([this](const QUrl& url) {
            opened.push_back(url);
            // Opens beyond the list count as failures. With {true}, a second open returns false.
            const bool ok = m_next < m_results.size() && m_results[m_next];
            ++m_next;
            return ok;
        });
    }
    ~OpenRecorder() { CHyperlinkStatic::SetOpenUrlHook(std::move(m_previous)); }
    std::vector<QUrl> opened;

private:
    std::vector<bool> m_results;
    size_t m_next = 0;
    CHyperlinkStatic::OpenUrlHook m_previous;
};

// WindowText is the palette role the tests expect the link colour in.
QColor TextColor(const QLabel& label) {
    return label.palette().color(QPalette::WindowText);
}

const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

// The label text is changed between clicks, yet both opens use the first URL and m_target keeps
// it. An unset target is filled from the text at the first click and not read again.
TEST(HyperlinkStatic, UnsetTargetOpensTheTextAndKeepsItForLaterClicks) {
    OpenRecorder recorder({true, true});
    QLabel label(QStringLiteral("https://one.example/page"));
    CHyperlinkStatic link;
    ASSERT_TRUE(link.SubclassWindow(&label));
    QTest::mouseClick(&label, Qt::LeftButton);
    label.setText(QStringLiteral("https://two.example/"));
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(recorder.opened.size(), 2u);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://one.example/page")));
    EXPECT_EQ(recorder.opened[1], recorder.opened[0]);
    EXPECT_EQ(link.m_target, QStringLiteral("https://one.example/page"));
}

// Targets with a scheme pass through unchanged, and a plain path becomes a file URL. OnLinkClicked
// is called directly, without mouse events.
TEST(HyperlinkStatic, TargetsBecomeUrls) {
    struct Case {
        const char* target;
        const char* url;
    } cases[] = {
        {"mailto:px@lark.example", "mailto:px@lark.example"},
        {"https://lark.example/parallaxis", "https://lark.example/parallaxis"},
        {"/tmp/readme.txt", "file:///tmp/readme.txt"},
    };
    for (const Case& c : cases) {
        OpenRecorder recorder({true});
        QLabel label(QStringLiteral("text"));
        CHyperlinkStatic link;
        link.SubclassWindow(&label);
        link.m_target = QString::fromLatin1(c.target);
        link.OnLinkClicked();
        ASSERT_EQ(recorder.opened.size(), 1u);
        EXPECT_EQ(recorder.opened[0], QUrl(QString::fromLatin1(c.url))) << c.target;
    }
}

// The results are false, true, false. The failed first open leaves the link blue and unvisited,
// the successful second turns it purple, and the failed third does not undo that. CtlColor alone
// gives blue, underline and no background fill.
TEST(HyperlinkStatic, FailedOpenStaysBlueAndLaterSuccessTurnsPurple) {
    OpenRecorder recorder({false, true, false});
    QLabel label(QStringLiteral("https://one.example/"));
    CHyperlinkStatic link;
    link.SubclassWindow(&label);
    link.CtlColor();
    EXPECT_EQ(TextColor(label), kBlue);
    EXPECT_TRUE(label.font().underline());
    EXPECT_FALSE(label.autoFillBackground());

    link.OnLinkClicked();
    EXPECT_FALSE(link.m_visited);
    EXPECT_EQ(TextColor(label), kBlue);
    link.OnLinkClicked();
    EXPECT_TRUE(link.m_visited);
    EXPECT_EQ(TextColor(label), kPurple);
    // Nothing turns it back.
    link.OnLinkClicked();
    EXPECT_TRUE(link.m_visited);
    EXPECT_EQ(TextColor(label), kPurple);
}

// grab() forces a paint, which must build m_font from the label's own bold 13-point font with only
// the underline added.
TEST(HyperlinkStatic, FirstPaintUnderlinesTheLabelsOwnFont) {
    QLabel label(QStringLiteral("link"));
    QFont font(QStringLiteral("Liberation Sans"), 13);
    font.setBold(true);
    label.setFont(font);
    CHyperlinkStatic link;
    link.SubclassWindow(&label);
    label.grab();
    ASSERT_NE(link.m_font, nullptr);
    EXPECT_TRUE(label.font().underline());
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 13);
    EXPECT_EQ(TextColor(label), kBlue);
}

// A label showing a pixmap keeps its palette and font, and m_font stays null, yet a click still
// opens the target. The cursor's hot spot (6, 0) matches the hand cursor's.
TEST(HyperlinkStatic, PictureLabelKeepsItsLookButOpensAndShowsTheHand) {
    OpenRecorder recorder({true});
    QLabel label;
    label.setPixmap(QPixmap(8, 8));
    const QPalette before = label.palette();
    const QFont fontBefore = label.font();
    CHyperlinkStatic link;
    link.SubclassWindow(&label);
    link.m_target = QStringLiteral("https://one.example/");
    label.grab();
    EXPECT_EQ(label.palette(), before);
    EXPECT_EQ(label.font(), fontBefore);
    EXPECT_EQ(link.m_font, nullptr);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(label.cursor().hotSpot(), QPoint(6, 0));
}

// A left release at x 150 lies outside the 100-pixel-wide label, and a right release inside it is
// the wrong button, so neither opens anything.
TEST(HyperlinkStatic, ReleaseOutsideTheLabelIsNoClick) {
    OpenRecorder recorder({true});
    QLabel label(QStringLiteral("https://one.example/"));
    label.resize(100, 20);
    CHyperlinkStatic link;
    link.SubclassWindow(&label);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(150, 10));
    QTest::mouseRelease(&label, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(recorder.opened.empty());
}

// The cursor must be monochrome: every pixel fully transparent, opaque black or opaque white, with
// the fingertip pixel at the hot spot (6, 0) black.
TEST(HyperlinkCursor, MonochromeHandWithItsHotSpotOnTheFingerTip) {
    const QCursor cursor = px::LoadCursor(IDC_HYPERLINK_CURSOR);
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            const bool ok = qAlpha(p) == 0 || p == 0xFF000000 || p == 0xFFFFFFFF;
            ASSERT_TRUE(ok) << x << "," << y;
        }
    }
    EXPECT_EQ(image.pixel(6, 0), 0xFF000000u);
}

}  // namespace
