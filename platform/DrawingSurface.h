#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/TextInk.h"
#include "platform/WinTypes.h"

// Device-context constants, with the values the system keeps.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int R2_MASKPEN = 9;
constexpr int R2_COPYPEN = 13;

constexpr int PS_SOLID = 0;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;
constexpr std::uint32_t SRCAND = 0x008800C6;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A cosmetic pen: every width draws one pixel wide.
struct CPen {
    int style = PS_SOLID;  // PS_SOLID, PS_DOT or PS_NULL
    int width = 0;
    COLORREF color = 0;

    CPen() = default;
    CPen(int penStyle, int penWidth, COLORREF penColor)
        : style(penStyle), width(penWidth), color(penColor) {}
    friend bool operator==(const CPen&, const CPen&) = default;
};

// A text shaped once for one font of a surface, so that drawing it again needs neither shaping
// nor a look-up: labels drawn every render keep one each. A copy shares the ink.
class CPreparedText {
public:
    CPreparedText() = default;
    const QString& Text() const { return m_text; }

private:
    friend class CDrawingSurface;
    px::TextInk m_mask;
    QString m_text;
};

// A memory device context over an image selected into it. Colour images are Format_RGB32
// (Format_ARGB32 is accepted and drawn as opaque colour; other formats are converted in place
// when selected); monochrome images are the Format_Grayscale8 images made by
// CreateMonochromeBitmap, one byte per pixel holding 0 (black, bit 0) or 255 (white, bit 1).
//
// Logical coordinates are offset by the viewport origin; the clip rectangle is in device
// (image) coordinates. The selected image may hold only a part of a larger picture (see
// SelectPart): device coordinates are then the picture's, and everything drawn comes out
// exactly as it would on the whole picture, clipped to the part. Everything writes straight into
// the image; text is shaped by Qt once per font and string (without antialiasing) and kept as an
// ink mask. With no image selected every drawing call is a no-op.
class CDrawingSurface {
public:
    CDrawingSurface();
    explicit CDrawingSurface(QImage* image);
    ~CDrawingSurface();
    CDrawingSurface(const CDrawingSurface&) = delete;
    CDrawingSurface& operator=(const CDrawingSurface&) = delete;

    // --- Images -------------------------------------------------------------------------
    // Selects the image to draw into (not owned; may be null); returns the previous one.
    QImage* SelectBitmap(QImage* image);
    // Selects an image that holds the part of a picture of `pictureSize` whose top-left pixel
    // is `partOrigin`; device coordinates and the clip stay the picture's. Returns the
    // previous image. SelectBitmap(image) is the part at (0, 0) of a picture of its own size.
    QImage* SelectPart(QImage* image, const QPoint& partOrigin, const QSize& pictureSize);
    QPoint PartOrigin() const { return m_partOrigin; }
    QSize PictureSize() const { return m_pictureSize; }
    QImage* GetBitmap() const { return m_image; }
    // Width and height of the selected image (0 when none).
    int Width() const;
    int Height() const;
    bool IsMonochrome() const { return m_mono; }
    // A bitmap of the selected image's kind (colour, or monochrome on a monochrome surface),
    // filled black.
    QImage CreateCompatibleBitmap(int width, int height) const;
    // A colour bitmap (Format_RGB32) filled black.
    static QImage CreateColorBitmap(int width, int height);
    // A monochrome bitmap (one bit per pixel in meaning), filled black (0).
    static QImage CreateMonochromeBitmap(int width, int height);
    static bool IsMonochromeImage(const QImage& image);

    // --- State ----------------------------------------------------------------------------
    // Each setter returns the previous value.
    QFont SelectFont(const QFont& font);
    const QFont& GetFont() const { return m_state.font; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_state.textAlign; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    int SetROP2(int rop);
    int GetROP2() const { return m_state.rop2; }
    CPen SelectPen(const CPen& pen);
    const CPen& GetPen() const { return m_state.pen; }

    // Clip rectangle in device coordinates, right and bottom edges excluded.
    void SelectClipRect(const QRect& rect);
    void SelectClipRect(int left, int top, int right, int bottom);
    // Removes the clip rectangle (selects no region): the whole image is drawable.
    void SelectNoClip();
    std::optional<QRect> GetClipRect() const { return m_state.clip; }
    // Where drawing can still change a pixel, in logical coordinates: the clip within the
    // selected image (or part). Empty when nothing can.
    QRect GetDrawableArea() const;

    QPoint SetViewportOrg(int x, int y);
    QPoint SetViewportOrg(const QPoint& origin) { return SetViewportOrg(origin.x(), origin.y()); }
    QPoint GetViewportOrg() const { return m_state.viewportOrg; }

    // Back to the state of a new surface: default font, alignment, background, colours,
    // raster operation and pen, no clip, viewport origin (0, 0), position (0, 0).
    void ResetState();

    // Saves font, alignment, background mode and colour, text colour, raster operation, pen,
    // clip, viewport origin and current position; returns the save level (1, 2, ...).
    int SaveDC();
    // Restores the state of a save level (a negative level counts back from the last save:
    // -1 is the last); that level and the ones above it are discarded. False if no such level.
    bool RestoreDC(int savedDC);

    // --- Lines and arcs -------------------------------------------------------------------
    // Lines use the selected pen and raster operation; the end pixel is not drawn.
    QPoint MoveTo(int x, int y);
    QPoint MoveTo(const QPoint& p) { return MoveTo(p.x(), p.y()); }
    void LineTo(int x, int y);
    void LineTo(const QPoint& p) { LineTo(p.x(), p.y()); }
    QPoint GetCurrentPosition() const;
    // A line between points given as doubles, each truncated toward zero (never wrapped);
    // non-finite coordinates draw nothing. Leaves the current position at the end point.
    void DrawLineD(double x0, double y0, double x1, double y1);
    // The same in a solid one-pixel pen of the given colour; the selected pen is kept.
    void DrawLineD(double x0, double y0, double x1, double y1, COLORREF color);
    // Elliptic arc in the box (left, top)-(right, bottom), right and bottom excluded, drawn
    // counter-clockwise from the ray through (xStart, yStart) to the ray through (xEnd, yEnd);
    // equal rays give the full ellipse. Uses the pen colour and the raster operation; the pen
    // style is not applied to arcs.
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    // The full ellipse outline in the same box (the surface keeps no brush: the inside is left
    // untouched).
    void Ellipse(int left, int top, int right, int bottom);

    // --- Fills and pixels -----------------------------------------------------------------
    // Fills (x, y, cx, cy) with the colour, ignoring the raster operation; like the system's
    // own it leaves the background colour set to the fill colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillSolidRect(const QRect& rect, COLORREF color);
    // Pixels in logical coordinates; SetPixel honours the clip, not the raster operation.
    // GetPixel gives CLR_INVALID outside the image; a monochrome pixel reads 0 or 0xFFFFFF.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);

    // --- Text ------------------------------------------------------------------------------
    // Draws the text with the selected font and text colour, placed by the text alignment
    // relative to (x, y); in OPAQUE mode the text cell (advance width by ascent + descent) is
    // filled with the background colour first. The raster operation does not apply.
    void TextOut(int x, int y, const QString& text);
    // The text shaped for the selected font. A surface prepares and draws on one thread at a
    // time; surfaces on other threads may prepare texts of the same font at once.
    CPreparedText PrepareText(const QString& text) const;
    // True when the text was prepared for the selected font, so drawing it costs no look-up.
    bool IsPrepared(const CPreparedText& text) const;
    // Draws exactly as TextOut of the text does; a text prepared for another font is shaped
    // anew for the selected one.
    void TextOut(int x, int y, const CPreparedText& text);
    // Advance width and height (ascent + descent) of the text in the selected font.
    QSize GetTextExtent(const QString& text) const;
    int GetTextAscent() const;
    int GetTextDescent() const;

    // The masks of every surface's texts are bounded together; past the bound the surface
    // holding the most gives them back, at its next text. Returns the previous bound.
    static std::size_t SetTextCacheBound(std::size_t bytes);
    // What this surface's text masks take, as the bound counts it, once it gave back what it
    // was asked to.
    std::size_t TextCacheBytes() const;

    // --- Block transfers -------------------------------------------------------------------
    // Copies (xSrc, ySrc, width, height) of the source surface to (x, y) with SRCCOPY, SRCAND
    // or SRCPAINT, clipped to both images and this surface's clip. Colour to monochrome: a
    // source pixel equal to the source's background colour becomes 1 (white), others 0.
    // Monochrome to colour: 1 becomes this surface's background colour, 0 its text colour.
    // False for an unknown raster code or when either surface has no image.
    bool BitBlt(int x, int y, int width, int height, const CDrawingSurface& source, int xSrc,
                int ySrc, std::uint32_t rop);

    // The picture (from its top-left corner) with every pixel of the transparent colour left
    // out: the same result as the mask sequence (mask by SRCCOPY, SRCAND of mask and picture,
    // SRCAND and SRCPAINT onto this surface) in one pass, without work bitmaps. Honours the
    // clip and the viewport origin; leaves the colours unchanged.
    bool TransparentBlt(int x, int y, int width, int height, const QImage& picture,
                        COLORREF transparent);

private:
    struct State {
        QFont font;
        unsigned textAlign = TA_LEFT | TA_TOP;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF textColor = RGB(0, 0, 0);
        int rop2 = R2_COPYPEN;
        CPen pen;
        std::optional<QRect> clip;
        QPoint viewportOrg;
        std::int64_t curX = 0;
        std::int64_t curY = 0;
    };

    struct DeviceRect {
        int left, top, right, bottom;  // right and bottom excluded
    };

    // The drawable area in picture coordinates (picture and clip), and the same in the
    // selected image's own pixels (also within the image).
    DeviceRect PictureDrawableRect() const;
    DeviceRect DrawableRect() const;
    // Logical to image pixels: the viewport origin less the part's origin.
    std::int64_t OrgX() const { return std::int64_t{m_state.viewportOrg.x()} - m_partOrigin.x(); }
    std::int64_t OrgY() const { return std::int64_t{m_state.viewportOrg.y()} - m_partOrigin.y(); }
    // Fills image pixels [left, right) x [top, bottom) within the drawable area.
    void FillImageRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       COLORREF color);
    std::uint8_t* Bits();
    void DrawLine64(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawLineClippedD(double x0, double y0, double x1, double y1);
    void PlotEllipse(int left, int top, int right, int bottom, bool full, double startAngle,
                     double endAngle);
    // The selected font as the text cache knows it, with its metrics on the selected image.
    struct FontInfo {
        std::uint64_t serial = 0;  // 0 until looked up
        int ascent = 0;
        int descent = 0;
        px::CGlyphInk* glyphs = nullptr;
    };
    const FontInfo& CurrentFont() const;
    // Made on first use only: a surface that stamps prepared texts never touches the font.
    const QFontMetrics& Metrics() const;
    px::TextInk& MaskOf(const QString& text) const;
    bool NeedsAdvance() const;  // by the alignment or the background
    // Measured once and kept in the cached mask.
    int AdvanceOf(px::TextInk& kept, const QString& text) const;
    void DrawMask(int x, int y, const px::TextInk& mask, const FontInfo& font, int advance);

    QImage* m_image = nullptr;
    QPoint m_partOrigin;
    QSize m_pictureSize;
    bool m_mono = false;
    std::uint8_t* m_bits = nullptr;
    qsizetype m_stride = 0;
    State m_state;
    std::vector<State> m_saved;
    std::vector<QPoint> m_outline;  // the last ellipse outline, relative to its box
    int m_outlineWidth = 0;
    int m_outlineHeight = 0;
    struct TextCache;
    mutable std::unique_ptr<TextCache> m_text;
    mutable FontInfo m_font;
    // Metrics of the last few fonts used; labels switch between two fonts per star.
    struct FontMetricsEntry {
        QFont font;
        QFontMetrics metrics;
    };
    mutable std::vector<FontMetricsEntry> m_metrics;
};
