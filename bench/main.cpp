#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "bench/BenchSupport.h"

namespace {

// The start-up probe's baseline: the least a Qt Widgets program does to put a main window of
// the viewer's size (three quarters of the screen each way) on the screen, ending once it is
// painted, as the viewer does under the probe: at the end of its first frame.
class PaintedOnce : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        // As the viewer: after the whole frame is flushed and drawn by the window system.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QGuiApplication::sync();
                std::_Exit(0);
            },
            Qt::QueuedConnection);
    }
};

int RunBaselineWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new PaintedOnce);
    QSize size(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = screen->availableGeometry().size() * 3 / 4;
    }
    window.resize(size);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--baseline-window") == 0) {
        return RunBaselineWindow(argc, argv);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's benchmarks write settings and file types: into folders of their own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& release : bench::AtEndOfRun()) {
        release();
    }
    benchmark::Shutdown();
    return 0;
}
