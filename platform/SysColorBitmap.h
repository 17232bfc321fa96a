#pragma once

#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QString>
#include <vector>

// Pictures drawn in the four greys follow the current button colours: black becomes the
// button text, dark grey the shadow, white the highlight, and light grey the button face,
// which is left transparent so the face drawn below shows.
QImage LoadSysColorBitmap(const QString& path, const QPalette& palette);

// Cuts a toolbar strip into `count` pictures of `width` by `height`, left to right; a strip
// too short gives null pictures for the missing ones.
std::vector<QImage> SplitToolbarStrip(const QImage& strip, int width, int height, int count);
