#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/TextInk.h"
#include "tests/fixtures/Sanitizers.h"

namespace {

using px::CGlyphInk;
using px::TextInk;

QFont Font(const char* family, int pixels, bool bold = false, bool italic = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont LabelFont() {
    QFont font(QStringLiteral("arial"));
    font.setPointSize(8);
    return font;
}

// Qt's ink of a text and where it put the pen, with room around the text for a line's height
// of overhang either side, however tall the font is.
struct QtDrawn {
    QImage image;
    QPoint pen;
};

constexpr int kPen = 80;

// The ink Qt draws for the whole text, without antialiasing.
QtDrawn QtInk(const QFont& font, const QString& text, int width) {
    const QFontMetrics metrics(font);
    const QPoint pen(kPen, kPen + metrics.ascent() + metrics.height());
    QImage image(width, pen.y() + metrics.descent() + metrics.height() + kPen,
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    QFont aliased(font);
    aliased.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(aliased);
    painter.setPen(Qt::white);
    painter.drawText(pen, text);
    return {image, pen};
}

// Whether the composed ink is Qt's: every pixel of Qt's image, and nothing outside it.
bool IsQtInk(const QtDrawn& qt, const TextInk& ink) {
    int inked = 0;
    for (int r = 0; r < ink.height; ++r) {
        for (int c = 0; c < ink.width; ++c) {
            if (!(ink.bits[std::size_t(r) * ink.words + c / 64] >> (c % 64) & 1)) {
                continue;
            }
            const int x = qt.pen.x() + ink.left + c;
            const int y = qt.pen.y() + ink.top + r;
            if (!qt.image.rect().contains(x, y) || qBlue(qt.image.pixel(x, y)) <= 127) {
                return false;
            }
            ++inked;
        }
    }
    int qtInked = 0;
    for (int y = 0; y < qt.image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(qt.image.constScanLine(y));
        for (int x = 0; x < qt.image.width(); ++x) {
            qtInked += qBlue(row[x]) > 127;
        }
    }
    return inked == qtInked;
}

// Composes each text and checks it against Qt's; returns how many were composed, and fills
// `composed` (when given) with whether each was.
int CheckComposed(CGlyphInk& glyphs, const QFont& font, const std::vector<QString>& texts,
                  const std::string& where, std::vector<bool>* composed = nullptr) {
    px::CInkBlocks blocks;
    const QFontMetrics metrics(font);
    int made = 0;
    if (composed) {
        composed->assign(texts.size(), false);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        TextInk ink;
        if (!glyphs.Compose(text, blocks, ink)) {
            continue;
        }
        ++made;
        if (composed) {
            (*composed)[i] = true;
        }
        // Room for the text and for ink overhanging it by a line's height either side.
        const int width = 2 * kPen + metrics.horizontalAdvance(text) + 2 * metrics.height();
        if (!IsQtInk(QtInk(font, text, width), ink)) {
            ADD_FAILURE() << where << " \"" << text.toStdString() << "\"";
            break;
        }
    }
    return made;
}

std::vector<QString> SampleTexts() {
    std::vector<QString> texts = {QStringLiteral("HIP 11111"),
                                  QStringLiteral("Sirius"),
                                  QStringLiteral("AVATAR To"),
                                  QStringLiteral("Wj|gy fi ffl"),
                                  QStringLiteral("1.3:-3.4:10"),
                                  QStringLiteral("+X"),
                                  QString::fromLatin1("\xc5ngstr\xf6m \xe9\xe8\xff"),
                                  QStringLiteral("LTA 'Y.' r,"),
                                  QStringLiteral("Lalande 21185"),
                                  QStringLiteral("HIP 11048"),
                                  QStringLiteral("x11"),
                                  QStringLiteral("   ")};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 18);
    std::uniform_int_distribution<int> ascii(0x20, 0x7e);
    std::uniform_int_distribution<int> latin1(0xa1, 0xff);
    for (int i = 0; i < 120; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n) {
            text += QChar(i % 4 == 3 ? latin1(random) : ascii(random));
        }
        texts.push_back(text);
        texts.push_back(QStringLiteral("HIP %1").arg(random() % 120000));
    }
    return texts;
}

// Names as the catalogues of a large star list give them.
std::vector<QString> StarNames(int count) {
    static const char* const kCatalogues[] = {"HIP",  "HD",   "Gliese", "GJ",    "Lalande",
                                              "Wolf", "Ross", "LHS",    "BD+%1", "LP %1-"};
    std::mt19937 random(32767);
    std::vector<QString> names;
    names.reserve(std::size_t(count));
    for (int i = 0; names.size() < std::size_t(count); ++i) {
        const QString prefix = QString::fromLatin1(kCatalogues[i % std::size(kCatalogues)]);
        const QString number = QString::number(random() % 200000);
        names.push_back(prefix.contains(QLatin1Char('%')) ? prefix.arg(random() % 90) + number
                                                          : prefix + QLatin1Char(' ') + number);
    }
    return names;
}

// Every pair of printable Latin-1 characters.
std::vector<QString> LatinPairs() {
    std::vector<QChar> printable;
    for (int c = 0x20; c <= 0xff; ++c) {
        if (c < 0x7f || c >= 0xa0) {
            printable.push_back(QChar(c));
        }
    }
    std::vector<QString> pairs;
    for (const QChar first : printable) {
        for (const QChar second : printable) {
            pairs.push_back(QString(first) + second);
        }
    }
    return pairs;
}

// Put together from glyphs, a text is what Qt draws for it whole: in every font, size and
// style, whatever the text (kerned pairs, ligatures, overhanging italics, hinted advances that
// depend on the pen's fraction).
TEST(GlyphInk, ComposedTextsAreWhatQtDrawsWhole) {
    const QFont fonts[] = {LabelFont(),
                           Font("DejaVu Sans", 11),
                           Font("DejaVu Sans", 17, true),
                           Font("Liberation Serif", 13, false, true),
                           Font("Liberation Sans", 23),
                           Font("DejaVu Sans Mono", 9)};
    const std::vector<QString> texts = SampleTexts();
    // A soft hyphen shows only where a line ends: such texts are drawn whole.
    const auto whole = std::count_if(texts.begin(), texts.end(),
                                     [](const QString& text) { return text.contains(u'\xad'); });
    for (const QFont& font : fonts) {
        CGlyphInk glyphs(font);
        SCOPED_TRACE(font.toString().toStdString());
        EXPECT_TRUE(glyphs.Usable());
        EXPECT_EQ(CheckComposed(glyphs, font, texts, font.toString().toStdString()),
                  int(texts.size() - whole));
    }
}

// Glyphs too large for Qt's glyph cache are filled as outlines, and only the whole text gives
// Qt's pixels; texts Qt lays out in other fonts or across lines are drawn whole too.
TEST(GlyphInk, TextsQtDoesNotDrawGlyphByGlyphAreLeftWhole) {
    px::CInkBlocks blocks;
    TextInk ink;
    for (const int pixels : {65, 88}) {
        CGlyphInk large(Font("DejaVu Sans", pixels));
        EXPECT_FALSE(large.Usable());
        EXPECT_FALSE(large.Compose(QStringLiteral("Sol"), blocks, ink));
    }
    // Lines drawn along the text belong to no glyph.
    for (const auto decorate : {&QFont::setUnderline, &QFont::setOverline, &QFont::setStrikeOut}) {
        QFont font = LabelFont();
        (font.*decorate)(true);
        CGlyphInk decorated(font);
        EXPECT_FALSE(decorated.Usable());
        EXPECT_FALSE(decorated.Compose(QStringLiteral("Sol"), blocks, ink));
    }
    CGlyphInk glyphs(LabelFont());
    // The chess king is in a fallback font only; the soft hyphen shows at a line's end.
    for (const QString& text :
         {QStringLiteral("Alpha \u2654"), QStringLiteral("a\tb"), QStringLiteral("a\nb"),
          QStringLiteral("a\u2028b"), QStringLiteral("a\u00adb"), QString()}) {
        EXPECT_FALSE(glyphs.Compose(text, blocks, ink)) << text.toStdString();
    }
    EXPECT_TRUE(glyphs.Compose(QStringLiteral("Alpha"), blocks, ink));
}

// Surfaces on several threads compose at once from one font's glyph inks, each thread laying
// out with fonts of its own, and get the inks one thread gets alone.
TEST(GlyphInk, ThreadsComposingAtOnceGetWhatOneThreadGets) {
    CGlyphInk glyphs(LabelFont());
    const std::vector<QString> names = StarNames(4000);
    std::vector<TextInk> alone(names.size());
    {
        CGlyphInk reference(LabelFont());
        px::CInkBlocks blocks;
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(reference.Compose(names[i], blocks, alone[i]));
        }
    }
    constexpr int kThreads = 8;
    std::vector<TextInk> together(names.size());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            px::CInkBlocks blocks;
            for (std::size_t i = std::size_t(t); i < names.size(); i += kThreads) {
                glyphs.Compose(names[i], blocks, together[i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TextInk& a = alone[i];
        const TextInk& b = together[i];
        ASSERT_TRUE(
            a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
            b.bits &&
            std::equal(a.bits.get(), a.bits.get() + std::size_t(a.words) * a.height, b.bits.get()))
            << names[i].toStdString();
    }
}

// A thread keeps what it laid out with for each font it composed in, and only while the font
// is there; a thread of its own starts with none, and ends with what it made.
TEST(GlyphInk, EachThreadKeepsItsOwnStateOfTheFontsItComposesIn) {
    std::thread([] {
        EXPECT_EQ(CGlyphInk::FontsKeptByThisThread(), 0u);
        px::CInkBlocks blocks;
        TextInk ink;
        CGlyphInk kept(LabelFont());
        auto gone = std::make_unique<CGlyphInk>(Font("DejaVu Sans", 11));
        ASSERT_TRUE(kept.Compose(QStringLiteral("Sol"), blocks, ink));
        ASSERT_TRUE(gone->Compose(QStringLiteral("Sol"), blocks, ink));
        ASSERT_TRUE(kept.Compose(QStringLiteral("Vega"), blocks, ink));
        EXPECT_EQ(CGlyphInk::FontsKeptByThisThread(), 2u);
        gone.reset();
        CGlyphInk next(Font("DejaVu Sans", 12));
        ASSERT_TRUE(next.Compose(QStringLiteral("Sol"), blocks, ink));
        EXPECT_EQ(CGlyphInk::FontsKeptByThisThread(), 2u) << "the font gone is let go";
        // Many fonts alive at once: the thread keeps state for only some of them, and composes
        // in each of them still.
        std::vector<std::unique_ptr<CGlyphInk>> many;
        for (int pixels = 6; pixels < 40; ++pixels) {
            many.push_back(std::make_unique<CGlyphInk>(Font("DejaVu Sans", pixels, true)));
            ASSERT_TRUE(many.back()->Compose(QStringLiteral("Sol"), blocks, ink));
        }
        EXPECT_LT(CGlyphInk::FontsKeptByThisThread(), many.size());
        EXPECT_TRUE(many.front()->Compose(QStringLiteral("Vega"), blocks, ink));
    }).join();
    // Threads of Qt's own end with their fonts.
    CGlyphInk glyphs(LabelFont());
    bool composed = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        px::CInkBlocks blocks;
        TextInk ink;
        composed = glyphs.Compose(QStringLiteral("Sirius"), blocks, ink);
    }));
    thread->start();
    ASSERT_TRUE(thread->wait());
    EXPECT_TRUE(composed);
}

// --- Fonts whose layout tables do more than kern ------------------------------------------

// A copy of a font file with some of its layout changed, under a family name of its own.
class CFontPatch {
public:
    explicit CFontPatch(const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            m_data = file.readAll();
        }
    }
    bool Ok() const { return m_data.size() > 12; }

    // The offset of a table, or 0.
    quint32 Table(const char* tag) const {
        const int count = U16(4);
        for (int i = 0; i < count; ++i) {
            const int record = 12 + 16 * i;
            if (m_data.mid(record, 4) == QByteArray(tag, 4)) {
                return U32(record + 8);
            }
        }
        return 0;
    }
    // The feature list of GSUB or GPOS: offset, and each feature's tag offset and index.
    void EachFeature(const char* table, const std::function<void(int tagAt, int index)>& f) const {
        const quint32 base = Table(table);
        const quint32 list = base + U16(int(base) + 6);
        for (int i = 0, count = U16(int(list)); i < count; ++i) {
            f(int(list) + 2 + 6 * i, i);
        }
    }
    int FeatureIndex(const char* table, const char* tag) const {
        int found = -1;
        EachFeature(table, [&](int tagAt, int index) {
            if (found < 0 && Tag(tagAt) == tag) {
                found = index;
            }
        });
        return found;
    }
    // Every language system of the table's scripts.
    void EachLangSys(const char* table, const std::function<void(int at)>& f) const {
        const quint32 base = Table(table);
        const quint32 scripts = base + U16(int(base) + 4);
        for (int s = 0, count = U16(int(scripts)); s < count; ++s) {
            const quint32 script = scripts + U16(int(scripts) + 2 + 6 * s + 4);
            if (const int def = U16(int(script))) {
                f(int(script) + def);
            }
            for (int l = 0, langs = U16(int(script) + 2); l < langs; ++l) {
                f(int(script) + U16(int(script) + 4 + 6 * l + 4));
            }
        }
    }
    // The lookups a feature of the table's feature list names.
    void EachLookupOf(const char* table, const char* tag, const std::function<void(int at)>& f) {
        const quint32 base = Table(table);
        const quint32 lookups = base + U16(int(base) + 8);
        EachFeature(table, [&](int tagAt, int) {
            if (Tag(tagAt) != tag) {
                return;
            }
            const quint32 feature = base + U16(int(base) + 6) + U16(tagAt + 4);
            for (int i = 0, count = U16(int(feature) + 2); i < count; ++i) {
                const int index = U16(int(feature) + 4 + 2 * i);
                f(int(lookups) + U16(int(lookups) + 2 + 2 * index));
            }
        });
    }

    void SetU16(int at, int value) { qToBigEndian<quint16>(quint16(value), m_data.data() + at); }
    int U16(int at) const { return qFromBigEndian<quint16>(m_data.constData() + at); }
    quint32 U32(int at) const { return qFromBigEndian<quint32>(m_data.constData() + at); }
    QByteArray Tag(int at) const { return m_data.mid(at, 4); }
    void SetTag(int at, const char* tag) { m_data.replace(at, 4, tag, 4); }

    // Registers the font under the family name `family`, as long as the one it had.
    QString Install(const QString& from, const QString& family) {
        m_data.replace(from.toLatin1(), family.toLatin1());
        m_data.replace(Utf16(from), Utf16(family));
        const QStringList families = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFontFromData(m_data));
        return families.isEmpty() ? QString() : families.front();
    }

private:
    static QByteArray Utf16(const QString& text) {
        QByteArray bytes;
        for (const QChar c : text) {
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode()));
        }
        return bytes;
    }
    QByteArray m_data;
};

// Texts whose drawing any of the changes below can reach.
std::vector<QString> LetterTexts() {
    std::vector<QString> texts;
    for (char a = 'A'; a <= 'z'; ++a) {
        for (char b = 'A'; b <= 'z'; ++b) {
            if (std::isalpha(static_cast<unsigned char>(a)) &&
                std::isalpha(static_cast<unsigned char>(b))) {
                texts.push_back(QString(QLatin1Char(a)) + QLatin1Char(b));
                texts.push_back(QString(QLatin1Char(a)) + QChar(0x308) + QLatin1Char(b));
            }
        }
    }
    for (const char* word : {"official", "octet", "first", "Vista", "AVA", "Ta\xcc\x88V"}) {
        texts.push_back(QString::fromUtf8(word));
    }
    return texts;
}

// A feature made required, a feature named "rand" (on by default, random alternates) and a
// kerning lookup that skips marks: the composed texts are still what Qt draws, and the change
// shows in what Qt draws.
TEST(GlyphInk, FontsWithRequiredRandomOrMarkSkippingLayoutAreWhatQtDraws) {
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    struct Case {
        const char* family;
        std::function<bool(CFontPatch&)> patch;
    };
    const Case cases[] = {
        {"DejaVu Reqd",
         [](CFontPatch& font) {
             const int dlig = font.FeatureIndex("GSUB", "dlig");
             font.EachLangSys("GSUB", [&](int at) { font.SetU16(at + 2, dlig); });
             return dlig >= 0;
         }},
        {"DejaVu Rand",
         [](CFontPatch& font) {
             bool renamed = false;
             font.EachFeature("GSUB", [&](int tagAt, int) {
                 if (font.Tag(tagAt) == "salt") {
                     font.SetTag(tagAt, "rand");
                     renamed = true;
                 }
             });
             return renamed;
         }},
        {"DejaVu Mark",
         [](CFontPatch& font) {
             bool set = false;
             font.EachLookupOf("GPOS", "kern", [&](int at) {
                 font.SetU16(at + 2, font.U16(at + 2) | 0x0008);  // ignore marks
                 set = true;
             });
             return set;
         }},
    };
    const std::vector<QString> texts = LetterTexts();
    const QFont plain = Font("DejaVu Sans", 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        CFontPatch font(dejavu);
        if (!font.Ok()) {
            GTEST_SKIP() << "DejaVu Sans is not installed";
        }
        ASSERT_TRUE(c.patch(font));
        const QString family =
            font.Install(QStringLiteral("DejaVu Sans"), QString::fromLatin1(c.family));
        ASSERT_EQ(family, QString::fromLatin1(c.family));
        QFont patched = Font(c.family, 15);
        CGlyphInk glyphs(patched);
        EXPECT_EQ(CheckComposed(glyphs, patched, texts, c.family), int(texts.size()));
        int changed = 0;
        for (const QString& text : texts) {
            changed += QtInk(patched, text, 4 * kPen).image != QtInk(plain, text, 4 * kPen).image;
        }
        EXPECT_GT(changed, 0) << "the change did not reach any text";
    }
}

// A glyph whose ink lies wholly outside the room it is drawn in (its outline moved far right of
// its pen by its left side bearing) would read as no ink at all: texts with it are drawn whole,
// and Qt's whole text shows the glyph where it was moved to.
TEST(GlyphInk, AGlyphDrawnFarFromItsPenIsNotLeftOut) {
    CFontPatch font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!font.Ok()) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const QFont plain = Font("DejaVu Sans", 15);
    const QList<quint32> x = QRawFont::fromFont(plain).glyphIndexesForString(QStringLiteral("x"));
    ASSERT_EQ(x.size(), 1);
    const int metrics = font.U16(int(font.Table("hhea")) + 34);
    ASSERT_LT(int(x.front()), metrics);
    font.SetU16(int(font.Table("hmtx")) + 4 * int(x.front()) + 2, 12000);  // in font units
    const QString family =
        font.Install(QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Farx"));
    ASSERT_EQ(family, QStringLiteral("DejaVu Farx"));
    const QFont moved = Font("DejaVu Farx", 15);
    CGlyphInk glyphs(moved);
    const std::vector<QString> texts = {QStringLiteral("Vega"), QStringLiteral("x"),
                                        QStringLiteral("Alpha x Centauri")};
    std::vector<bool> composed;
    CheckComposed(glyphs, moved, texts, "moved x", &composed);
    EXPECT_EQ(composed, (std::vector<bool>{true, false, false}));
    const QtDrawn far = QtInk(moved, QStringLiteral("x"), 8 * kPen);
    const QtDrawn near = QtInk(plain, QStringLiteral("x"), 8 * kPen);
    EXPECT_NE(far.image, near.image) << "the glyph was not moved";
    EXPECT_FALSE(CGlyphInk::InRoom(QRawFont::fromFont(moved).boundingRect(x.front()), 0, 0,
                                   glyphs.GlyphRoom()));
}

// --- Every font under every fontconfig setting ----------------------------------------------

struct FontconfigSetting {
    const char* name;
    const char* edits;
};

constexpr FontconfigSetting kFontconfigSettings[] = {
    {"none", "<edit name='hinting' mode='assign'><bool>false</bool></edit>"},
    {"slight", "<edit name='hintstyle' mode='assign'><const>hintslight</const></edit>"},
    {"medium", "<edit name='hintstyle' mode='assign'><const>hintmedium</const></edit>"},
    {"full", "<edit name='hintstyle' mode='assign'><const>hintfull</const></edit>"},
    {"autohint", "<edit name='autohint' mode='assign'><bool>true</bool></edit>"},
    {"aliased", "<edit name='antialias' mode='assign'><bool>false</bool></edit>"},
};

// Which texts a font's glyph inks must put together, told from Qt alone: the font is drawn from
// Qt's glyph cache (up to 64 pixels, undecorated), the text has only characters the font itself
// has and none a line lays out apart, and each glyph Qt lays out for it lies in the glyph room.
// Others may be composed too (a symbol font maps letters Qt does not count as its own), and
// every text composed is checked pixel by pixel.
class CTextsToCompose {
public:
    CTextsToCompose(const CGlyphInk& glyphs, const QFont& font)
        : m_glyphs(glyphs), m_device(1, 1, QImage::Format_RGB32) {
        QFont aliased(font);
        aliased.setStyleStrategy(QFont::NoAntialias);
        m_font = QFont(px::OwnFontCopy(aliased), &m_device);
        m_raw = QRawFont::fromFont(m_font);
        const bool decorated = font.underline() || font.overline() || font.strikeOut();
        m_cached = !decorated && m_raw.pixelSize() > 0 && m_raw.pixelSize() <= 64;
    }
    // Whether the cache's bound is Qt's own.
    static bool Checkable() { return !qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"); }
    bool Cached() const { return m_cached; }

    bool Is(const QString& text) const {
        if (!m_cached || !Checkable()) {
            return false;
        }
        for (const QChar c : text) {
            const auto category = c.category();
            if (!m_raw.supportsCharacter(c) || category == QChar::Other_Control ||
                category == QChar::Other_Format) {
                return false;
            }
        }
        QTextLayout layout(text, m_font, &m_device);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qint64 baseLine = qRound64((line.y() + line.ascent()) * 64);
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                const int x64 = int(qRound64(positions[i].x() * 64) & 63);
                const int y64 = int((qRound64(positions[i].y() * 64) - baseLine) & 63);
                if (!CGlyphInk::InRoom(run.rawFont().boundingRect(indexes[i]), x64, y64,
                                       m_glyphs.GlyphRoom())) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    const CGlyphInk& m_glyphs;
    QImage m_device;
    QFont m_font;
    QRawFont m_raw;
    bool m_cached = false;
};

// Run by the test below in a program of its own, started under one fontconfig setting: every
// installed family in each of its styles at sizes from 6 to 72 points, on the names of a large
// star list and every pair of printable Latin-1 characters, shared out among them.
TEST(GlyphInkSweep, EveryFamilyStyleAndSizeIsWhatQtDraws) {
    if (!qEnvironmentVariableIsSet("PX_GLYPH_SWEEP")) {
        GTEST_SKIP() << "run under each fontconfig setting by "
                        "GlyphInk.ExactUnderEveryFontconfigSetting";
    }
    std::vector<QString> texts = StarNames(32767);
    const std::vector<QString> pairs = LatinPairs();
    texts.insert(texts.end(), pairs.begin(), pairs.end());
    std::shuffle(texts.begin(), texts.end(), std::mt19937(11));
    std::vector<std::pair<QString, QString>> styles;
    for (const QString& family : QFontDatabase::families()) {
        for (const QString& style : QFontDatabase::styles(family)) {
            styles.emplace_back(family, style);
        }
    }
    // Every style takes every size while there are no more fonts than a plain install has
    // (Qt's font cache costs more the more fonts a program has made); with more installed, or
    // in a checking build (which looks for faults of memory), each style takes every so many
    // sizes from a size of its own, so that every size is still met.
    constexpr int kFirst = 6, kLast = 72, kSizes = kLast - kFirst + 1;
    constexpr std::size_t kMaxFonts = 2400;
    const int spread = int((styles.size() * kSizes + kMaxFonts - 1) / kMaxFonts);
    const int step = std::max(kSanitizedBuild ? 11 : 1, spread);
    std::vector<QFont> fonts;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        for (int points = kFirst + int(i) % step; points <= kLast; points += step) {
            fonts.push_back(QFontDatabase::font(styles[i].first, styles[i].second, points));
        }
    }
    ASSERT_FALSE(fonts.empty());
    // Each font takes its share of the texts: every text is met twice, or a fifth of them once
    // in a checking build.
    const std::size_t meetings = kSanitizedBuild ? texts.size() / 5 : texts.size() * 2;
    const std::size_t share = meetings / fonts.size() + 1;
    std::size_t next = 0;
    for (const QFont& font : fonts) {
        std::vector<QString> some;
        for (std::size_t i = 0; i < share; ++i) {
            some.push_back(texts[next++ % texts.size()]);
        }
        CGlyphInk glyphs(font);
        const std::string where = font.toString().toStdString();
        std::vector<bool> composed;
        CheckComposed(glyphs, font, some, where, &composed);
        const CTextsToCompose must(glyphs, font);
        if (must.Checkable()) {
            EXPECT_EQ(glyphs.Usable(), must.Cached()) << where;
        }
        int missed = 0;
        for (std::size_t i = 0; i < some.size(); ++i) {
            if (!composed[i] && must.Is(some[i]) && ++missed <= 3) {
                ADD_FAILURE() << where << ": \"" << some[i].toStdString() << "\" drawn whole";
            }
        }
        if (HasFailure()) {
            break;
        }
    }
}

TEST(GlyphInk, ExactUnderEveryFontconfigSetting) {
    if (qEnvironmentVariableIsSet("PX_GLYPH_SWEEP")) {
        GTEST_SKIP();
    }
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const FontconfigSetting& setting : kFontconfigSettings) {
        const QString config = dir.filePath(QString::fromLatin1(setting.name) + ".conf");
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<?xml version='1.0'?>\n<!DOCTYPE fontconfig SYSTEM 'fonts.dtd'>\n"
                              "<fontconfig><include ignore_missing='yes'>/etc/fonts/fonts.conf"
                              "</include><match target='font'>") +
                   setting.edits + "</match></fontconfig>\n");
        file.close();
        auto run = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        environment.insert(QStringLiteral("PX_GLYPH_SWEEP"), QStringLiteral("1"));
        run->setProcessEnvironment(environment);
        run->setProcessChannelMode(QProcess::MergedChannels);
        run->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=GlyphInkSweep.*")});
        runs.push_back(std::move(run));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QProcess& run = *runs[i];
        SCOPED_TRACE(kFontconfigSettings[i].name);
        ASSERT_TRUE(run.waitForFinished(15 * 60 * 1000));
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << output.right(4000).toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.right(2000).toStdString();
    }
}

}  // namespace
