#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QTextLayout>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

class QPainter;

namespace px {

// The ink of a text in one font: one bit per pixel over its inked rows and columns only, with
// where that box sits relative to the pen position on the base line. The bits are shared.
struct TextInk {
    static constexpr int kUnmeasured = INT_MIN;
    std::uint64_t font = 0;  // serial of the font (see SharedFontOf); 0 for none
    // In the font as selected; a text put together from glyphs is measured the first time its
    // alignment or background needs it.
    int advance = kUnmeasured;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int words = 0;  // 64-bit words per row
    std::shared_ptr<const std::uint64_t[]> bits;
};

// Small inks are carved from shared blocks in the order they are made, so that texts drawn in
// that order read their ink as one stream.
class CInkBlocks {
public:
    std::shared_ptr<std::uint64_t[]> Allocate(std::size_t words);

private:
    static constexpr std::size_t kBlockWords = 8192;
    std::shared_ptr<std::uint64_t[]> m_block;
    std::size_t m_used = kBlockWords;
};

// Draws texts and glyphs with Qt, without antialiasing, onto a scratch image and reads their
// ink back. One painter stays on the scratch image: beginning one per text costs more than the
// text. The fonts it is given belong to the thread that uses it.
class CInkRenderer {
public:
    CInkRenderer();
    ~CInkRenderer();
    CInkRenderer(const CInkRenderer&) = delete;
    CInkRenderer& operator=(const CInkRenderer&) = delete;

    // The room a text is drawn in around its pen position: ink outside it is cut off.
    struct Room {
        int left, top, right, bottom;  // right and bottom excluded
    };
    static Room RoomFor(int ascent, int descent, int advance);
    static constexpr int kMaxAdvance = 32767;  // no image is wider

    // The whole text with its pen on a whole pixel; `fontKey` names `font` (the painter's font
    // is set again only when it changes). The advance is the one `metrics` gives. Texts wider
    // than any image are drawn only as far.
    TextInk Render(const QFont& font, std::uint64_t fontKey, const QFontMetrics& metrics,
                   QString text, CInkBlocks& blocks);
    // One glyph of `raw` with its pen `x64` and `y64` 64ths of a pixel right of and below a
    // whole pixel of the base line. False when its ink reached the edge of `room`, so that some
    // of it may be missing.
    bool RenderGlyph(const QRawFont& raw, quint32 glyph, int x64, int y64, const Room& room,
                     CInkBlocks& blocks, TextInk& ink);

private:
    QPainter& PainterFor(int width, int height);
    // Reads the ink of the first `width` x `height` pixels, the pen at (`penX`, `baseLine`),
    // and clears them; `clipped` tells whether it touched their edge.
    TextInk ReadInk(int width, int height, int penX, int baseLine, CInkBlocks& blocks,
                    bool* clipped);

    QImage m_scratch;
    std::unique_ptr<QPainter> m_painter;  // on m_scratch while it is kept
    std::uint64_t m_painterKey = 0;
};

// The glyph inks of one font, shared by every surface that draws it on images of the default
// resolution. A text is laid out by Qt, and where Qt draws its glyphs one by one from its glyph
// cache (all of them in the font itself, none in a fallback), its ink is put together from the
// ink of each glyph at its pen position: the very pixels Qt draws for the whole text. Each glyph
// is drawn once for each pen fraction it is met at.
class CGlyphInk {
public:
    // `font` is the font as selected, drawn without antialiasing.
    explicit CGlyphInk(const QFont& font);
    ~CGlyphInk();
    CGlyphInk(const CGlyphInk&) = delete;
    CGlyphInk& operator=(const CGlyphInk&) = delete;

    // Whether Qt draws the font's glyphs from its glyph cache at this size, and nothing but
    // them; larger glyphs are filled as outlines, and only the whole text gives Qt's pixels.
    bool Usable() const { return m_usable; }

    // The room each glyph is drawn in. A text is put together only when the box of each of its
    // glyphs (QRawFont::boundingRect), moved by its pen's fraction and rounded out to whole
    // pixels, leaves the room's outermost pixels free; else Qt draws it whole.
    const CInkRenderer::Room& GlyphRoom() const { return m_glyphRoom; }
    static bool InRoom(const QRectF& box, int x64, int y64, const CInkRenderer::Room& room);

    // Puts the text's ink together; false when the text is to be drawn whole. Any number of
    // threads may call it at once. Each lays out with fonts of its own, made on it the first
    // time and released on it when it ends.
    bool Compose(QStringView text, CInkBlocks& blocks, TextInk& ink);

    // How many fonts the calling thread keeps laid-out state for.
    static std::size_t FontsKeptByThisThread();

    class Layouter;  // what a thread keeps of one font

private:
    struct Placed;
    Layouter& ThisThreadsLayouter();
    const TextInk* GlyphInk(Layouter& own, const QRawFont& raw, quint32 glyph, int x64, int y64);

    QFont m_drawFont;  // without antialiasing
    bool m_usable = false;
    CInkRenderer::Room m_glyphRoom{};
    const std::uint64_t m_serial;               // names this font's state on each thread
    const std::shared_ptr<const bool> m_alive;  // expires with the font
    std::mutex m_mutex;                         // over the glyph inks
    // By glyph and pen fraction; never removed, so that layouters may keep pointers to them.
    std::unordered_map<std::uint64_t, TextInk> m_glyphs;
};

// The calling thread's renderer of whole texts, released when the thread ends.
CInkRenderer& ThisThreadsInkRenderer();

// A copy of the font with a private of its own: metrics of a font shared with other threads
// would have its engine looked up anew on every use.
QFont OwnFontCopy(const QFont& font);

// What every surface shares about a font at a resolution: one serial for them all, so that a
// text prepared on one surface (a part drawn on another thread) counts as prepared on all; a
// serial is never given to another font. `dpi` is 0 for the screen's.
struct SharedFontFacts {
    std::uint64_t serial = 0;
    int ascent = 0;
    int descent = 0;
    // Glyph inks for texts drawn on images of the default resolution; null for others.
    std::shared_ptr<CGlyphInk> glyphs;
};
// The facts of a font as drawn on `image` (null: the screen). Whichever thread asks first
// measures the font; later calls from any thread only look it up.
std::shared_ptr<const SharedFontFacts> SharedFontOf(const QFont& font, const QImage* image);

}  // namespace px
