#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <random>
#include <vector>

#include "platform/FontTables.h"
#include "platform/TextInk.h"

namespace {

using px::CFontLayoutFacts;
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

// The ink Qt draws for the whole text, without antialiasing, with its pen at (40, 40).
QImage QtInk(const QFont& font, const QString& text) {
    QImage image(text.size() * 40 + 80, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    QFont aliased(font);
    aliased.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(aliased);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(40, 40), text);
    return image;
}

QImage Stamped(const TextInk& ink, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int r = 0; r < ink.height; ++r) {
        for (int c = 0; c < ink.width; ++c) {
            if (ink.bits[std::size_t(r) * ink.words + c / 64] >> (c % 64) & 1) {
                image.setPixel(40 + ink.left + c, 40 + ink.top + r, 0xffffffffu);
            }
        }
    }
    return image;
}

bool SameInk(const QImage& qt, const QImage& ours) {
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            if ((qBlue(qt.pixel(x, y)) > 127) != (qBlue(ours.pixel(x, y)) > 127)) {
                return false;
            }
        }
    }
    return true;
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

// Put together from glyphs, a text is what Qt draws for it whole: in every font, size and
// style, whatever the text (kerned pairs, ligatures, overhanging italics); the texts that cannot
// be put together say so rather than come out otherwise.
TEST(GlyphInk, ComposedTextsAreWhatQtDrawsWhole) {
    const QFont fonts[] = {LabelFont(),
                           Font("DejaVu Sans", 11),
                           Font("DejaVu Sans", 17, true),
                           Font("Liberation Serif", 13, false, true),
                           Font("Liberation Sans", 23),
                           Font("DejaVu Sans Mono", 9)};
    const std::vector<QString> texts = SampleTexts();
    for (const QFont& font : fonts) {
        // Half the fonts keep an ink for every pen fraction, as a font placing glyphs between
        // pixels needs.
        const bool everyFraction = &font - fonts >= 3;
        CGlyphInk glyphs(font, everyFraction);
        px::CInkBlocks blocks;
        int made = 0;
        for (const QString& text : texts) {
            TextInk ink;
            if (glyphs.Compose(text, true, blocks, ink) != CGlyphInk::Result::Made) {
                continue;
            }
            ++made;
            const QImage qt = QtInk(font, text);
            ASSERT_TRUE(SameInk(qt, Stamped(ink, qt.size())))
                << font.toString().toStdString() << " \"" << text.toStdString() << "\"";
            EXPECT_EQ(ink.advance, QFontMetrics(font).horizontalAdvance(text));
        }
        SCOPED_TRACE(font.toString().toStdString());
        EXPECT_TRUE(glyphs.Usable());
        EXPECT_GT(made, int(texts.size()) / 2);
    }
}

// Star names of the label font are nearly all put together, and once a glyph or kerned pair has
// been met no font is touched for the texts holding it.
TEST(GlyphInk, GlyphsDrawnOnceServeEveryLaterText) {
    CGlyphInk glyphs(LabelFont());
    px::CInkBlocks blocks;
    TextInk ink;
    const QString kerned = QStringLiteral("AVA");
    EXPECT_EQ(glyphs.Compose(kerned, false, blocks, ink), CGlyphInk::Result::NeedsGlyphs);
    EXPECT_EQ(glyphs.Compose(kerned, true, blocks, ink), CGlyphInk::Result::Made);
    EXPECT_EQ(glyphs.Compose(kerned, false, blocks, ink), CGlyphInk::Result::Made);
    int made = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("HIP %1").arg(i * 37 + 1000);
        made += glyphs.Compose(name, true, blocks, ink) == CGlyphInk::Result::Made;
    }
    EXPECT_GT(made, 1800);
    int quick = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("HIP %1").arg(i * 41 + 3000);
        quick += glyphs.Compose(name, false, blocks, ink) == CGlyphInk::Result::Made;
    }
    EXPECT_GT(quick, 1500);
    // Characters outside Latin-1 or spacing set on the font are left to the shaper.
    EXPECT_EQ(glyphs.Compose(QStringLiteral("Alpha \u03b1"), true, blocks, ink),
              CGlyphInk::Result::NeedsShaping);
    QFont spaced = LabelFont();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    CGlyphInk spacedGlyphs(spaced);
    EXPECT_FALSE(spacedGlyphs.Usable());
}

QRawFont RawOf(const char* family) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(12);
    return QRawFont::fromFont(font);
}

quint32 GlyphOf(const QRawFont& raw, char c) {
    const QChar ch = QLatin1Char(c);
    quint32 glyph = 0;
    int count = 1;
    raw.glyphIndexesForChars(&ch, 1, &glyph, &count);
    return glyph;
}

TEST(FontLayoutFacts, KnowsKernedPairsLigaturesAndContextGlyphs) {
    const QRawFont sans = RawOf("Liberation Sans");
    const CFontLayoutFacts facts = CFontLayoutFacts::Read(sans);
    ASSERT_TRUE(facts.Readable());
    EXPECT_EQ(facts.PairEffect(GlyphOf(sans, 'A'), GlyphOf(sans, 'V')),
              CFontLayoutFacts::Pair::FirstAdvance);
    EXPECT_EQ(facts.PairEffect(GlyphOf(sans, 'H'), GlyphOf(sans, 'I')),
              CFontLayoutFacts::Pair::Plain);

    const QRawFont dejavu = RawOf("DejaVu Sans");
    const CFontLayoutFacts more = CFontLayoutFacts::Read(dejavu);
    ASSERT_TRUE(more.Readable());
    EXPECT_EQ(more.PairEffect(GlyphOf(dejavu, 'f'), GlyphOf(dejavu, 'l')),
              CFontLayoutFacts::Pair::Other);               // the "fl" ligature
    EXPECT_TRUE(more.ActsInContext(GlyphOf(dejavu, 'i')));  // dotless before accents
    EXPECT_FALSE(more.ActsInContext(GlyphOf(dejavu, 'H')));
}

// A damaged font gives unreadable facts, never a read past its tables: every table cut short,
// and bytes changed at random.
TEST(FontLayoutFacts, DamagedTablesAreUnreadableAndReadSafely) {
    const QRawFont sans = RawOf("DejaVu Sans");
    const QByteArray gsub = sans.fontTable("GSUB");
    const QByteArray gpos = sans.fontTable("GPOS");
    ASSERT_FALSE(gsub.isEmpty());
    ASSERT_FALSE(gpos.isEmpty());
    for (const qsizetype cut : {qsizetype(1), qsizetype(9), qsizetype(40), gsub.size() / 2}) {
        EXPECT_FALSE(CFontLayoutFacts::FromTables(gsub.left(cut), gpos, false, false).Readable());
    }
    for (const qsizetype cut : {qsizetype(3), qsizetype(12), gpos.size() / 3}) {
        const CFontLayoutFacts facts =
            CFontLayoutFacts::FromTables({}, gpos.left(cut), false, false);
        EXPECT_EQ(facts.PairEffect(1, 2), CFontLayoutFacts::Pair::Other);
    }
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        QByteArray damagedSub = gsub;
        QByteArray damagedPos = gpos;
        for (int n = 0; n < 8; ++n) {
            damagedSub[random() % damagedSub.size()] = char(random());
            damagedPos[random() % damagedPos.size()] = char(random());
        }
        const CFontLayoutFacts facts =
            CFontLayoutFacts::FromTables(damagedSub, damagedPos, false, false);
        for (quint32 g = 0; g < 400; g += 7) {
            facts.PairEffect(g, g + 3);
            facts.ActsInContext(g);
        }
    }
    // Layout a shaper would take from other tables is not vouched for.
    EXPECT_FALSE(CFontLayoutFacts::FromTables(gsub, gpos, false, true).Readable());
    EXPECT_FALSE(CFontLayoutFacts::FromTables({}, {}, true, false).Readable());
    EXPECT_TRUE(CFontLayoutFacts::FromTables({}, {}, false, false).Readable());
}

}  // namespace
