#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QStringView>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/FontTables.h"

class QPainter;

namespace px {

// The ink of a text in one font: one bit per pixel over its inked rows and columns only, with
// where that box sits relative to the pen position on the base line. The bits are shared.
struct TextInk {
    std::uint64_t font = 0;  // serial of the font (see SharedFontOf); 0 for none
    int advance = 0;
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

// Draws texts with Qt, without antialiasing, onto a scratch image and reads their ink back.
// One painter stays on the scratch image: beginning one per text costs more than the text.
class CInkRenderer {
public:
    CInkRenderer();
    ~CInkRenderer();
    CInkRenderer(const CInkRenderer&) = delete;
    CInkRenderer& operator=(const CInkRenderer&) = delete;

    // The text drawn with its pen starting `fraction` 64ths of a pixel right of a whole pixel;
    // `fontKey` names `font` (the painter's font is set again only when it changes). The
    // advance is the one `metrics` gives. Texts wider than any image are drawn only as far.
    // `clipped`, when given, tells whether the ink reached the edge of the room drawn in, so
    // that some of it may be missing. `advance`, when known (not negative), is not measured.
    TextInk Render(const QFont& font, std::uint64_t fontKey, const QFontMetrics& metrics,
                   QString text, int fraction, CInkBlocks& blocks, bool* clipped = nullptr,
                   int advance = -1);
    // The room a text is drawn in around its pen position: ink outside it is cut off.
    struct Room {
        int left, top, right, bottom;  // right and bottom excluded
    };
    static Room RoomFor(int ascent, int descent, int advance);
    static constexpr int kMaxAdvance = 32767;  // no image is wider

private:
    QImage m_scratch;
    std::unique_ptr<QPainter> m_painter;  // on m_scratch while it is kept
    std::uint64_t m_painterKey = 0;
};

// The glyph inks of one font, shared by every surface that draws it: a text whose glyphs the
// font's layout tables leave as they stand (at most kerned by their advances) is put together
// from the ink of each glyph at the pen position it has in the text, pixel for pixel the ink
// Qt draws for the whole text, without shaping it.
class CGlyphInk {
public:
    enum class Result { Made, NeedsGlyphs, NeedsShaping };

    // `font` is the font as selected (its metrics give the advance), drawn without
    // antialiasing; both on images of the default resolution. With `everyFraction`, glyphs
    // get an ink for each pen fraction even where the font needs only one.
    explicit CGlyphInk(const QFont& font, bool everyFraction = false);
    ~CGlyphInk();
    CGlyphInk(const CGlyphInk&) = delete;
    CGlyphInk& operator=(const CGlyphInk&) = delete;

    bool Usable() const { return m_usable; }
    // Puts the text's ink together. With `mayDraw` false nothing is drawn or measured, so no
    // font is touched (any thread may call it): a glyph or pair not met before then gives
    // NeedsGlyphs. NeedsShaping: the text is to be drawn whole.
    Result Compose(QStringView text, bool mayDraw, CInkBlocks& blocks, TextInk& ink);

private:
    static constexpr int kChars = 256;
    static constexpr int kFractions = 64;
    static constexpr int kMaxGlyphs = 256;
    enum PairState : std::uint8_t { kUnknown, kPlain, kKerned, kShaped };
    struct Char {
        bool usable = false;
        std::uint32_t glyph = 0;
        std::int32_t advance = 0;  // in 64ths of a pixel
    };

    bool InkIgnoresFraction();
    bool SelfCheck();
    void DrawAhead();
    const TextInk* GlyphAt(int c, int fraction, bool mayDraw);
    // The pair's state, and for a kerned pair its first glyph's advance.
    PairState PairOf(int first, int second, bool mayDraw, std::int32_t& advance);
    std::int32_t MeasureKerned(int first, int second);  // under m_drawMutex

    QFont m_font;                  // as selected: gives the advances
    static const TextInk kCutOff;  // a glyph that does not fit the room it is drawn in
    QFont m_drawFont;              // without antialiasing
    bool m_usable = false;
    bool m_fractionFree = false;  // one ink per glyph serves every pen position
    CFontLayoutFacts m_facts;
    std::array<Char, kChars> m_chars;
    // By character, and by pen fraction too unless one ink serves them all.
    std::unique_ptr<std::atomic<const TextInk*>[]> m_glyphs;
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_pairs;  // kChars x kChars
    std::mutex m_drawMutex;  // over what follows, and every use of Qt's fonts here
    std::vector<std::unique_ptr<TextInk>> m_made;
    CInkBlocks m_blocks;
    std::unique_ptr<CInkRenderer> m_renderer;
    std::unique_ptr<QImage> m_device;         // the resolution the metrics are for
    std::unique_ptr<QFontMetrics> m_metrics;  // used under m_drawMutex only
    int m_ascent = 0;
    int m_descent = 0;
};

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
