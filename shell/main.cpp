#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "catalogue/ParallaxisDoc.h"
#include "platform/AddressLimit.h"
#include "platform/PoolThreads.h"
#include "platform/Report.h"
#include "shell/FileTypes.h"
#include "shell/MainFrm.h"
#include "shell/ParallaxisApp.h"
#include "view/ParallaxisView.h"

namespace {

int g_signalPipe[2] = {-1, -1};
// A stop asked for before the main window is up: honoured once start-up is done.
bool g_stopRequested = false;

void OnTerminateSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// A modal dialog or message box runs its own loop: closing it as Cancel lets start-up or the
// command that opened it go on to the normal shutdown. Once a stop is asked for, a dialog
// that opens later is cancelled as it shows, so none can hold the shutdown up.
class CModalCanceller : public QObject {
public:
    using QObject::QObject;

    static void CancelModalWindows() {
        static auto* canceller = [] {
            auto* filter = new CModalCanceller(qApp);
            qApp->installEventFilter(filter);
            return filter;
        }();
        Q_UNUSED(canceller);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// SIGTERM and SIGINT end the program the normal way: the main window closes, the document
// is closed and the recent-file list written.
void EndOnTerminateSignals(CParallaxisApp& theApp) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&theApp] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        CModalCanceller::CancelModalWindows();
        if (CMainFrame* frame = theApp.GetMainFrame(); frame && frame->isVisible()) {
            frame->close();
        } else {
            g_stopRequested = true;
            QCoreApplication::quit();
        }
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// For the desktop smoke tests only: PX_TEST_SCREENSHOT="<milliseconds>:<file>" saves the main
// window's picture, as the screen shows it, that long after start-up, writes the number of
// stars loaded to the standard error, then ends the program the normal way. Unset, nothing
// happens.
void ScheduleTestScreenshot(CParallaxisApp& theApp) {
    const QString request = qEnvironmentVariable("PX_TEST_SCREENSHOT");
    const int colon = request.indexOf(QLatin1Char(':'));
    if (colon <= 0) {
        return;
    }
    const int delay = request.left(colon).toInt();
    const QString file = request.mid(colon + 1);
    QTimer::singleShot(delay, qApp, [&theApp, file] {
        CMainFrame* frame = theApp.GetMainFrame();
        if (!frame) {
            QCoreApplication::exit(2);
            return;
        }
        QPixmap picture;
        if (QScreen* screen = frame->screen()) {
            picture = screen->grabWindow(frame->winId());
        }
        if (picture.isNull()) {
            picture = frame->grab();
        }
        const bool saved = picture.save(file);
        if (const CParallaxisView* view = frame->GetView(); view && view->GetDocument()) {
            std::fprintf(stderr, "Parallaxis: %d stars loaded\n",
                         view->GetDocument()->GetStarCount());
        }
        frame->close();
        if (!saved) {
            QCoreApplication::exit(2);
        }
    });
}

// In the same test runs a message is written to the standard error, instead of waiting in a
// box for someone to close it, and taken as closed.
void WriteTestMessagesToStandardError() {
    if (!qEnvironmentVariableIsSet("PX_TEST_SCREENSHOT")) {
        return;
    }
    px::SetReportHook([](const px::ReportedMessage& message) {
        std::fprintf(stderr, "%s: %s\n", message.caption.toLocal8Bit().constData(),
                     message.text.toLocal8Bit().constData());
        if (message.buttons & QMessageBox::Cancel) {
            return QMessageBox::Cancel;
        }
        return message.buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
    });
}

// Qt's global pool waits at exit for each of its threads, for one that never started too: the
// program then ends here, after everything the normal end writes has been written.
int EndProgram(int status) {
    if (px::GlobalPoolHasThreadsThatNeverStarted()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    px::ShareOneHeapUnderAddressLimit();  // before any thread allocates
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(px::kDesktopId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon128.png")));

    CParallaxisApp theApp;
    EndOnTerminateSignals(theApp);
    WriteTestMessagesToStandardError();
    if (!theApp.InitInstance(DecodeCommandLine(argc, argv))) {
        theApp.ExitInstance();
        return EndProgram(1);
    }
    if (!theApp.GetMainFrame() || theApp.m_bEndAfterStart) {
        return EndProgram(theApp.ExitInstance());
    }
    if (g_stopRequested) {
        QMetaObject::invokeMethod(theApp.GetMainFrame(), &QWidget::close, Qt::QueuedConnection);
    }
    ScheduleTestScreenshot(theApp);
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return EndProgram(status);
}
