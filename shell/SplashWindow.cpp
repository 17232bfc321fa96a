#include "shell/SplashWindow.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

bool CSplashWindow::s_enabled = true;
CSplashWindow* CSplashWindow::s_pSplashWindow = nullptr;

namespace {

// Sees every event of the application first while the splash is up.
class SplashFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key that is bound to a shortcut arrives as a shortcut override first and never as
        // a key press; accepting the override makes the press follow, and that press is eaten.
        if (event->type() == QEvent::ShortcutOverride && CSplashWindow::Current() &&
            !QApplication::activeModalWidget()) {
            event->accept();
            m_eatKeyPress = true;
            return true;
        }
        if (m_eatKeyPress && event->type() == QEvent::KeyPress) {
            m_eatKeyPress = false;
            CSplashWindow::HideSplash();
            return true;
        }
        return CSplashWindow::FilterSplashMessage(event);
    }

private:
    bool m_eatKeyPress = false;
};

bool IsClosingEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            return true;
        default:
            return false;
    }
}

}  // namespace

CSplashWindow::CSplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

CSplashWindow::~CSplashWindow() {
    if (s_pSplashWindow == this) {
        s_pSplashWindow = nullptr;
    }
}

void CSplashWindow::EnableSplash(bool enable) {
    s_enabled = enable;
}

void CSplashWindow::ShowSplash(QWidget* parent) {
    if (!s_enabled || s_pSplashWindow) {
        return;
    }
    s_pSplashWindow = new CSplashWindow(parent);
    if (!s_pSplashWindow->CreateSplash()) {
        delete s_pSplashWindow;
        return;
    }
    s_pSplashWindow->PaintNow();
}

// Start-up goes on without an event loop, so the picture is put on the screen here: the
// window is waited for briefly until the display shows it, then painted. Input stays queued.
void CSplashWindow::PaintNow() {
    QWindow* window = windowHandle();
    for (int i = 0; i < kExposeTries && window && !window->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (!window->isExposed()) {
            QThread::msleep(10);
        }
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CSplashWindow::CreateSplash() {
    if (!m_bitmap.load(kPicture)) {
        return false;
    }
    setFixedSize(m_bitmap.deviceIndependentSize().toSize());
    // Centred before it is shown, so it never appears in a corner first.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The filter goes with the window.
    qApp->installEventFilter(new SplashFilter(this));
    show();
    return true;
}

bool CSplashWindow::FilterSplashMessage(QEvent* event) {
    if (!s_pSplashWindow) {
        return false;
    }
    // A modal dialog (the start-up Open dialog) runs its own loop: its presses are its own.
    if (QApplication::activeModalWidget()) {
        return false;
    }
    if (!IsClosingEvent(event->type())) {
        return false;
    }
    HideSplash();
    return true;
}

void CSplashWindow::HideSplash() {
    if (!s_pSplashWindow) {
        return;
    }
    CSplashWindow* window = s_pSplashWindow;
    s_pSplashWindow = nullptr;
    window->hide();
    window->deleteLater();
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}
