#include "platform/TextInk.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace px {

std::shared_ptr<std::uint64_t[]> CInkBlocks::Allocate(std::size_t words) {
    if (words > kBlockWords / 8) {
        return std::make_shared<std::uint64_t[]>(words);
    }
    if (m_used + words > kBlockWords) {
        m_block = std::make_shared<std::uint64_t[]>(kBlockWords);
        m_used = 0;
    }
    std::shared_ptr<std::uint64_t[]> ink(m_block, m_block.get() + m_used);
    m_used += words;
    return ink;
}

// --- Drawing a text -----------------------------------------------------------------------

CInkRenderer::CInkRenderer() = default;
CInkRenderer::~CInkRenderer() = default;

namespace {

constexpr std::uint32_t kBlack = 0xff000000u;

// A scratch pixel is ink when its blue byte is over half: the text is white on black.
bool Inked(std::uint32_t pixel) {
    return (pixel & 0x80) != 0;
}

}  // namespace

CInkRenderer::Room CInkRenderer::RoomFor(int ascent, int descent, int advance) {
    const int cellHeight = ascent + descent;
    const int mx = cellHeight / 2 + 2;  // room for overhanging ink
    const int my = cellHeight / 4 + 2;
    return {-mx, -(my + ascent), std::min(advance, kMaxAdvance) + mx, cellHeight - ascent + my};
}

TextInk CInkRenderer::Render(const QFont& font, std::uint64_t fontKey, const QFontMetrics& metrics,
                             QString text, int fraction, CInkBlocks& blocks, bool* clipped,
                             int advance) {
    TextInk ink;
    ink.advance = advance >= 0 ? advance : metrics.horizontalAdvance(text);
    if (ink.advance > kMaxAdvance) {
        // Only the part that can show on any image is drawn.
        text.truncate(
            static_cast<qsizetype>(static_cast<double>(text.size()) * kMaxAdvance / ink.advance));
    }
    // A pen between pixels takes one column more.
    const Room room = RoomFor(metrics.ascent(), metrics.descent(), ink.advance);
    const int mx = -room.left;
    const int baseLine = -room.top;
    const int w = room.right - room.left + (fraction > 0 ? 1 : 0);
    const int h = room.bottom - room.top;
    if (m_scratch.width() < w || m_scratch.height() < h) {
        m_painter.reset();
        m_scratch = QImage(std::max({w, m_scratch.width(), 256}),
                           std::max({h, m_scratch.height(), 64}), QImage::Format_RGB32);
        m_scratch.fill(kBlack);  // and kept black: each text's ink is cleared once read
    }
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_scratch);
        m_painter->setRenderHint(QPainter::TextAntialiasing, false);
        m_painter->setPen(Qt::white);
        m_painterKey = 0;
    }
    if (m_painterKey != fontKey) {
        m_painter->setFont(font);
        m_painterKey = fontKey;
    }
    m_painter->setClipRect(0, 0, w, h);
    m_painter->drawText(QPointF(mx + fraction / 64.0, baseLine), text);

    auto* const scratch = reinterpret_cast<std::uint32_t*>(m_scratch.bits());
    const qsizetype pitch = m_scratch.bytesPerLine() / 4;
    // The ink box first, then the bits of just that box.
    int firstRow = h, lastRow = -1, firstColumn = w, lastColumn = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = scratch + y * pitch;
        std::uint32_t any = 0;
        for (int x = 0; x < w; ++x) {
            any |= row[x];
        }
        if (!Inked(any)) {
            continue;
        }
        firstRow = std::min(firstRow, y);
        lastRow = y;
        int left = 0;
        while (!Inked(row[left])) {
            ++left;
        }
        int right = w - 1;
        while (!Inked(row[right])) {
            --right;
        }
        firstColumn = std::min(firstColumn, left);
        lastColumn = std::max(lastColumn, right);
    }
    if (lastRow < 0) {
        return ink;
    }
    if (clipped) {
        *clipped = firstRow == 0 || lastRow == h - 1 || firstColumn == 0 || lastColumn == w - 1;
    }
    ink.left = firstColumn - mx;
    ink.top = firstRow - baseLine;
    ink.width = lastColumn - firstColumn + 1;
    ink.height = lastRow - firstRow + 1;
    ink.words = (ink.width + 63) / 64;
    std::shared_ptr<std::uint64_t[]> bits =
        blocks.Allocate(static_cast<std::size_t>(ink.words) * ink.height);
    for (int r = 0; r < ink.height; ++r) {
        std::uint32_t* row = scratch + (firstRow + r) * pitch + firstColumn;
        std::uint64_t* out = bits.get() + static_cast<std::size_t>(r) * ink.words;
        for (int column = 0; column < ink.width; ++column) {
            if (Inked(row[column])) {
                out[column / 64] |= std::uint64_t{1} << (column % 64);
            }
        }
        std::fill(row, row + ink.width, kBlack);
    }
    ink.bits = std::move(bits);
    return ink;
}

// --- Texts put together from glyphs -------------------------------------------------------

namespace {

// Characters a star name or a number can hold that shape as they stand: printable Latin-1,
// not the no-break space and soft hyphen (which a shaper treats apart).
bool MayCompose(int c) {
    return (c >= 0x20 && c < 0x7F) || (c > 0xA0 && c <= 0xFF && c != 0xAD);
}

// An advance in 64ths of a pixel, if it is a whole number of them (Qt's own unit).
bool InSixtyFourths(qreal advance, std::int32_t& out) {
    const double scaled = std::ldexp(static_cast<double>(advance), 6);
    if (!(std::abs(scaled) < 1 << 24) || scaled != std::floor(scaled)) {
        return false;
    }
    out = static_cast<std::int32_t>(scaled);
    return true;
}

bool SameInk(const TextInk& a, const TextInk& b) {
    const std::size_t words = static_cast<std::size_t>(a.words) * a.height;
    return a.advance == b.advance && a.left == b.left && a.top == b.top && a.width == b.width &&
           a.height == b.height &&
           (words == 0 || std::equal(a.bits.get(), a.bits.get() + words, b.bits.get()));
}

// Ors `ink` into the text's bits with its box's left column at `x` and top row at `y`.
void OrInk(const TextInk& ink, int x, int y, std::uint64_t* bits, int words) {
    const int shift = x % 64;
    for (int r = 0; r < ink.height; ++r) {
        const std::uint64_t* from = ink.bits.get() + static_cast<std::size_t>(r) * ink.words;
        std::uint64_t* to = bits + static_cast<std::size_t>(y + r) * words + x / 64;
        for (int w = 0; w < ink.words; ++w) {
            const std::uint64_t word = from[w];
            to[w] |= word << shift;
            if (shift != 0 && x / 64 + w + 1 < words) {
                to[w + 1] |= word >> (64 - shift);
            }
        }
    }
}

}  // namespace

const TextInk CGlyphInk::kCutOff;

CGlyphInk::CGlyphInk(const QFont& font, bool everyFraction)
    : m_font(font),
      m_drawFont(font),
      m_pairs(new std::atomic<std::uint32_t>[kChars * kChars]),
      m_renderer(std::make_unique<CInkRenderer>()),
      m_device(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    m_drawFont.setStyleStrategy(QFont::NoAntialias);
    for (int i = 0; i < kChars * kChars; ++i) {
        m_pairs[i].store(kUnknown, std::memory_order_relaxed);
    }
    // Spacing, case changes and other families for missing characters all act on the text as
    // a whole.
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
        font.capitalization() != QFont::MixedCase) {
        return;
    }
    const QRawFont raw = QRawFont::fromFont(m_drawFont);
    m_facts = CFontLayoutFacts::Read(raw);
    if (!m_facts.Readable()) {
        return;
    }
    m_metrics = std::make_unique<QFontMetrics>(m_font, m_device.get());
    m_ascent = m_metrics->ascent();
    m_descent = m_metrics->descent();
    const QFontMetricsF measured(m_font, m_device.get());
    const QFontMetricsF drawn(m_drawFont, m_device.get());
    for (int c = 0; c < kChars; ++c) {
        if (!MayCompose(c)) {
            continue;
        }
        const QChar ch(c);
        quint32 glyph = 0;
        int glyphs = 1;
        if (!raw.glyphIndexesForChars(&ch, 1, &glyph, &glyphs) || glyphs != 1 || glyph == 0 ||
            m_facts.ActsInContext(glyph)) {
            continue;
        }
        const QString text(ch);
        std::int32_t advance = 0;
        std::int32_t drawnAdvance = 0;
        if (!InSixtyFourths(measured.horizontalAdvance(text), advance) ||
            !InSixtyFourths(drawn.horizontalAdvance(text), drawnAdvance) ||
            advance != drawnAdvance || advance < 0) {
            continue;
        }
        m_chars[c] = {true, glyph, advance};
    }
    m_fractionFree = !everyFraction && InkIgnoresFraction();
    const int entries = kChars * (m_fractionFree ? 1 : kFractions);
    m_glyphs.reset(new std::atomic<const TextInk*>[entries]);
    for (int i = 0; i < entries; ++i) {
        m_glyphs[i].store(nullptr, std::memory_order_relaxed);
    }
    m_usable = SelfCheck();
    if (m_usable) {
        DrawAhead();
    }
}

CGlyphInk::~CGlyphInk() = default;

// A few texts put together and drawn whole must agree before anything is put together: the
// way Qt places glyphs could differ from what this assumes on another platform or version.
bool CGlyphInk::SelfCheck() {
    // Nothing is shared yet, so nothing here needs the lock.
    m_usable = true;
    static const char* const kSamples[] = {
        "HIP 1234567890",   "Gliese 581 c", "0.0/-6.25/1e+10", "Sol",
        "Alpha Centauri A", "Tau Ceti",     "WX UMa"};
    for (const char* sample : kSamples) {
        const QString text = QString::fromLatin1(sample);
        TextInk composed;
        if (Compose(text, true, m_blocks, composed) != Result::Made) {
            continue;
        }
        const TextInk whole = m_renderer->Render(m_drawFont, 1, *m_metrics, text, 0, m_blocks);
        if (!SameInk(composed, whole)) {
            return false;
        }
    }
    return true;
}

// Whether a glyph's ink is the same wherever between two pixels its pen starts: the font
// engine then places glyphs on whole pixels, so each needs one ink only. Round glyphs show it
// first when it is not so.
bool CGlyphInk::InkIgnoresFraction() {
    for (const char c : {'o', '0'}) {
        if (!m_chars[static_cast<unsigned char>(c)].usable) {
            continue;
        }
        const QString text(QLatin1Char{c});
        const int advance = (m_chars[static_cast<unsigned char>(c)].advance + 32) >> 6;
        const TextInk whole =
            m_renderer->Render(m_drawFont, 1, *m_metrics, text, 0, m_blocks, nullptr, advance);
        for (int fraction = 1; fraction < kFractions; ++fraction) {
            bool clipped = false;
            const TextInk shifted = m_renderer->Render(m_drawFont, 1, *m_metrics, text, fraction,
                                                       m_blocks, &clipped, advance);
            if (clipped || !SameInk(whole, shifted)) {
                return false;
            }
        }
    }
    return true;
}

// With one ink per glyph, every glyph, and the kerned pairs numbers are made of, are drawn and
// measured at once, so that the texts of a picture drawn on other threads need no font.
void CGlyphInk::DrawAhead() {
    if (!m_fractionFree) {
        return;
    }
    for (int c = 0; c < kChars; ++c) {
        if (m_chars[c].usable) {
            GlyphAt(c, 0, true);
        }
    }
    static constexpr char kNumbers[] = " +-.,:/0123456789eEXYZ";
    std::int32_t advance = 0;
    for (const char first : kNumbers) {
        for (const char second : kNumbers) {
            const auto a = static_cast<unsigned char>(first);
            const auto b = static_cast<unsigned char>(second);
            if (a != 0 && b != 0 && m_chars[a].usable && m_chars[b].usable) {
                PairOf(a, b, true, advance);
            }
        }
    }
}

const TextInk* CGlyphInk::GlyphAt(int c, int fraction, bool mayDraw) {
    std::atomic<const TextInk*>& slot = m_glyphs[m_fractionFree ? c : c * kFractions + fraction];
    const TextInk* glyph = slot.load(std::memory_order_acquire);
    if (glyph || !mayDraw) {
        return glyph;
    }
    const std::lock_guard lock(m_drawMutex);
    glyph = slot.load(std::memory_order_relaxed);
    if (!glyph) {
        bool clipped = false;
        auto made = std::make_unique<TextInk>(
            m_renderer->Render(m_drawFont, 1, *m_metrics, QString(QChar(c)), fraction, m_blocks,
                               &clipped, (m_chars[c].advance + 32) >> 6));
        glyph = clipped ? &kCutOff : made.get();
        if (!clipped) {
            m_made.push_back(std::move(made));
        }
        slot.store(glyph, std::memory_order_release);
    }
    return glyph;
}

// A pair's entry holds its state in the low bits and, for a kerned pair, the first glyph's
// advance above them, so that one read gives both.
CGlyphInk::PairState CGlyphInk::PairOf(int first, int second, bool mayDraw, std::int32_t& advance) {
    std::atomic<std::uint32_t>& entry = m_pairs[first * kChars + second];
    std::uint32_t value = entry.load(std::memory_order_acquire);
    if (value == kUnknown) {
        // Reading the tables touches no font: any thread may.
        switch (m_facts.PairEffect(m_chars[first].glyph, m_chars[second].glyph)) {
            case CFontLayoutFacts::Pair::Plain:
                value = kPlain;
                break;
            case CFontLayoutFacts::Pair::Other:
                value = kShaped;
                break;
            case CFontLayoutFacts::Pair::FirstAdvance: {
                if (!mayDraw) {
                    return kUnknown;
                }
                const std::lock_guard lock(m_drawMutex);
                const std::int32_t kerned = MeasureKerned(first, second);
                value = kerned < 0 || kerned >= (1 << 29)
                            ? std::uint32_t{kShaped}
                            : static_cast<std::uint32_t>(kerned) << 2 | kKerned;
                break;
            }
        }
        entry.store(value, std::memory_order_release);
    }
    const auto state = static_cast<PairState>(value & 3);
    advance = state == kKerned ? static_cast<std::int32_t>(value >> 2) : m_chars[first].advance;
    return state;
}

// The first glyph's advance beside the second: the pair's advance less the second's, alike in
// the font as selected and as drawn; INT32_MIN when they differ.
std::int32_t CGlyphInk::MeasureKerned(int first, int second) {
    const QString pair = QString(QChar(first)) + QChar(second);
    std::int32_t measured = 0;
    std::int32_t drawn = 0;
    if (!InSixtyFourths(QFontMetricsF(m_font, m_device.get()).horizontalAdvance(pair), measured) ||
        !InSixtyFourths(QFontMetricsF(m_drawFont, m_device.get()).horizontalAdvance(pair), drawn) ||
        measured != drawn) {
        return INT32_MIN;
    }
    return measured - m_chars[second].advance;
}

CGlyphInk::Result CGlyphInk::Compose(QStringView text, bool mayDraw, CInkBlocks& blocks,
                                     TextInk& ink) {
    if (!m_usable || text.isEmpty() || text.size() > kMaxGlyphs) {
        return Result::NeedsShaping;
    }
    struct Placed {
        const TextInk* glyph;
        std::int64_t pen;  // whole pixels
    };
    std::array<Placed, kMaxGlyphs> placed;
    std::int64_t x = 0;  // 64ths of a pixel
    int previous = -1;
    bool missing = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = text[i].unicode();
        if (c >= kChars || !m_chars[c].usable) {
            return Result::NeedsShaping;
        }
        if (previous >= 0) {
            std::int32_t advance = 0;
            const PairState pair = PairOf(previous, c, mayDraw, advance);
            if (pair == kShaped) {
                return Result::NeedsShaping;
            }
            missing = missing || pair == kUnknown;
            x += advance;
        }
        const TextInk* glyph = GlyphAt(c, static_cast<int>(x & 63), mayDraw);
        if (glyph == &kCutOff) {
            return Result::NeedsShaping;
        }
        missing = missing || !glyph;
        placed[i] = {glyph, x >> 6};
        previous = c;
    }
    if (missing) {
        return Result::NeedsGlyphs;
    }
    x += m_chars[previous].advance;
    const std::int64_t advance = (x + 32) >> 6;
    if (advance > CInkRenderer::kMaxAdvance) {
        return Result::NeedsShaping;
    }
    // The box around every glyph's ink.
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const TextInk& g = *placed[i].glyph;
        if (g.width == 0) {
            continue;
        }
        left = std::min(left, placed[i].pen + g.left);
        right = std::max(right, placed[i].pen + g.left + g.width);
        top = std::min<std::int64_t>(top, g.top);
        bottom = std::max<std::int64_t>(bottom, g.top + g.height);
    }
    // Drawn whole, ink outside the text's room would be cut off.
    const CInkRenderer::Room room =
        CInkRenderer::RoomFor(m_ascent, m_descent, static_cast<int>(advance));
    if (right != INT64_MIN &&
        (left < room.left || right > room.right || top < room.top || bottom > room.bottom)) {
        return Result::NeedsShaping;
    }
    ink = {};
    ink.advance = static_cast<int>(advance);
    if (right == INT64_MIN) {
        return Result::Made;
    }
    ink.left = static_cast<int>(left);
    ink.top = static_cast<int>(top);
    ink.width = static_cast<int>(right - left);
    ink.height = static_cast<int>(bottom - top);
    ink.words = (ink.width + 63) / 64;
    std::shared_ptr<std::uint64_t[]> bits =
        blocks.Allocate(static_cast<std::size_t>(ink.words) * ink.height);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const TextInk& g = *placed[i].glyph;
        if (g.width != 0) {
            OrInk(g, static_cast<int>(placed[i].pen + g.left - left), g.top - ink.top, bits.get(),
                  ink.words);
        }
    }
    ink.bits = std::move(bits);
    return Result::Made;
}

// --- Fonts shared by every surface --------------------------------------------------------

namespace {

struct KnownFont {
    QFont font;
    int dpi;
    std::shared_ptr<const SharedFontFacts> facts;
};

}  // namespace

QFont OwnFontCopy(const QFont& font) {
    QFont own(font);
    const QFont::StyleStrategy strategy = own.styleStrategy();
    own.setStyleStrategy(strategy == QFont::PreferDefault ? QFont::PreferBitmap
                                                          : QFont::PreferDefault);
    own.setStyleStrategy(strategy);
    return own;
}

std::shared_ptr<const SharedFontFacts> SharedFontOf(const QFont& font, const QImage* image) {
    static std::mutex mutex;
    static auto* known = new std::vector<KnownFont>;  // never freed: fonts outlive no application
    static std::uint64_t next = 1;
    static const int defaultDpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiY();
    const bool onImage = image && !image->isNull();
    const int dpi = onImage ? image->logicalDpiY() : 0;
    const std::lock_guard lock(mutex);
    for (const KnownFont& k : *known) {
        if (k.dpi == dpi && k.font == font) {
            return k.facts;
        }
    }
    if (known->size() >= 32) {
        known->clear();  // texts prepared for the fonts dropped are made again
    }
    auto facts = std::make_shared<SharedFontFacts>();
    const QFont own = OwnFontCopy(font);
    const QFontMetrics metrics = onImage ? QFontMetrics(own, image) : QFontMetrics(own);
    facts->serial = next++;
    facts->ascent = metrics.ascent();
    facts->descent = metrics.descent();
    if (onImage && dpi == defaultDpi) {
        facts->glyphs = std::make_shared<CGlyphInk>(own);
    }
    known->push_back({font, dpi, facts});
    return facts;
}

}  // namespace px
