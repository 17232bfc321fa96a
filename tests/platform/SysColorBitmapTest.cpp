/*
 * Checks LoadSysColorBitmap, which loads a picture and gives the button palette's colours to its
 * greys. Black becomes ButtonText, mid grey becomes Dark, white becomes Light and light grey
 * becomes transparent. Other colours stay as they are, and a missing file gives a null image. Also
 * checks that SplitToolbarStrip cuts a strip into pictures of one size, starting from the left.
 */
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
    // A colour that is none of the four greys is left as it is.
    EXPECT_EQ(mapped.pixel(4, 0), qRgb(200, 10, 10));
    EXPECT_TRUE(LoadSysColorBitmap(dir.filePath(QStringLiteral("none.png")), palette).isNull());
}

// A resource picture is made once for each set of colours: loaded again it is the same, and
// other button colours still give it in those colours.
TEST(SysColorBitmap, AResourcePictureFollowsTheColoursOfEachLoad) {
    const QString path = QStringLiteral(":/images/toolbar128.png");
    const QImage plain(path);
    ASSERT_FALSE(plain.isNull());
    QPoint black(-1, -1);
    for (int y = 0; y < plain.height() && black.x() < 0; ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // The mask drops the alpha byte, so black is found however opaque it is.
            if ((plain.pixel(x, y) & 0x00FFFFFFu) == 0) {
                black = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(black.x(), 0);
    // The third load asks again for the first colours, after a load with different colours in
    // between.
    for (const QColor& text : {QColor(1, 2, 3), QColor(40, 50, 60), QColor(1, 2, 3)}) {
        QPalette palette;
        palette.setColor(QPalette::ButtonText, text);
        const QImage mapped = LoadSysColorBitmap(path, palette);
        EXPECT_EQ(mapped.pixel(black), text.rgb());
        EXPECT_EQ(mapped.size(), plain.size());
    }
}

TEST(SysColorBitmap, AStripIsCutIntoItsPicturesLeftToRight) {
    QImage strip(48, 15, QImage::Format_RGB32);
    for (int k = 0; k < 3; ++k) {
        // Each picture's top-left pixel is marked with its own red value k.
        strip.setPixel(k * 16, 0, qRgb(k, 0, 0));
    }
    // Four pictures are asked of a 48-pixel strip of 16-pixel pictures. Three fit, at x = 0, 16
    // and 32, so the fourth is null.
    const std::vector<QImage> pictures = SplitToolbarStrip(strip, 16, 15, 4);
    ASSERT_EQ(pictures.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pictures[k].size(), QSize(16, 15));
        EXPECT_EQ(pictures[k].pixel(0, 0), qRgb(k, 0, 0));
    }
    EXPECT_TRUE(pictures[3].isNull());
}
