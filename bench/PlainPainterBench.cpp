#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <cmath>
#include <vector>

#include "bench/BenchSupport.h"

// The reference the program's speed is measured against: a plain Qt program drawing the same
// stars and name labels with QPainter and QStaticText, as an anaglyph, into a window-sized
// image.

namespace {

struct PlainAnaglyph {
    std::vector<bench::BallStar> stars;
    std::vector<QStaticText> labels;
    QImage image{bench::kWindowWidth, bench::kWindowHeight, QImage::Format_ARGB32_Premultiplied};
    QImage marks[2];  // a star's mark in each eye's colour
    QFont font{QStringLiteral("arial")};
    double radius = 0;
    int drawn = 0;

    explicit PlainAnaglyph(int count) : stars(bench::BallStars(count)) {
        font.setPointSize(8);
        for (const bench::BallStar& s : stars) {
            radius = std::max(radius, std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z));
        }
        const QColor inks[2] = {Qt::red, Qt::cyan};
        for (int eye = 0; eye < 2; ++eye) {
            marks[eye] = QImage(15, 15, QImage::Format_ARGB32_Premultiplied);
            marks[eye].fill(Qt::transparent);
            QPainter mark(&marks[eye]);
            mark.setPen(inks[eye]);
            mark.drawLine(7, 0, 7, 14);
            mark.drawLine(0, 7, 14, 7);
        }
        MakeLabels();
    }

    void MakeLabels() {
        labels.clear();
        labels.reserve(stars.size());
        for (const bench::BallStar& s : stars) {
            labels.emplace_back(QString::fromLatin1(s.name));
            labels.back().setPerformanceHint(QStaticText::AggressiveCaching);
        }
    }

    // Both eyes' pictures of the stars seen from `azimuth` degrees, red then cyan drawn over
    // white as QPainter draws by default, each star's mark with its name to the right.
    void Draw(double azimuth) {
        const double a = azimuth * M_PI / 180.0;
        const double distance = 2.2 * radius;
        const double focal = 0.8 * image.width();
        const double separation = 0.02 * radius;
        const double cx = image.width() / 2.0;
        const double cy = image.height() / 2.0;
        const QColor inks[2] = {Qt::red, Qt::cyan};
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        drawn = 0;
        for (int eye = 0; eye < 2; ++eye) {
            painter.setPen(inks[eye]);
            const double offset = eye == 0 ? -separation : separation;
            for (size_t i = 0; i < stars.size(); ++i) {
                const bench::BallStar& s = stars[i];
                const double right = s.x * std::cos(a) - s.y * std::sin(a) - offset;
                const double depth = distance - (s.x * std::sin(a) + s.y * std::cos(a));
                const int x = static_cast<int>(cx + focal * right / depth);
                const int y = static_cast<int>(cy - focal * s.z / depth);
                if (x < -100 || y < -20 || x >= image.width() || y >= image.height() + 20) {
                    continue;
                }
                ++drawn;
                painter.drawImage(x - 7, y - 7, marks[eye]);
                painter.drawStaticText(x + 7, y - 10, labels[i]);
            }
        }
    }
};

// One azimuth step. Argument 2, 1: the labels are kept from frame to frame (a later step);
// 0: made anew for each frame (the first picture).
void BM_PlainQPainterAnaglyphStep(benchmark::State& state) {
    PlainAnaglyph plain(static_cast<int>(state.range(0)));
    const bool kept = state.range(1) != 0;
    double azimuth = 270;
    plain.Draw(azimuth);
    for (auto _ : state) {
        if (!kept) {
            plain.MakeLabels();
        }
        azimuth += 1;
        plain.Draw(azimuth);
        benchmark::DoNotOptimize(plain.image.constBits());
    }
    state.counters["drawn"] = plain.drawn;
}
BENCHMARK(BM_PlainQPainterAnaglyphStep)
    ->ArgsProduct({{32767, 81440}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::MinMax);

}  // namespace
