/*
 * Tests the start-up splash window, which CSplashWindow keeps as a single instance reached through
 * static calls. Each test enables and shows the splash in SetUp. TearDown hides it and then
 * flushes deferred deletes, so that Current() reads null before the next test starts. The tests
 * check the window's size, centring, frame and picture, that a second show reuses the same window,
 * and that disabling stops it from appearing. They also check that the first click or key press on
 * another widget closes the splash and is swallowed, while mouse moves, releases and clicks inside
 * a modal dialog leave it up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "shell/SplashWindow.h"

namespace {

class SplashWindowTest : public testing::Test {
protected:
    void SetUp() override {
        CSplashWindow::EnableSplash(true);
        CSplashWindow::ShowSplash();
        ASSERT_NE(CSplashWindow::Current(), nullptr);
    }
    void TearDown() override {
        CSplashWindow::HideSplash();
        // HideSplash alone does not destroy the window right away. Delivering the posted
        // DeferredDelete events here destroys it, after which Current() returns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST_F(SplashWindowTest, ShownBorderlessCentredAtThePictureSize) {
    CSplashWindow* splash = CSplashWindow::Current();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(348, 300));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's centre must lie within one pixel, in total over both axes, of the centre of the
    // available screen area.
    EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(splash->cursor().shape(), Qt::ArrowCursor);

    // The picture covers the window.
    const QImage shown = splash->grab().toImage();
    const QImage picture(CSplashWindow::kPicture);
    ASSERT_FALSE(picture.isNull());
    // Two sample pixels far apart in the picture show that it fills the window and is not offset.
    EXPECT_EQ(shown.pixel(10, 10), picture.pixel(10, 10));
    EXPECT_EQ(shown.pixel(300, 250), picture.pixel(300, 250));
}

TEST_F(SplashWindowTest, OnlyOneWindowAndNoneWhenDisabled) {
    CSplashWindow* first = CSplashWindow::Current();
    CSplashWindow::ShowSplash();
    EXPECT_EQ(CSplashWindow::Current(), first);
    CSplashWindow::HideSplash();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);

    // The enable flag outlives this test, so it is switched back on at the end.
    CSplashWindow::EnableSplash(false);
    CSplashWindow::ShowSplash();
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    CSplashWindow::EnableSplash(true);
}

TEST_F(SplashWindowTest, TheFirstClickOnlyClosesTheSplash) {
    QPushButton button("under the splash");
    button.resize(120, 40);
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);

    QTest::mouseClick(&button, Qt::LeftButton);
    // The first click closes the splash without reaching the button. Only the second click is
    // delivered.
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SplashWindowTest, MouseMovesAndReleasesLeaveItUp) {
    QPushButton button("under the splash");
    button.show();
    // Button-less moves, a button release and a key release are all sent, and none of them counts
    // as input that closes the splash.
    for (QPoint p : {QPoint(2, 2), QPoint(20, 10), QPoint(5, 15)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), button.mapToGlobal(QPointF(p)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3),
                        button.mapToGlobal(QPointF(3, 3)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    QTest::keyRelease(&button, Qt::Key_A);
    EXPECT_NE(CSplashWindow::Current(), nullptr);
}

TEST_F(SplashWindowTest, AKeyPressClosesItAndIsEaten) {
    QPushButton button("focus");
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // Space would press the button if it got through.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    EXPECT_EQ(clicked.count(), 0);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SplashWindowTest, AShortcutKeyIsEatenToo) {
    QWidget window;
    int fired = 0;
    QAction action(&window);
    action.setShortcut(QKeySequence(Qt::Key_F5));
    QObject::connect(&action, &QAction::triggered, [&] { ++fired; });
    window.addAction(&action);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The first F5 closes the splash and the shortcut does not fire. Only the second F5 triggers
    // the action.
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    EXPECT_EQ(fired, 0);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(fired, 1);
}

TEST_F(SplashWindowTest, AModalDialogKeepsItsOwnClicks) {
    QDialog dialog;
    dialog.setModal(true);
    auto* button = new QPushButton("Open", &dialog);
    QSignalSpy clicked(button, &QPushButton::clicked);
    dialog.show();
    // A click on a button inside a modal dialog reaches that button, and the splash stays up.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_NE(CSplashWindow::Current(), nullptr);
}
