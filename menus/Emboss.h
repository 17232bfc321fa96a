#pragma once

class CDrawingSurface;
class CImageList;
class QImage;

// The raster operation of the embossed look: a white source pixel keeps the destination, a
// black one takes the brush: (source AND destination) OR ((NOT source) AND brush).
constexpr unsigned kEmbossRop = 0x00B8074A;

// Draws a picture of the list engraved at (x, y): its shape in the highlight colour one pixel
// down and right, overlaid by the shape in the shadow colour. Without the colour flag the
// shape is every pixel the picture paints in a colour other than white.
void DrawEmbossedImage(CDrawingSurface& dc, const CImageList& images, int index, int x, int y,
                       bool inColor);

// The framework's radio-item check picture, or null.
QImage* GetRadioDotBitmap();
// Repaints the radio-item check picture in place as a small filled black circle on white.
void RepaintRadioDotBitmap();
