/*
 * Recolours pictures drawn in four fixed greys to a palette's button colours, and cuts toolbar
 * strips into equal pictures. LoadSysColorBitmap reads three colours from the active palette
 * group. A file path is recoloured on every call; a Qt resource path is first looked up in a
 * process-wide list keyed by path and all three colours, and is made and stored only on a miss.
 */
#include "platform/SysColorBitmap.h"

#include <vector>

namespace {

// Pictures of the resources already made, by name and colours: the frame and the menus both
// load the toolbar strips, and each is decoded and recoloured once.
struct MadeBitmap {
    QString path;
    QRgb colours[3];
    QImage image;
};

QImage MakeSysColorBitmap(const QString& path, QRgb text, QRgb shadow, QRgb highlight) {
    QImage image(path);
    if (image.isNull()) {
        return image;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is masked off, so a pixel matches by its RGB alone; any other colour, such as
            // 0x404040, stays as drawn.
            switch (line[x] & 0x00FFFFFFu) {
                case 0x000000:
                    line[x] = text;
                    break;
                case 0x808080:
                    line[x] = shadow;
                    break;
                case 0xC0C0C0:
                    // Zero is fully transparent.
                    line[x] = 0;
                    break;
                case 0xFFFFFF:
                    line[x] = highlight;
                    break;
                default:
                    break;
            }
        }
    }
    return image;
}

}  // namespace

QImage LoadSysColorBitmap(const QString& path, const QPalette& palette) {
    const QRgb text = palette.color(QPalette::Active, QPalette::ButtonText).rgb();
    const QRgb shadow = palette.color(QPalette::Active, QPalette::Dark).rgb();
    const QRgb highlight = palette.color(QPalette::Active, QPalette::Light).rgb();
    if (!path.startsWith(QLatin1String(":/"))) {
        return MakeSysColorBitmap(path, text, shadow, highlight);  // a file may change
    }
    // Grows by one entry for each new path and colour set and is never emptied; a resource that
    // fails to decode is stored as a null image too.
    static std::vector<MadeBitmap> made;
    for (const MadeBitmap& entry : made) {
        if (entry.path == path && entry.colours[0] == text && entry.colours[1] == shadow &&
            entry.colours[2] == highlight) {
            return entry.image;
        }
    }
    QImage image = MakeSysColorBitmap(path, text, shadow, highlight);
    made.push_back({path, {text, shadow, highlight}, image});
    return image;
}

std::vector<QImage> SplitToolbarStrip(const QImage& strip, int width, int height, int count) {
    std::vector<QImage> pictures;
    pictures.reserve(count);
    for (int k = 0; k < count; ++k) {
        // With width 16, a strip 40 wide and count 3, k=0 and k=1 fit (16 and 32 ≤ 40), while k=2
        // needs 48 and gives a null picture; a strip shorter than `height` gives only nulls.
        if ((k + 1) * width <= strip.width() && height <= strip.height()) {
            pictures.push_back(strip.copy(k * width, 0, width, height));
        } else {
            pictures.emplace_back();
        }
    }
    return pictures;
}
