#pragma once

#include <QByteArray>
#include <cstdint>
#include <unordered_set>
#include <vector>

class QRawFont;

namespace px {

// What a font's layout tables (GSUB, GPOS) can do to a run of its glyphs when a text is shaped
// with the features on by default, as far as putting a text together glyph by glyph needs to
// know. Every read is checked against the table's size: a damaged table, or one this reading
// does not cover, leaves the facts unreadable, and then nothing may be put together.
class CFontLayoutFacts {
public:
    enum class Pair {
        Plain,         // nothing changes when the two glyphs stand side by side
        FirstAdvance,  // only the first glyph's advance changes (kerning)
        Other,         // anything else: the pair must be shaped as part of its text
    };

    static CFontLayoutFacts Read(const QRawFont& font);
    // From the tables' bytes: `hasLegacyKerning` for a 'kern' table, `hasAatLayout` for the
    // 'morx', 'mort' or 'kerx' tables a shaper would use instead.
    static CFontLayoutFacts FromTables(const QByteArray& gsub, const QByteArray& gpos,
                                       bool hasLegacyKerning, bool hasAatLayout);

    bool Readable() const { return m_readable; }
    // True when a lookup may replace the glyph or look at its neighbours; a text holding it is
    // shaped whole.
    bool ActsInContext(std::uint32_t glyph) const;
    Pair PairEffect(std::uint32_t first, std::uint32_t second) const;

private:
    struct Table;
    void MarkContext(std::uint32_t glyph);
    void MarkCovered(Table& table, std::uint64_t coverage);
    template <typename Visit>
    static bool ForEachDefaultSubtable(Table& table, std::uint32_t extensionType, Visit visit);
    bool ReadGsub(const QByteArray& gsub);
    bool ReadGpos(const QByteArray& gpos);

    bool m_readable = false;
    std::vector<std::uint64_t> m_contextGlyphs;          // one bit per glyph id
    std::unordered_set<std::uint32_t> m_ligatureStarts;  // first << 16 | second
    QByteArray m_gpos;
    std::vector<std::uint32_t> m_pairSubtables;  // offsets into m_gpos
};

}  // namespace px
