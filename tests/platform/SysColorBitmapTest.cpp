#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QTemporaryDir>

#include "platform/SysColorBitmap.h"

TEST(SysColorBitmap, TheFourGreysFollowTheButtonColoursAndTheFaceIsTransparent) {
    QTemporaryDir dir;
    QImage strip(5, 1, QImage::Format_RGB32);
    const QRgb greys[] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                          qRgb(255, 255, 255), qRgb(200, 10, 10)};
    for (int x = 0; x < 5; ++x) {
        strip.setPixel(x, 0, greys[x]);
    }
    const QString path = dir.filePath(QStringLiteral("strip.png"));
    ASSERT_TRUE(strip.save(path));

    QPalette palette;
    palette.setColor(QPalette::ButtonText, QColor(1, 2, 3));
    palette.setColor(QPalette::Dark, QColor(4, 5, 6));
    palette.setColor(QPalette::Light, QColor(7, 8, 9));
    const QImage mapped = LoadSysColorBitmap(path, palette);
    EXPECT_EQ(mapped.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(mapped.pixel(1, 0), qRgb(4, 5, 6));
    EXPECT_EQ(qAlpha(mapped.pixel(2, 0)), 0);
    EXPECT_EQ(mapped.pixel(3, 0), qRgb(7, 8, 9));
    EXPECT_EQ(mapped.pixel(4, 0), qRgb(200, 10, 10));
    EXPECT_TRUE(LoadSysColorBitmap(dir.filePath(QStringLiteral("none.png")), palette).isNull());
}

TEST(SysColorBitmap, AStripIsCutIntoItsPicturesLeftToRight) {
    QImage strip(48, 15, QImage::Format_RGB32);
    for (int k = 0; k < 3; ++k) {
        strip.setPixel(k * 16, 0, qRgb(k, 0, 0));
    }
    const std::vector<QImage> pictures = SplitToolbarStrip(strip, 16, 15, 4);
    ASSERT_EQ(pictures.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pictures[k].size(), QSize(16, 15));
        EXPECT_EQ(pictures[k].pixel(0, 0), qRgb(k, 0, 0));
    }
    EXPECT_TRUE(pictures[3].isNull());
}
