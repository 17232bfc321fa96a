// Fuzz target: any bytes read as a font's layout tables. The first byte holds the other tables'
// presence (legacy kerning, the other layout), the next two the length of GSUB; GPOS follows.
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/FontTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::size_t gsubSize =
        std::min<std::size_t>(size - 3, std::size_t(data[1]) << 8 | data[2]);
    // Copies, so that a read past either table is a read past its own allocation.
    const QByteArray gsub(bytes + 3, qsizetype(gsubSize));
    const QByteArray gpos(bytes + 3 + gsubSize, qsizetype(size - 3 - gsubSize));
    const px::CFontLayoutFacts facts =
        px::CFontLayoutFacts::FromTables(gsub, gpos, (data[0] & 1) != 0, (data[0] & 2) != 0);
    for (std::uint32_t first = 0; first < 300; first += 3) {
        facts.ActsInContext(first);
        for (std::uint32_t second = 0; second < 300; second += 17) {
            const auto pair = facts.PairEffect(first, second);
            if (!facts.Readable() && pair != px::CFontLayoutFacts::Pair::Other) {
                __builtin_trap();  // nothing may be put together from unreadable tables
            }
        }
    }
    return 0;
}
