#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListReader.h"

// An invariant that failed ends the run, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (false)

namespace fuzz {

// The stars a star list holds, worked out the plain way: split at line feeds up to the first
// Ctrl-Z, a CR before each line feed dropped, each line read by itself, then a stable sort by
// the names' bytes.
inline std::vector<CStarRecord> ExpectedStars(QByteArrayView bytes) {
    if (const qsizetype z = bytes.indexOf('\x1A'); z >= 0) {
        bytes = bytes.first(z);
    }
    std::vector<CStarRecord> stars;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        const bool ended = end >= 0;
        if (!ended) {
            end = bytes.size();
        }
        QByteArrayView line = bytes.sliced(begin, end - begin);
        if (ended && line.endsWith('\r')) {
            line.chop(1);
        }
        stars.push_back(ParseStarLine(line.first(std::min(line.size(), StarListText::kLineLimit))));
        begin = end + 1;
    }
    std::stable_sort(stars.begin(), stars.end(), [](const CStarRecord& a, const CStarRecord& b) {
        return a.m_strName < b.m_strName;
    });
    return stars;
}

inline bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool Finite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The catalogue holds exactly the stars of the text in the stable byte order of their names,
// and its corners and extents are finite.
inline void CheckCatalogue(const CParallaxisDoc& doc, QByteArrayView bytes) {
    const std::vector<CStarRecord> expected = ExpectedStars(bytes);
    FUZZ_CHECK(doc.GetStarCount() <= bytes.count('\n') + 1);
    FUZZ_CHECK(doc.GetStarCount() == static_cast<int>(expected.size()));
    for (int i = 0; i < doc.GetStarCount(); ++i) {
        FUZZ_CHECK(doc.GetStarName(i) == expected[i].m_strName);
        FUZZ_CHECK(doc.GetStarClass(i) == expected[i].m_class);
        for (int type = 0; type < 2; ++type) {
            FUZZ_CHECK(SameBits(doc.GetStarPosition(i, type), expected[i].m_position[type]));
            FUZZ_CHECK(Finite(doc.GetStarPosition(i, type)));
        }
    }
    for (int type = 0; type < 2; ++type) {
        for (const auto& plane : doc.m_planeCorner) {
            for (const auto& corner : plane) {
                FUZZ_CHECK(Finite(corner[type]));
            }
        }
        FUZZ_CHECK(doc.GetPlaneExtent(type).width() >= 1);
        FUZZ_CHECK(doc.GetPlaneExtent(type).height() >= 1);
    }
}

}  // namespace fuzz
