/*
 * Tests drive CProgressDialog the way the star-list reader does: set the range, create the window,
 * set the prefix, then call StepProgress once per item. They check the label text and bar value,
 * and that the final step is painted before the window is destroyed. They also check that counts
 * above 16 bits work and that stepping does not run work queued on the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

#include "shell/ProgressDialog.h"

namespace {

// The dialog as the star-list reader drives it: range, window, prefix.
void Start(CProgressDialog& dialog, int lines) {
    // The same order the reader uses: range first, then the window, then the prefix.
    dialog.SetMax(lines);
    dialog.Create();
    dialog.SetPrefix("Loading Star #");
}

TEST(ProgressDialog, ShowsTheCountAfterThePrefixAndFillsTheBar) {
    CProgressDialog dialog;
    Start(dialog, 250);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "Calculating...");
    // Before the first step the label keeps its initial text; the prefix only appears once a count
    // is shown.
    EXPECT_EQ(dialog.m_text->text(), "Calculating number");
    EXPECT_EQ(dialog.m_progress->minimum(), 0);
    EXPECT_EQ(dialog.m_progress->maximum(), 250);
    EXPECT_EQ(dialog.m_progress->value(), 0);

    dialog.StepProgress();
    EXPECT_EQ(dialog.m_text->text(), "Loading Star #1");
    EXPECT_EQ(dialog.m_progress->value(), 1);
    for (int i = 2; i <= 250; ++i) {
        dialog.StepProgress();
    }
    EXPECT_EQ(dialog.m_count, 250);
    EXPECT_EQ(dialog.m_text->text(), "Loading Star #250");
    EXPECT_EQ(dialog.m_progress->value(), 250);
}

// Records the text the label showed at each of its paints.
class PaintedTexts : public QObject {
public:
    // The filter only records the text and returns false, so each paint still reaches the label
    // normally.
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            texts.push_back(m_label->text());
        }
        return false;
    }
    std::vector<QString> texts;

private:
    QLabel* m_label;
};

TEST(ProgressDialog, TheLastStepIsPaintedBeforeTheWindowCloses) {
    auto dialog = std::make_unique<CProgressDialog>();
    Start(*dialog, 250);
    // Events are pumped, at most 100 rounds, until the window is mapped, since paints can only be
    // observed after that.
    for (int i = 0; i < 100 && !dialog->testAttribute(Qt::WA_Mapped); ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(dialog->testAttribute(Qt::WA_Mapped));
    PaintedTexts painted(dialog->m_text);
    for (int i = 1; i <= 250; ++i) {
        dialog->StepProgress();
    }
    ASSERT_FALSE(painted.texts.empty());
    // Steps may not all be painted, but the last one has to be, so the final painted text is the
    // full count.
    EXPECT_EQ(painted.texts.back(), "Loading Star #250");
    // A QPointer becomes null when its widget is destroyed, so this shows that resetting the
    // unique_ptr really removed the window.
    const QPointer<QWidget> window = dialog.get();
    dialog.reset();
    EXPECT_TRUE(window.isNull());
}

TEST(ProgressDialog, EmptyListKeepsTheInitialText) {
    CProgressDialog dialog;
    Start(dialog, 0);
    EXPECT_EQ(dialog.m_progress->maximum(), 0);
    EXPECT_EQ(dialog.m_text->text(), "Calculating number");
}

// 40000 is above the signed 16-bit limit of 32767, so both the label count and the bar must hold
// it without wrapping.
TEST(ProgressDialog, RangesBeyond16BitsCount) {
    CProgressDialog dialog;
    Start(dialog, 40000);
    for (int i = 0; i < 40000; ++i) {
        dialog.StepProgress();
    }
    EXPECT_EQ(dialog.m_text->text(), "Loading Star #40000");
    EXPECT_EQ(dialog.m_progress->value(), 40000);
}

TEST(ProgressDialog, StepsRunNoQueuedWorkOnceShown) {
    CProgressDialog dialog;
    Start(dialog, 100);
    for (int i = 0; i < 100 && !dialog.testAttribute(Qt::WA_Mapped); ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(dialog.testAttribute(Qt::WA_Mapped));
    int ran = 0;
    // One timer and one queued call are left pending. If StepProgress pumped the event loop,
    // either would run and ran would not stay 0.
    QTimer::singleShot(0, [&ran] { ++ran; });
    QMetaObject::invokeMethod(
        &dialog, [&ran] { ++ran; }, Qt::QueuedConnection);
    for (int i = 1; i < 64; ++i) {
        dialog.StepProgress();
    }
    QThread::msleep(40);  // so that step 64 is due to show itself
    for (int i = 64; i <= 100; ++i) {
        dialog.StepProgress();
        if (i == 64) {
            // After the 40 ms pause, step 64 updates the label at once, inside the call.
            EXPECT_EQ(dialog.m_text->text(), "Loading Star #64");
        }
    }
    EXPECT_EQ(ran, 0);
    // Only this explicit processEvents runs the two pending items.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 2);
}

}  // namespace
