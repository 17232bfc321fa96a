/*
 * Reads a font's GSUB and GPOS tables to learn which glyphs the default horizontal features may
 * substitute or move because of their neighbours, and how a pair of glyphs is positioned. Table
 * does bounds-checked big-endian reads: a failure flag stays set once raised, and a read budget
 * limits the total work. FromTables marks glyphs that act in context in a bitset, one bit per
 * 16-bit glyph id, from the GSUB and then the GPOS subtables. It also records ligature starts and
 * keeps the pair-adjustment subtables together with a copy of GPOS. A later PairEffect query reads
 * only those subtables. Any failed read makes FromTables return default-constructed facts.
 */
#include "platform/FontTables.h"

#include <QRawFont>
#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace px {

namespace {

// The features a shaper turns on by default for horizontal text.
constexpr std::array<std::string_view, 17> kDefaultFeatures = {
    "abvm", "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "calt", "clig",
    "curs", "dist", "kern", "liga", "rclt", "rvrn", "ltra", "ltrm"};

// Glyph ids are 16-bit, so the bitset needs 65536 bits, held in 1024 64-bit words.
constexpr std::uint32_t kGlyphs = 65536;
// PairEffect walks every kept pair subtable for each query, so a GPOS table with more than this
// many is treated as unreadable.
constexpr std::size_t kMostPairSubtables = 256;

}  // namespace

// Big-endian reads that fail (and stay failed) past the end of the table.
struct CFontLayoutFacts::Table {
    // Offsets may point many times at the same data: a damaged table could ask for endless
    // reading, so there is a budget, and past it the table counts as unreadable.
    static constexpr std::uint32_t kMostReads = 1u << 24;

    // Only a reference is kept, so the byte array must outlive the Table; ReadGpos copies GPOS
    // into a member for this reason.
    const QByteArray& bytes;
    bool failed = false;
    std::uint32_t reads = 0;

    // Sizes are compared in 64 bits, so an offset sum cannot wrap past the end. A failed read
    // returns 0, which callers carry on with harmlessly until they check failed.
    std::uint32_t U16(std::uint64_t at) {
        if (++reads > kMostReads || at + 2 > std::uint64_t(bytes.size())) {
            failed = true;
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
        return std::uint32_t(p[0]) << 8 | p[1];
    }
    // The two halves are read separately; the bytes 00 01 00 02 give 0x00010002.
    std::uint32_t U32(std::uint64_t at) { return U16(at) << 16 | U16(at + 2); }
    // Sign-extends the word, so 0xFFFF reads as -1.
    std::int32_t S16(std::uint64_t at) { return static_cast<std::int16_t>(U16(at)); }
    // A failed read gives an empty view. It matches no four-letter tag, so a truncated feature
    // record is simply skipped.
    std::string_view Tag(std::uint64_t at) {
        if (at + 4 > std::uint64_t(bytes.size())) {
            failed = true;
            return {};
        }
        return std::string_view(bytes.constData() + at, 4);
    }

    // Index of the glyph in a coverage table, or -1.
    std::int64_t CoverageIndex(std::uint64_t at, std::uint32_t glyph) {
        // Format 1 is a sorted glyph array searched by halves. Format 2 is a list of 6-byte range
        // records (start, end, coverage index of start).
        const std::uint32_t format = U16(at);
        const std::uint32_t count = U16(at + 2);
        std::uint32_t lo = 0;
        std::uint32_t hi = count;
        while (lo < hi && !failed) {
            const std::uint32_t mid = (lo + hi) / 2;
            if (format == 1) {
                const std::uint32_t g = U16(at + 4 + 2 * mid);
                if (g == glyph) {
                    return mid;
                }
                if (g < glyph) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            } else if (format == 2) {
                const std::uint64_t range = at + 4 + 6 * std::uint64_t(mid);
                const std::uint32_t start = U16(range);
                const std::uint32_t end = U16(range + 2);
                if (glyph < start) {
                    hi = mid;
                } else if (glyph > end) {
                    lo = mid + 1;
                } else {
                    // For example, a range 10..20 whose first index is 5 gives glyph 13 the index
                    // 8.
                    return std::int64_t(U16(range + 4)) + (glyph - start);
                }
            } else {
                failed = true;
            }
        }
        return -1;
    }

    // Calls visit(index, glyph) for every glyph of a coverage table.
    template <typename Visit>
    void ForEachCovered(std::uint64_t at, Visit visit) {
        // Indexes are passed so that callers can pick the entry in a parallel array, as the
        // ligature sets do.
        const std::uint32_t format = U16(at);
        const std::uint32_t count = U16(at + 2);
        if (format == 1) {
            for (std::uint32_t i = 0; i < count && !failed; ++i) {
                visit(i, U16(at + 4 + 2 * i));
            }
        } else if (format == 2) {
            // A sound table lists a glyph once: more than every glyph is a damaged one.
            std::uint32_t visited = 0;
            for (std::uint32_t r = 0; r < count && !failed; ++r) {
                const std::uint64_t range = at + 4 + 6 * std::uint64_t(r);
                const std::uint32_t start = U16(range);
                const std::uint32_t end = U16(range + 2);
                const std::uint32_t first = U16(range + 4);
                // The glyph is 32-bit while end is at most 0xFFFF, so the loop cannot wrap.
                for (std::uint32_t g = start; g <= end && !failed; ++g) {
                    if (++visited > kGlyphs) {
                        failed = true;
                        break;
                    }
                    visit(first + (g - start), g);
                }
            }
        } else {
            failed = true;
        }
    }

    // Calls visit(first, last) for each run of glyphs a coverage table holds.
    template <typename Visit>
    void ForEachCoveredRun(std::uint64_t at, Visit visit) {
        const std::uint32_t format = U16(at);
        const std::uint32_t count = U16(at + 2);
        for (std::uint32_t i = 0; i < count && !failed; ++i) {
            if (format == 1) {
                const std::uint32_t glyph = U16(at + 4 + 2 * i);
                visit(glyph, glyph);
            } else if (format == 2) {
                const std::uint64_t range = at + 4 + 6 * std::uint64_t(i);
                const std::uint32_t start = U16(range);
                const std::uint32_t end = U16(range + 2);
                if (start <= end) {
                    visit(start, end);
                }
            } else {
                failed = true;
            }
        }
    }

    // Format 1 is an array of classes from a start glyph; format 2 is a sorted list of ranges
    // searched by halves. A glyph listed nowhere is class 0.
    std::uint32_t GlyphClass(std::uint64_t at, std::uint32_t glyph) {
        const std::uint32_t format = U16(at);
        if (format == 1) {
            const std::uint32_t start = U16(at + 2);
            const std::uint32_t count = U16(at + 4);
            return glyph >= start && glyph - start < count ? U16(at + 6 + 2 * (glyph - start)) : 0;
        }
        if (format != 2) {
            failed = true;
            return 0;
        }
        std::uint32_t lo = 0;
        std::uint32_t hi = U16(at + 2);
        while (lo < hi && !failed) {
            const std::uint32_t mid = (lo + hi) / 2;
            const std::uint64_t range = at + 4 + 6 * std::uint64_t(mid);
            if (glyph < U16(range)) {
                hi = mid;
            } else if (glyph > U16(range + 2)) {
                lo = mid + 1;
            } else {
                return U16(range + 4);
            }
        }
        return 0;
    }

    // The lookups the default features use, each once, in lookup order.
    std::vector<std::uint32_t> DefaultLookups() {
        // Checks the header version: 1.0, or 1.1 with no feature-variations offset (the 32-bit
        // field at 10).
        const std::uint32_t major = U16(0);
        const std::uint32_t minor = U16(2);
        if (major != 1 || minor > 1 || (minor == 1 && U32(10) != 0)) {
            failed = true;  // feature variations could swap in lookups of their own
            return {};
        }
        // Feature list and lookup list offsets sit at 6 and 8; the first word of the lookup list
        // is its lookup count.
        const std::uint64_t features = U16(6);
        const std::uint32_t lookupCount = U16(U16(8));
        // A lookup named by several features is marked once here.
        std::vector<bool> used(lookupCount);
        const std::uint32_t count = U16(features);
        for (std::uint32_t i = 0; i < count && !failed; ++i) {
            // Each feature record is a 4-byte tag and a 2-byte offset. Every record counts,
            // whichever script or language refers to it.
            const std::uint64_t record = features + 2 + 6 * std::uint64_t(i);
            if (std::find(kDefaultFeatures.begin(), kDefaultFeatures.end(), Tag(record)) ==
                kDefaultFeatures.end()) {
                continue;
            }
            // The feature table's offset is relative to the feature list. Its lookup count is at
            // +2 and its lookup indices start at +4.
            const std::uint64_t feature = features + U16(record + 4);
            const std::uint32_t indices = U16(feature + 2);
            for (std::uint32_t k = 0; k < indices && !failed; ++k) {
                const std::uint32_t lookup = U16(feature + 4 + 2 * k);
                // An index past the lookup count makes the whole table unreadable.
                if (lookup >= lookupCount) {
                    failed = true;
                    break;
                }
                used[lookup] = true;
            }
        }
        std::vector<std::uint32_t> lookups;
        // Collecting from the flags yields the lookups in ascending index order.
        for (std::uint32_t i = 0; i < lookupCount; ++i) {
            if (used[i]) {
                lookups.push_back(i);
            }
        }
        return lookups;
    }

    // Calls visit(type, subtable offset) for each subtable of a lookup, extensions unwrapped.
    template <typename Visit>
    void ForEachSubtable(std::uint32_t lookupIndex, std::uint32_t extensionType, Visit visit) {
        // The lookup offsets are relative to the lookup list. A lookup table holds its type at 0
        // and its subtable count at 4, followed by the subtable offsets.
        const std::uint64_t list = U16(8);
        const std::uint64_t lookup = list + U16(list + 2 + 2 * std::uint64_t(lookupIndex));
        const std::uint32_t type = U16(lookup);
        const std::uint32_t count = U16(lookup + 4);
        for (std::uint32_t s = 0; s < count && !failed; ++s) {
            std::uint64_t subtable = lookup + U16(lookup + 6 + 2 * std::uint64_t(s));
            std::uint32_t subtype = type;
            // An extension subtable names the real type at +2 and holds a 32-bit offset at +4,
            // relative to itself.
            if (type == extensionType) {
                subtype = U16(subtable + 2);
                subtable += U32(subtable + 4);
            }
            visit(subtype, subtable);
        }
    }

    // The coverage of the first glyph a context or chained-context rule reads.
    std::uint64_t ContextCoverage(std::uint64_t subtable, bool chained) {
        // Formats 1 and 2 keep the coverage at +2. A format-3 context keeps its first input
        // coverage at +6.
        const std::uint32_t format = U16(subtable);
        if (format == 1 || format == 2) {
            return subtable + U16(subtable + 2);
        }
        if (format != 3) {
            failed = true;
            return 0;
        }
        if (!chained) {
            return subtable + U16(subtable + 6);
        }
        // A chained format 3 lists its backtrack coverages first. The input count follows them,
        // and then the input coverages.
        const std::uint32_t backtrack = U16(subtable + 2);
        const std::uint64_t input = subtable + 4 + 2 * std::uint64_t(backtrack);
        // A rule with no input glyph has no first coverage to mark, so it counts as damage.
        if (U16(input) == 0) {
            failed = true;
            return 0;
        }
        return subtable + U16(input + 2);
    }
};

// fontTable gives an empty array for a table the font lacks, which is what has tests.
CFontLayoutFacts CFontLayoutFacts::Read(const QRawFont& font) {
    if (!font.isValid()) {
        return {};
    }
    const auto has = [&](const char* tag) { return !font.fontTable(tag).isEmpty(); };
    // Fonts with morx, mort or kerx tables are not read from GSUB and GPOS at all.
    return FromTables(font.fontTable("GSUB"), font.fontTable("GPOS"), has("kern"),
                      has("morx") || has("mort") || has("kerx"));
}

CFontLayoutFacts CFontLayoutFacts::FromTables(const QByteArray& gsub, const QByteArray& gpos,
                                              bool hasLegacyKerning, bool hasAatLayout) {
    CFontLayoutFacts facts;
    // Returned before the bitset is sized, so ActsInContext answers false for every glyph of such
    // a font.
    if (hasAatLayout) {
        return facts;
    }
    // 1024 words, all zero.
    facts.m_contextGlyphs.assign(kGlyphs / 64, 0);
    if (!gsub.isEmpty() && !facts.ReadGsub(gsub)) {
        return {};
    }
    if (gpos.isEmpty()) {
        facts.m_readable = !hasLegacyKerning;  // that kerning is not read here
        return facts;
    }
    // Scans every GPOS feature record for a kern feature.
    Table table{gpos};
    bool kerns = false;
    const std::uint64_t features = table.U16(6);
    for (std::uint32_t i = 0, n = table.U16(features); i < n && !table.failed; ++i) {
        kerns = kerns || table.Tag(features + 2 + 6 * std::uint64_t(i)) == "kern";
    }
    // A legacy kern table without a GPOS kern feature gets the same treatment as a failed table.
    if (table.failed || (hasLegacyKerning && !kerns) || !facts.ReadGpos(gpos)) {
        return {};
    }
    facts.m_readable = true;
    return facts;
}

// The bitset is empty for a font with morx, mort or kerx tables. Glyph 130, for example, is bit 2
// of word 2.
bool CFontLayoutFacts::ActsInContext(std::uint32_t glyph) const {
    return glyph < kGlyphs && !m_contextGlyphs.empty() &&
           (m_contextGlyphs[glyph / 64] >> (glyph % 64) & 1) != 0;
}

// No bounds check: callers pass glyphs from 16-bit reads, so every glyph stays below kGlyphs.
void CFontLayoutFacts::MarkContext(std::uint32_t glyph) {
    m_contextGlyphs[glyph / 64] |= std::uint64_t{1} << (glyph % 64);
}

// Whole words at a time: a damaged table may cover every glyph many times over.
void CFontLayoutFacts::MarkCovered(Table& table, std::uint64_t coverage) {
    // For the run 60..200, glyphs 60 to 63 are set singly and words 1 and 2 (glyphs 64 to 191)
    // whole. Glyphs 192 to 200 are then set singly.
    table.ForEachCoveredRun(coverage, [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t glyph = first; glyph <= last;) {
            if (glyph % 64 == 0 && last - glyph >= 63) {
                m_contextGlyphs[glyph / 64] = ~std::uint64_t{0};
                glyph += 64;
            } else {
                MarkContext(glyph++);
            }
        }
    });
}

// Calls visit(type, subtable) for every subtable of the lookups the default features use;
// false when the table proves unreadable on the way.
template <typename Visit>
bool CFontLayoutFacts::ForEachDefaultSubtable(Table& table, std::uint32_t extensionType,
                                              Visit visit) {
    // Stops at the first lookup whose subtables leave the table failed.
    for (const std::uint32_t lookup : table.DefaultLookups()) {
        table.ForEachSubtable(lookup, extensionType, visit);
        if (table.failed) {
            return false;
        }
    }
    return !table.failed;
}

bool CFontLayoutFacts::ReadGsub(const QByteArray& gsub) {
    Table t{gsub};
    // Lookup type 7 is the GSUB extension.
    return ForEachDefaultSubtable(t, 7, [&](std::uint32_t type, std::uint64_t subtable) {
        switch (type) {
            case 1:  // single, multiple and alternate substitutions: later lookups
            case 2:  // would see other glyphs than the font's own for the text
            case 3:
            case 8:  // reverse chained context
                // These four subtable formats all keep their coverage at +2.
                MarkCovered(t, subtable + t.U16(subtable + 2));
                break;
            case 4: {  // ligatures: the first two components of each
                // The coverage is at +2, the ligature set count at +4 and the set offsets from +6.
                // A ligature holds its glyph at 0, its component count at 2 and its second
                // component at 4.
                const std::uint64_t coverage = subtable + t.U16(subtable + 2);
                const std::uint32_t sets = t.U16(subtable + 4);
                t.ForEachCovered(coverage, [&](std::uint32_t index, std::uint32_t first) {
                    if (index >= sets) {
                        t.failed = true;
                        return;
                    }
                    const std::uint64_t set = subtable + t.U16(subtable + 6 + 2 * index);
                    for (std::uint32_t k = 0, n = t.U16(set); k < n && !t.failed; ++k) {
                        const std::uint64_t ligature = set + t.U16(set + 2 + 2 * k);
                        // A single-component ligature replaces the glyph on its own, so the glyph
                        // counts as acting in context.
                        if (t.U16(ligature + 2) < 2) {
                            MarkContext(first);
                        } else {
                            // The key packs two 16-bit glyphs; first 0x12 with second 0x34 gives
                            // 0x00120034, the key PairEffect looks up.
                            m_ligatureStarts.insert(first << 16 | t.U16(ligature + 4));
                        }
                    }
                });
                break;
            }
            case 5:
            case 6:
                MarkCovered(t, t.ContextCoverage(subtable, type == 6));
                break;
            // Any other type, including an extension nested inside an extension, fails the read.
            default:
                t.failed = true;
        }
    });
}

bool CFontLayoutFacts::ReadGpos(const QByteArray& gpos) {
    // The copy is what PairEffect reads later, and the Table below refers to it.
    m_gpos = gpos;
    Table t{m_gpos};
    // Lookup type 9 is the GPOS extension.
    return ForEachDefaultSubtable(t, 9, [&](std::uint32_t type, std::uint64_t subtable) {
        switch (type) {
            case 1:  // a single adjustment moves the glyph alike wherever it stands
                break;
            case 2:
                // Each pair asks each of these: a real font has a few.
                if (subtable > UINT32_MAX || m_pairSubtables.size() >= kMostPairSubtables) {
                    t.failed = true;
                }
                // Offsets are kept as 32-bit values; any larger offset has already failed the
                // table above.
                m_pairSubtables.push_back(static_cast<std::uint32_t>(subtable));
                break;
            case 3:  // cursive attachment, and marks on bases, ligatures and marks
            case 4:
            case 5:
            case 6:
                // Each of these keeps a coverage at +2; for mark attachments it is the marks' own
                // coverage.
                MarkCovered(t, subtable + t.U16(subtable + 2));
                break;
            case 7:
            case 8:
                MarkCovered(t, t.ContextCoverage(subtable, type == 8));
                break;
            default:
                t.failed = true;
        }
    });
}

namespace {

// The X-advance bit of a value format; the bits below it are X and Y placement.
constexpr std::uint32_t kXAdvance = 0x0004;

// Each set bit among the low eight adds one 16-bit field, so format 0x0005 takes 4 bytes.
int ValueSize(std::uint32_t format) {
    return 2 * std::popcount(format & 0xFF);
}

}  // namespace

CFontLayoutFacts::Pair CFontLayoutFacts::PairEffect(std::uint32_t first,
                                                    std::uint32_t second) const {
    if (!m_readable) {
        return Pair::Other;
    }
    // A pair that begins a ligature is never a plain pair.
    if (m_ligatureStarts.contains(first << 16 | second)) {
        return Pair::Other;
    }
    Table t{m_gpos};
    Pair effect = Pair::Plain;
    // The first glyph's value: only a changed advance is something a pair can be put together
    // with; a value for the second glyph also makes the shaper step over it.
    const auto apply = [&](std::uint64_t value, std::uint32_t format1, std::uint32_t format2) {
        if (format2 != 0) {
            effect = Pair::Other;
            return;
        }
        std::uint64_t at = value;
        // The fields follow in bit order, so the offset advances only for set bits. Format 0x0005
        // with an X placement of 0 and an X advance of -50 gives FirstAdvance.
        for (std::uint32_t bit = 1; bit <= 0x80; bit <<= 1) {
            if ((format1 & bit) == 0) {
                continue;
            }
            if (t.S16(at) != 0) {
                // A nonzero field of any other kind, including a device offset, makes the pair
                // Other.
                if (bit != kXAdvance) {
                    effect = Pair::Other;
                    return;
                }
                effect = Pair::FirstAdvance;
            }
            at += 2;
        }
    };
    // The effects of all the subtables add up: FirstAdvance is kept unless a later subtable yields
    // Other.
    for (const std::uint32_t subtable : m_pairSubtables) {
        const std::uint32_t format = t.U16(subtable);
        const std::int64_t index = t.CoverageIndex(subtable + t.U16(subtable + 2), first);
        if (index < 0) {
            continue;
        }
        // Both formats hold the two value formats at +4 and +6.
        const std::uint32_t format1 = t.U16(subtable + 4);
        const std::uint32_t format2 = t.U16(subtable + 6);
        const int size1 = ValueSize(format1);
        const int size2 = ValueSize(format2);
        // Format 1 holds the pair-set count at +8 and the set offsets from +10. Each set is sorted
        // by second glyph.
        if (format == 1) {
            if (index >= t.U16(subtable + 8)) {
                return Pair::Other;
            }
            const std::uint64_t set = subtable + t.U16(subtable + 10 + 2 * std::uint64_t(index));
            // With value formats 0x0004 and 0, each record is 4 bytes: the second glyph and the X
            // advance.
            const std::uint32_t record = 2 + size1 + size2;
            std::uint32_t lo = 0;
            std::uint32_t hi = t.U16(set);
            while (lo < hi && !t.failed) {
                const std::uint32_t mid = (lo + hi) / 2;
                const std::uint64_t at = set + 2 + std::uint64_t(record) * mid;
                const std::uint32_t g = t.U16(at);
                if (g == second) {
                    apply(at + 2, format1, format2);
                    break;
                }
                if (g < second) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
        } else if (format == 2) {
            // Format 2 holds the two class definitions at +8 and +10, the class counts at +12 and
            // +14, and the records from +16.
            const std::uint32_t class1 = t.GlyphClass(subtable + t.U16(subtable + 8), first);
            const std::uint32_t class2 = t.GlyphClass(subtable + t.U16(subtable + 10), second);
            const std::uint32_t class1Count = t.U16(subtable + 12);
            const std::uint32_t class2Count = t.U16(subtable + 14);
            // A class past its count cannot be located in the record array.
            if (class1 >= class1Count || class2 >= class2Count) {
                return Pair::Other;
            }
            // Records are row-major by first class. Class 1 = 2, class 2 = 1, three second classes
            // and 2-byte records give 16 + 7 × 2 = 30.
            const std::uint64_t at =
                subtable + 16 +
                (std::uint64_t(class1) * class2Count + class2) * std::uint64_t(size1 + size2);
            apply(at, format1, format2);
        } else {
            return Pair::Other;
        }
        // Nothing a later subtable holds can undo Other, so the walk stops here.
        if (t.failed || effect == Pair::Other) {
            return Pair::Other;
        }
    }
    return t.failed ? Pair::Other : effect;
}

}  // namespace px
