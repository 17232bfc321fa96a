#include "platform/TextInk.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLine>
#include <QThread>
#include <QThreadStorage>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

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

QPainter& CInkRenderer::PainterFor(int width, int height) {
    if (m_scratch.width() < width || m_scratch.height() < height) {
        m_painter.reset();
        m_scratch = QImage(std::max({width, m_scratch.width(), 256}),
                           std::max({height, m_scratch.height(), 64}), QImage::Format_RGB32);
        if (m_scratch.isNull()) {
            throw std::bad_alloc();  // Qt gives no image when it has no room for one
        }
        m_scratch.fill(kBlack);  // and kept black: each ink is cleared once read
    }
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_scratch);
        m_painter->setRenderHint(QPainter::TextAntialiasing, false);
        m_painter->setPen(Qt::white);
        m_painterKey = 0;
    }
    m_painter->setClipRect(0, 0, width, height);
    return *m_painter;
}

TextInk CInkRenderer::Render(const QFont& font, std::uint64_t fontKey, const QFontMetrics& metrics,
                             QString text, CInkBlocks& blocks) {
    const int advance = metrics.horizontalAdvance(text);
    if (advance > kMaxAdvance) {
        // Only the part that can show on any image is drawn.
        text.truncate(
            static_cast<qsizetype>(static_cast<double>(text.size()) * kMaxAdvance / advance));
    }
    const Room room = RoomFor(metrics.ascent(), metrics.descent(), advance);
    const int width = room.right - room.left;
    const int height = room.bottom - room.top;
    QPainter& painter = PainterFor(width, height);
    if (m_painterKey != fontKey) {
        painter.setFont(font);
        m_painterKey = fontKey;
    }
    painter.drawText(QPointF(-room.left, -room.top), text);
    TextInk ink = ReadInk(width, height, -room.left, -room.top, blocks, nullptr);
    ink.advance = advance;
    return ink;
}

bool CInkRenderer::RenderGlyph(const QRawFont& raw, quint32 glyph, int x64, int y64,
                               const Room& room, CInkBlocks& blocks, TextInk& ink) {
    // A pen between pixels takes a column and a row more.
    const int width = room.right - room.left + 1;
    const int height = room.bottom - room.top + 1;
    QPainter& painter = PainterFor(width, height);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(x64 / 64.0, y64 / 64.0)});
    painter.drawGlyphRun(QPointF(-room.left, -room.top), run);
    bool clipped = false;
    ink = ReadInk(width, height, -room.left, -room.top, blocks, &clipped);
    return !clipped;
}

TextInk CInkRenderer::ReadInk(int width, int height, int penX, int baseLine, CInkBlocks& blocks,
                              bool* clipped) {
    TextInk ink;
    auto* const scratch = reinterpret_cast<std::uint32_t*>(m_scratch.bits());
    const qsizetype pitch = m_scratch.bytesPerLine() / 4;
    // The ink box first, then the bits of just that box.
    int firstRow = height, lastRow = -1, firstColumn = width, lastColumn = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = scratch + y * pitch;
        std::uint32_t any = 0;
        for (int x = 0; x < width; ++x) {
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
        int right = width - 1;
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
        *clipped =
            firstRow == 0 || lastRow == height - 1 || firstColumn == 0 || lastColumn == width - 1;
    }
    ink.left = firstColumn - penX;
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

// Longer texts are drawn whole: they are rare, and their box could outgrow any image.
constexpr qsizetype kMaxComposedCharacters = 512;
// Glyph inks a font keeps at most; texts needing more are drawn whole.
constexpr std::size_t kMaxGlyphInks = 1 << 16;

// Characters a painter treats otherwise than a laid-out line does: tabs, breaks, controls, and
// format characters such as the soft hyphen, which a line shows only where it ends.
bool LaidOutAlone(QChar c) {
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            return c != QChar::ObjectReplacementCharacter;
    }
}

// A position in 64ths of a pixel, if it is a whole number of them (Qt's own unit).
bool InSixtyFourths(qreal position, std::int64_t& out) {
    const double scaled = std::ldexp(static_cast<double>(position), 6);
    if (!(std::abs(scaled) < double(1 << 30)) || scaled != std::floor(scaled)) {
        return false;
    }
    out = static_cast<std::int64_t>(scaled);
    return true;
}

// The largest glyph Qt draws from its glyph cache, in pixels.
int MaxCachedGlyphSize() {
    const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return set != 0 ? set : 64;
}

std::uint64_t GlyphKey(quint32 glyph, int x64, int y64) {
    return std::uint64_t{glyph} << 12 | std::uint64_t(y64) << 6 | std::uint64_t(x64);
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

// What one thread needs to lay texts of one font out and draw its glyphs: Qt's fonts keep their
// engines per thread, and a raw font is to be released on the thread that made it.
class CGlyphInk::Layouter {
public:
    explicit Layouter(const QFont& drawFont);
    // Lays the text out on one line; false when Qt would not draw it in one run of the font
    // itself.
    bool Lay(QStringView text);
    const QGlyphRun& Run() const { return m_run; }
    int BaseLine64() const { return m_baseLine64; }

    CInkBlocks m_blocks;  // of the glyph inks this layouter draws
    std::unordered_map<std::uint64_t, const TextInk*> m_seen;  // glyph inks looked up before

private:
    QImage m_device;  // the resolution of the images the inks are for
    QFont m_resolved;
    QRawFont m_primary;
    QTextLayout m_layout;
    QGlyphRun m_run;
    int m_baseLine64 = 0;
};

CGlyphInk::Layouter::Layouter(const QFont& drawFont)
    : m_device(1, 1, QImage::Format_RGB32), m_resolved(OwnFontCopy(drawFont), &m_device) {
    m_primary = QRawFont::fromFont(m_resolved);
    m_layout.setFont(m_resolved);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setTextOption(option);
}

bool CGlyphInk::Layouter::Lay(QStringView text) {
    // A painter gives a text the application's direction; only left to right is laid out here.
    if (QGuiApplication::layoutDirection() != Qt::LeftToRight ||
        !std::all_of(text.begin(), text.end(), LaidOutAlone)) {
        return false;
    }
    m_layout.setText(text.toString());
    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    if (!line.isValid() || line.textLength() != text.size() || m_layout.lineCount() != 1) {
        return false;
    }
    QList<QGlyphRun> runs = m_layout.glyphRuns();
    if (runs.size() != 1 || runs.front().rawFont() != m_primary) {
        return false;
    }
    std::int64_t baseLine = 0;
    if (!InSixtyFourths(line.y() + line.ascent(), baseLine)) {
        return false;
    }
    m_baseLine64 = static_cast<int>(baseLine);
    m_run = std::move(runs.front());
    return true;
}

namespace {

// What a thread keeps of its own, released on it when it ends.
struct ThreadState {
    struct Kept {
        std::uint64_t serial;
        std::weak_ptr<const bool> alive;
        std::unique_ptr<CGlyphInk::Layouter> layouter;
    };
    // Fonts a thread keeps state for at most; the one used least lately goes first.
    static constexpr std::size_t kMaxFonts = 16;

    std::unique_ptr<CInkRenderer> renderer;  // made when first needed
    std::vector<Kept> kept;                  // the one used last at the back

    ~ThreadState();
};

thread_local ThreadState* t_state = nullptr;

ThreadState::~ThreadState() {
    t_state = nullptr;
}

// Owned by Qt's storage of the thread, which a thread of Qt's own empties before Qt's font
// caches of that thread, newer storage first; C++ thread-locals would go after them.
QThreadStorage<ThreadState*>& ThreadStates() {
    static auto* states = new QThreadStorage<ThreadState*>;  // threads may end after exit
    return *states;
}

// The application's thread ends after the application and its fonts: its state goes first.
void ReleaseApplicationThreadState() {
    ThreadStates().setLocalData(nullptr);
}

ThreadState& ThisThreadsState() {
    if (t_state) {
        return *t_state;
    }
    auto* state = new ThreadState;
    ThreadStates().setLocalData(state);
    t_state = state;
    if (const QCoreApplication* app = QCoreApplication::instance();
        app && app->thread() == QThread::currentThread()) {
        qAddPostRoutine(ReleaseApplicationThreadState);
    }
    return *state;
}

std::uint64_t NextGlyphInkSerial() {
    static std::atomic<std::uint64_t> serials{0};
    return ++serials;
}

}  // namespace

CInkRenderer& ThisThreadsInkRenderer() {
    ThreadState& state = ThisThreadsState();
    if (!state.renderer) {
        state.renderer = std::make_unique<CInkRenderer>();
    }
    return *state.renderer;
}

CGlyphInk::CGlyphInk(const QFont& font)
    : m_drawFont(font), m_serial(NextGlyphInkSerial()), m_alive(std::make_shared<bool>(true)) {
    m_drawFont.setStyleStrategy(QFont::NoAntialias);
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFont resolved(OwnFontCopy(m_drawFont), &device);
    const qreal pixels = QRawFont::fromFont(resolved).pixelSize();
    const qreal limit = MaxCachedGlyphSize();
    // Lines under, over or through a text span it whole.
    const bool decorated = font.underline() || font.overline() || font.strikeOut();
    m_usable = !decorated && pixels > 0 && pixels * pixels <= limit * limit;
    // Room for a glyph as wide as the line is high, with the overhang a text has.
    const QFontMetrics metrics(resolved, &device);
    const int cellHeight = metrics.ascent() + metrics.descent();
    m_glyphRoom = CInkRenderer::RoomFor(metrics.ascent(), metrics.descent(), cellHeight);
}

CGlyphInk::~CGlyphInk() = default;

CGlyphInk::Layouter& CGlyphInk::ThisThreadsLayouter() {
    std::vector<ThreadState::Kept>& kept = ThisThreadsState().kept;
    if (!kept.empty() && kept.back().serial == m_serial) {
        return *kept.back().layouter;
    }
    const auto found = std::find_if(
        kept.begin(), kept.end(), [&](const ThreadState::Kept& k) { return k.serial == m_serial; });
    if (found != kept.end()) {
        std::rotate(found, found + 1, kept.end());
        return *kept.back().layouter;
    }
    // Fonts that are gone are of no more use.
    std::erase_if(kept, [](const ThreadState::Kept& k) { return k.alive.expired(); });
    if (kept.size() >= ThreadState::kMaxFonts) {
        kept.erase(kept.begin());
    }
    kept.push_back({m_serial, m_alive, std::make_unique<Layouter>(m_drawFont)});
    return *kept.back().layouter;
}

std::size_t CGlyphInk::FontsKeptByThisThread() {
    return ThisThreadsState().kept.size();
}

bool CGlyphInk::InRoom(const QRectF& box, int x64, int y64, const CInkRenderer::Room& room) {
    const double left = std::floor(box.left() + x64 / 64.0);
    const double top = std::floor(box.top() + y64 / 64.0);
    const double right = std::ceil(box.right() + x64 / 64.0);
    const double bottom = std::ceil(box.bottom() + y64 / 64.0);
    return left > room.left && top > room.top && right < room.right && bottom < room.bottom;
}

// A glyph whose ink may reach past the room it is drawn in is kept as one with no words.
const TextInk* CGlyphInk::GlyphInk(Layouter& own, const QRawFont& raw, quint32 glyph, int x64,
                                   int y64) {
    const std::uint64_t key = GlyphKey(glyph, x64, y64);
    if (const auto it = own.m_seen.find(key); it != own.m_seen.end()) {
        return it->second;
    }
    const TextInk* kept = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto it = m_glyphs.find(key); it != m_glyphs.end()) {
            kept = &it->second;
        }
    }
    if (!kept) {
        TextInk ink;
        // Ink wholly outside the room would read as none at all.
        if (!InRoom(raw.boundingRect(glyph), x64, y64, m_glyphRoom) ||
            !ThisThreadsInkRenderer().RenderGlyph(raw, glyph, x64, y64, m_glyphRoom, own.m_blocks,
                                                  ink)) {
            ink = {};
            ink.words = -1;
        }
        const std::lock_guard lock(m_mutex);
        if (m_glyphs.size() >= kMaxGlyphInks) {
            return nullptr;
        }
        // Another thread may have drawn the same glyph meanwhile: the first ink stays.
        kept = &m_glyphs.emplace(key, std::move(ink)).first->second;
    }
    own.m_seen.emplace(key, kept);
    return kept;
}

struct CGlyphInk::Placed {
    const TextInk* glyph;
    std::int64_t x;  // of the pen, in whole pixels
    std::int64_t y;  // of the pen below the base line
};

bool CGlyphInk::Compose(QStringView text, CInkBlocks& blocks, TextInk& ink) {
    if (!m_usable || text.isEmpty() || text.size() > kMaxComposedCharacters) {
        return false;
    }
    Layouter& own = ThisThreadsLayouter();
    if (!own.Lay(text)) {
        return false;
    }
    const QGlyphRun& run = own.Run();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.size() != positions.size()) {
        return false;
    }
    const QRawFont raw = run.rawFont();
    QVarLengthArray<Placed, 64> placed;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (!InSixtyFourths(positions[i].x(), x) || !InSixtyFourths(positions[i].y(), y)) {
            return false;
        }
        y -= own.BaseLine64();
        const TextInk* glyph =
            GlyphInk(own, raw, glyphs[i], static_cast<int>(x & 63), static_cast<int>(y & 63));
        if (!glyph || glyph->words < 0) {
            return false;
        }
        placed.push_back({glyph, x >> 6, y >> 6});
    }
    // The box around every glyph's ink.
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const Placed& p : placed) {
        if (p.glyph->width == 0) {
            continue;
        }
        left = std::min(left, p.x + p.glyph->left);
        right = std::max(right, p.x + p.glyph->left + p.glyph->width);
        top = std::min(top, p.y + p.glyph->top);
        bottom = std::max(bottom, p.y + p.glyph->top + p.glyph->height);
    }
    if (right != INT64_MIN &&
        (right - left > CInkRenderer::kMaxAdvance || bottom - top > CInkRenderer::kMaxAdvance)) {
        return false;
    }
    ink = {};
    if (right == INT64_MIN) {
        return true;
    }
    ink.left = static_cast<int>(left);
    ink.top = static_cast<int>(top);
    ink.width = static_cast<int>(right - left);
    ink.height = static_cast<int>(bottom - top);
    ink.words = (ink.width + 63) / 64;
    std::shared_ptr<std::uint64_t[]> bits =
        blocks.Allocate(static_cast<std::size_t>(ink.words) * ink.height);
    for (const Placed& p : placed) {
        const TextInk& g = *p.glyph;
        if (g.width != 0) {
            OrInk(g, static_cast<int>(p.x + g.left - left), static_cast<int>(p.y + g.top - top),
                  bits.get(), ink.words);
        }
    }
    ink.bits = std::move(bits);
    return true;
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
