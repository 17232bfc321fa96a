#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/SpinControl.h"
#include "res/ResourceIds.h"
#include "shell/MainFrm.h"
#include "shell/ParallaxisApp.h"
#include "view/ParallaxisView.h"

namespace bench {

// Repetitions report their spread as well as their middle.
// What benchmarks keep from one to the next is let go of here, before the application ends: a
// program window destroyed after it would find no style to leave.
inline std::vector<std::function<void()>>& AtEndOfRun() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

inline double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
inline double Slowest(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}
inline void MinMax(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", Fastest)->ComputeStatistics("max", Slowest);
}

// The window the speed targets are set for.
inline constexpr int kWindowWidth = 1440;
inline constexpr int kWindowHeight = 810;

struct BallStar {
    QByteArray name;
    char letter;
    double x, y, z;
};

// Stars spread evenly through a ball about the Sun, named as catalogues name them; the sizes
// the targets are set for, as the start-up probe makes them.
inline std::vector<BallStar> BallStars(int count) {
    const double radius = count > 40000 ? 1600.0 : 1500.0;
    std::mt19937 random(count);
    std::uniform_real_distribution<double> coord(-radius, radius);
    std::uniform_int_distribution<int> letter(0, 7);
    std::vector<BallStar> stars;
    stars.push_back({"Sol", 'G', 0.0, 0.0, 0.0});
    for (int i = 1; i < count; ++i) {
        BallStar star{"HIP " + QByteArray::number(i), "OBAFGKMX"[letter(random)], 0, 0, 0};
        do {
            star.x = coord(random);
            star.y = coord(random);
            star.z = coord(random);
        } while (star.x * star.x + star.y * star.y + star.z * star.z > radius * radius);
        stars.push_back(star);
    }
    return stars;
}

// The stars of BallStars as a star list file, written once per count.
inline QString BallStarList(int count) {
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    if (auto found = paths.find(count); found != paths.end()) {
        return found->second;
    }
    const QString path = dir.filePath(QStringLiteral("ball%1.str").arg(count));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (const BallStar& s : BallStars(count)) {
            const double distance = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
            QByteArray line =
                (s.name == "Sol" ? QByteArray() : s.name).leftJustified(11, ' ', true);
            line += s.name.leftJustified(30, ' ', true) + QByteArray(16, ' ') + s.letter;
            line += QByteArray::number(distance, 'f', 3).rightJustified(9) + " ly";
            line = line.leftJustified(77, ' ', true);
            for (double v : {s.x, s.y, s.z, s.y, -s.x, s.z}) {
                line += QByteArray::number(v, 'f', 3).rightJustified(9);
            }
            file.write(line + "\r\n");
        }
    }
    paths[count] = path;
    return path;
}

// Runs the event loop until the widget has been painted and the loop is about to wait again:
// what follows an input is done, up to the last repaint of the map.
inline bool RunUntilPainted(QWidget* widget) {
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } filter;
    widget->installEventFilter(&filter);
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, [&] {
                         if (filter.seen) {
                             loop.quit();
                         }
                     });
    QTimer guard;  // only when nothing is painted at all
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60000);
    loop.exec();
    widget->removeEventFilter(&filter);
    return filter.seen;
}

// A click of the left button, as the window system delivers it: press and release queued.
inline void PostClick(QAbstractButton* button) {
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
}

// The whole program started on a list of BallStars in a display mode, its map in a window of
// kWindowWidth x kWindowHeight, shown and painted once.
class ProgramWindow {
public:
    ProgramWindow(int stars, short mode) {
        QSettings settings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
        settings.clear();
        settings.setValue(QStringLiteral("Settings/ViewMode"), mode);
        settings.sync();
        const QString list = BallStarList(stars);
        m_ok = m_app.InitInstance({QStringLiteral("-Embedding"), list});
        m_frame = m_app.GetMainFrame();
        if (!m_ok || !m_frame || !m_frame->GetView()) {
            m_ok = false;
            return;
        }
        m_view = m_frame->GetView();
        m_frame->resize(kWindowWidth + 40, kWindowHeight + 200);
        m_frame->show();
        RunUntilPainted(m_view->viewport());
        // The window is sized so that the map's part of it has the size wanted when it needs
        // no scroll bars, as in the stereo modes.
        const QSize extra = QSize(kWindowWidth, kWindowHeight) - m_view->contentsRect().size();
        if (!extra.isNull()) {
            m_frame->resize(m_frame->size() + extra);
            RunUntilPainted(m_view->viewport());
        }
    }

    bool Ok() const { return m_ok; }
    CMainFrame& Frame() { return *m_frame; }
    CParallaxisView& View() { return *m_view; }

    // Clicks the button and waits for the map to be painted after it.
    bool Click(QAbstractButton* button) {
        PostClick(button);
        return RunUntilPainted(m_view->viewport());
    }
    QAbstractButton* AzimuthUp() {
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(m_frame->GetControl(IDC_AZIMUTH_SPIN));
        return spin ? spin->UpButton() : nullptr;
    }
    QAbstractButton* ModeButton(int id) {
        return qobject_cast<QAbstractButton*>(
            m_frame->GetModeBar()->widgetForAction(m_frame->GetCommandAction(id)));
    }
    void Count(benchmark::State& state) {
        state.counters["map_w"] = m_view->viewport()->width();
        state.counters["map_h"] = m_view->viewport()->height();
        state.counters["stars"] = m_view->m_pDoc ? m_view->m_pDoc->GetStarCount() : 0;
    }

private:
    CParallaxisApp m_app;
    CMainFrame* m_frame = nullptr;
    CParallaxisView* m_view = nullptr;
    bool m_ok = false;
};

}  // namespace bench
