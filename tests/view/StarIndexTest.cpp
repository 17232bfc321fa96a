/*
 * Checks CStarGrid and CStarTree against brute-force loops on 400 random catalogues. PlainPairs
 * lists every pair within a limit, and PlainNearest finds each star's nearest neighbour under the
 * closest rule; both indexes must reproduce these results. Pair lists are compared through
 * Normalized. The grid is queried only when it reports itself balanced, and the test requires that
 * to happen in some rounds but not all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "view/StarGrid.h"
#include "view/StarTree.h"
#include "view/VectorMath.h"

namespace {

using PairKey = std::tuple<int, int, double>;

// Puts the smaller star index first and sorts, so two lists compare equal when they hold the same
// pairs and lengths, whatever their order or direction.
std::vector<PairKey> Normalized(const std::vector<CStarLine>& pairs) {
    std::vector<PairKey> keys;
    for (const CStarLine& p : pairs) {
        keys.emplace_back(std::min(p.m_fromStar, p.m_toStar), std::max(p.m_fromStar, p.m_toStar),
                          p.m_length);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Tests each unordered pair once (j > i) and keeps it when d <= limit, so a pair exactly at the
// limit counts.
std::vector<PairKey> PlainPairs(const std::vector<StarEntry>& entries, double limit) {
    std::vector<CStarLine> pairs;
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const double d = PointDistance(entries[i].position, entries[j].position);
            if (d <= limit) {
                pairs.emplace_back(entries[i].index, entries[j].index, d);
            }
        }
    }
    return Normalized(pairs);
}

// The closest rule's loop: candidates by ascending index, d <= min keeps the later one.
std::vector<StarMatch> PlainNearest(std::vector<StarEntry> entries, double startMin, int n) {
    // Visiting candidates in ascending index, together with the <= test below, lets the highest
    // index win a tie.
    std::sort(entries.begin(), entries.end(),
              [](const StarEntry& a, const StarEntry& b) { return a.index < b.index; });
    // The result is indexed by star index, so the entries' indices must be exactly 0..n-1, as the
    // test builds them.
    std::vector<StarMatch> nearest(n, StarMatch{-1, 0.0});
    for (const StarEntry& p : entries) {
        // A neighbour must lie within startMin, inclusive; if none does, the star keeps index -1.
        StarMatch best{-1, startMin};
        for (const StarEntry& q : entries) {
            const double d = PointDistance(p.position, q.position);
            if (q.index != p.index && d <= best.distance) {
                best = {q.index, d};
            }
        }
        nearest[p.index] = best;
    }
    return nearest;
}

void ExpectSameNearest(const std::vector<StarMatch>& a, const std::vector<StarMatch>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].index, b[i].index) << "star " << i;
        // The plain loop leaves startMin as an unmatched star's distance, so only matched
        // distances are compared.
        if (a[i].index != -1) {
            EXPECT_EQ(a[i].distance, b[i].distance) << "star " << i;
        }
    }
}

// Both indexes against the plain loops, on lattices (equal positions and distances), scattered
// and clustered stars, flat and linear catalogues, and far-apart magnitudes.
TEST(StarIndex, BothIndexesMatchThePlainLoops) {
    std::mt19937 rng(99);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int gridRounds = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = pick(0, 300);
        // The five layouts take turns, 80 rounds each.
        const int kind = round % 5;
        std::vector<StarEntry> entries;
        for (int i = 0; i < n; ++i) {
            Vector3 p;
            switch (kind) {
                case 0:  // lattice
                    p = {pick(0, 6) * 0.5, pick(0, 6) * 0.5, pick(0, 6) * 0.5};
                    break;
                case 1:  // scattered
                    p = {uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)};
                    break;
                case 2:  // a tight cluster and a few far stars
                    p = i % 10 == 0 ? Vector3{uniform(-1e6, 1e6), 0, 0}
                                    : Vector3{uniform(0, 1e-3), uniform(0, 1e-3), uniform(0, 1e-3)};
                    break;
                case 3:  // flat, on a line lattice in x
                    p = {pick(0, 40) * 0.1, uniform(-1, 1), 0.0};
                    break;
                default:  // huge magnitudes
                    p = {uniform(1, 2) * 1e150, uniform(-1, 1) * 1e150, pick(0, 3) * 1e149};
                    break;
            }
            entries.push_back({p, i});
        }
        // Shuffling makes storage order differ from index order, so neither index can rely on
        // sorted input.
        std::shuffle(entries.begin(), entries.end(), rng);

        const double scales[] = {1.0, 1.0, 1e-3, 0.3, 1e150};
        const double limit = uniform(0, 1.5) * scales[kind];
        // One round in four starts the nearest search at the limit, which can leave stars
        // unmatched. Otherwise the start exceeds every distance, and it is scaled up for the huge
        // layout.
        const double startMin = pick(0, 3) == 0 ? limit : 9999999.0 * (kind == 4 ? 1e150 : 1.0);
        const std::vector<PairKey> pairs = PlainPairs(entries, limit);
        const std::vector<StarMatch> nearest = PlainNearest(entries, startMin, n);

        SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " stars");
        CStarGrid grid(entries);
        if (grid.IsBalanced()) {
            ++gridRounds;
            std::vector<CStarLine> found;
            grid.FindPairsWithin(limit, found);
            EXPECT_EQ(Normalized(found), pairs);
            std::vector<StarMatch> near(n, StarMatch{-1, 0.0});
            grid.FindAllNearest(startMin, near);
            ExpectSameNearest(near, nearest);
        }
        const CStarTree tree(entries);
        std::vector<CStarLine> found;
        tree.FindPairsWithin(limit, found);
        EXPECT_EQ(Normalized(found), pairs);
        std::vector<StarMatch> near(n, StarMatch{-1, 0.0});
        tree.FindAllNearest(startMin, near);
        ExpectSameNearest(near, nearest);
    }
    // The grid must be usable in more than 150 rounds but not in all 400, so both outcomes of
    // IsBalanced are exercised.
    EXPECT_GT(gridRounds, 150);
    EXPECT_LT(gridRounds, 400);
}

}  // namespace
