/*
 * Tests how CParallaxisView builds its star lines. The closest rule links each shown star to its
 * nearest shown star, and the limit rule joins every shown pair within m_lineLimit. PlainLines
 * states both rules as pair-by-pair loops and is the reference that RebuildStarLines must match
 * exactly, in order. The cases are hand-made examples, random catalogues with hostile coordinates,
 * subnormal spreads and large degenerate catalogues. Other tests cover which stars IsStarShown
 * admits, how the single builders append, and the refusal of a rebuild that needs more lines than
 * can be held.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "tests/fixtures/ReportCapture.h"
#include "tests/view/ViewTestSupport.h"
#include "view/VectorMath.h"

namespace {

// The two rules compared pair by pair, as the reference for the indexed builders.
std::vector<CStarLine> PlainLines(const CParallaxisView& view) {
    const CParallaxisDoc& doc = *view.m_pDoc;
    const int n = doc.GetStarCount();
    std::vector<CStarLine> lines;
    if (view.m_showLineClosest) {
        for (int p = 0; p < n; ++p) {
            if (!view.IsStarShown(p)) {
                continue;
            }
            const Vector3& P = doc.GetStarPosition(p, view.m_coordType);
            int best = -1;
            // A neighbour must lie within 9999999, inclusive. With <=, the last equally near
            // candidate, the highest index, wins, and a NaN distance never passes.
            double min = 9999999.0;
            for (int q = 0; q < n; ++q) {
                if (q == p || !view.IsStarShown(q)) {
                    continue;
                }
                const double d = PointDistance(P, doc.GetStarPosition(q, view.m_coordType));
                if (d <= min) {
                    min = d;
                    best = q;
                }
            }
            // A star with no shown neighbour within the starting minimum gets no line.
            if (best != -1) {
                lines.emplace_back(p, best, min);
            }
        }
    }
    if (view.m_showLineLimit) {
        // Limit lines follow all closest lines, ordered by j then k with k < j and stored as (j,
        // k, d), so one pair can appear under both rules.
        for (int j = 1; j < n; ++j) {
            if (!view.IsStarShown(j)) {
                continue;
            }
            const Vector3& P = doc.GetStarPosition(j, view.m_coordType);
            for (int k = 0; k < j; ++k) {
                if (!view.IsStarShown(k)) {
                    continue;
                }
                const double d = PointDistance(P, doc.GetStarPosition(k, view.m_coordType));
                // The limit is inclusive. A NaN or negative limit joins nothing, but -0.0 still
                // joins coincident stars, since 0 <= -0.0.
                if (d <= view.m_lineLimit) {
                    lines.emplace_back(j, k, d);
                }
            }
        }
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::vector<Vector3> stars;
    int closest;
    int limit;
    double lineLimit;
    std::vector<CStarLine> expected;
    int hiddenClassStar = -1;   // this star's class is switched off
    double filterLimit = -1.0;  // distance filter on when not negative
};

TEST(StarLines, Examples) {
    const double big = 2e7;
    // In the three-on-a-line case star 1 is 1.0 from both 0 and 2; the later candidate 2 wins,
    // giving (1, 2, 1.0).
    const LineCase cases[] = {
        {"two stars exactly at the limit", {{0, 0, 0}, {2, 0, 0}}, 0, 1, 2.0, {{1, 0, 2.0}}},
        {"just beyond the limit", {{0, 0, 0}, {2.0000001, 0, 0}}, 0, 1, 2.0, {}},
        {"limit lines by j then k",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}},
         0,
         1,
         1.5,
         {{1, 0, 1.0}, {2, 0, 1.0}, {2, 1, std::sqrt(2.0)}}},
        {"three on a line: ties go to the highest index",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         1,
         0,
         2.0,
         {{0, 1, 1.0}, {1, 2, 1.0}, {2, 1, 1.0}}},
        {"duplicated positions",
         {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
         1,
         0,
         2.0,
         {{0, 2, 0.0}, {1, 2, 0.0}, {2, 1, 0.0}}},
        {"both rules: closest first, pairs may repeat",
         {{0, 0, 0}, {1, 0, 0}},
         1,
         1,
         2.0,
         {{0, 1, 1.0}, {1, 0, 1.0}, {1, 0, 1.0}}},
        {"a hidden star takes no part",
         {{0, 0, 0}, {1, 0, 0}, {1.5, 0, 0}},
         1,
         1,
         2.0,
         {{0, 2, 1.5}, {2, 0, 1.5}, {2, 0, 1.5}},
         1},
        {"a lone shown star gets no line", {{0, 0, 0}, {1, 0, 0}}, 1, 1, 2.0, {}, 0},
        {"nothing within the starting minimum", {{0, 0, 0}, {big, 0, 0}}, 1, 0, 2.0, {}},
        {"the starting minimum itself is accepted",
         {{0, 0, 0}, {9999999.0, 0, 0}},
         1,
         0,
         2.0,
         {{0, 1, 9999999.0}, {1, 0, 9999999.0}}},
        {"a star at the filter limit is shown",
         {{0, 0, 0}, {3, 0, 0}, {3.5, 0, 0}},
         1,
         1,
         3.0,
         {{0, 1, 3.0}, {1, 0, 3.0}, {1, 0, 3.0}},
         -1,
         3.0},
        {"switches off", {{0, 0, 0}, {1, 0, 0}}, 0, 0, 2.0, {}},
        {"no stars", {}, 1, 1, 2.0, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWithDoc f;
        for (int i = 0; i < static_cast<int>(c.stars.size()); ++i) {
            // The hidden-class star gets class 2, which is switched off just below; every other
            // star has class 4, which stays on.
            f.AddStar(c.stars[i], i == c.hiddenClassStar ? 2 : 4);
        }
        f.view.m_showClass[2] = 0;
        f.view.m_showLineClosest = c.closest;
        f.view.m_showLineLimit = c.limit;
        f.view.m_lineLimit = c.lineLimit;
        // A negative filterLimit leaves the distance filter off.
        f.view.m_distanceFilter = c.filterLimit >= 0.0;
        f.view.m_distanceFilterLimit = c.filterLimit;
        // Runs before the rebuild so the distance filter, which reads each star's stored distance,
        // has values to test.
        f.view.ComputeOriginDistances();
        // This stale line shows that the rebuild replaces the set instead of appending to it.
        f.view.m_lineSet.emplace_back(7, 7, 7.0);  // replaced, not kept
        f.view.RebuildStarLines();
        EXPECT_EQ(f.view.m_lineSet, c.expected);
        // Matching the reference as well keeps the hand-written expectations and PlainLines in
        // agreement.
        EXPECT_EQ(f.view.m_lineSet, PlainLines(f.view));
    }
}

TEST(StarLines, BuildersAppendAndLengthsKeepTheirCoordinateType) {
    ViewWithDoc f;
    // The third argument is the position under coordinate type 1. Star 1 is 1 from star 0 under
    // type 0 but 3 under type 1.
    f.AddStar({0, 0, 0}, 4, {0, 0, 0});
    f.AddStar({1, 0, 0}, 4, {0, 3, 0});
    f.view.m_lineLimit = 5.0;
    // Builders append. The type-0 line (1, 0, 1.0) keeps its length while later calls under type 1
    // add lines of length 3.
    f.view.BuildLimitLines();
    f.view.m_coordType = 1;
    f.view.BuildLimitLines();
    f.view.BuildClosestNeighborLines();
    const std::vector<CStarLine> expected = {{1, 0, 1.0}, {1, 0, 3.0}, {0, 1, 3.0}, {1, 0, 3.0}};
    EXPECT_EQ(f.view.m_lineSet, expected);
    f.view.ClearStarLines();
    EXPECT_TRUE(f.view.m_lineSet.empty());
}

TEST(StarLines, IsStarShown) {
    ViewWithDoc f;
    f.AddStar({1, 0, 0}, 0);
    f.AddStar({5, 0, 0}, 7);
    f.view.ComputeOriginDistances();
    EXPECT_EQ(f.view.IsStarShown(0), 1);
    EXPECT_EQ(f.view.IsStarShown(1), 1);
    // Switching off class 7 hides star 1 whatever its distance.
    f.view.m_showClass[7] = 0;
    EXPECT_EQ(f.view.IsStarShown(1), 0);
    f.view.m_showClass[7] = 1;
    f.view.m_distanceFilter = 1;
    // The filter limit is inclusive: star 1 at distance 5 is hidden by 4.99 and shown by 5.0.
    f.view.m_distanceFilterLimit = 4.99;
    EXPECT_EQ(f.view.IsStarShown(1), 0);
    f.view.m_distanceFilterLimit = 5.0;
    EXPECT_EQ(f.view.IsStarShown(1), 1);
    // The stored distance counts, not the position.
    f.doc.SetStarDistance(0, 6.0);
    EXPECT_EQ(f.view.IsStarShown(0), 0);
}

// Small catalogues on a coarse lattice (many equal positions and distances) or scattered,
// with the hostile coordinates a star list can hold mixed in, each against the plain loops.
TEST(StarLines, IndexedBuildersMatchThePlainRules) {
    std::mt19937 rng(20261215);
    const double inf = std::numeric_limits<double>::infinity();
    // The hostile values are NaN, both infinities, very large magnitudes, a tiny value and
    // negative zero. In one round in five they replace about 5% of coordinates.
    const double hostile[] = {std::nan(""), inf, -inf, 1e300, -1e300, 1e154, 1e-200, -0.0};
    // The limits include both zeros, a negative, infinity and NaN, as well as lattice distances
    // such as 0.5, 1.0 and sqrt(2)*0.5.
    const double limits[] = {0.0, -0.0, 0.1,   0.5,  1.0, std::sqrt(2.0) * 0.5, 1.5,
                             2.0, 3.7,  100.0, -1.0, inf, std::nan("")};
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto chance = [&](double p) { return uniform(0, 1) < p; };

    // One fixture serves every round, with its stars cleared each time, so state a rebuild carries
    // between catalogues would surface as a mismatch.
    ViewWithDoc f;
    CParallaxisView& view = f.view;
    for (int round = 0; round < 2000; ++round) {
        f.doc.ClearStars();
        const int n = std::uniform_int_distribution<int>(0, 70)(rng);
        const bool lattice = chance(0.6);
        const bool withHostile = chance(0.2);
        const double step = chance(0.5) ? 0.5 : 0.1;
        for (int i = 0; i < n; ++i) {
            // Each star gets a position for each coordinate type; the round's parity picks which
            // one the lines use.
            Vector3 p[2];
            for (Vector3& v : p) {
                double* c[3] = {&v.x, &v.y, &v.z};
                for (double* value : c) {
                    if (withHostile && chance(0.05)) {
                        *value = hostile[std::uniform_int_distribution<int>(0, 7)(rng)];
                    } else if (lattice) {
                        *value = std::uniform_int_distribution<int>(-3, 3)(rng) * step;
                    } else {
                        *value = uniform(-4, 4);
                    }
                }
            }
            f.AddStar(p[0], static_cast<short>(std::uniform_int_distribution<int>(0, 7)(rng)),
                      p[1]);
        }
        view.m_coordType = static_cast<short>(round % 2);
        view.m_showLineClosest = chance(0.7);
        view.m_showLineLimit = chance(0.7);
        view.m_lineLimit = limits[std::uniform_int_distribution<int>(0, 12)(rng)];
        if (chance(0.3)) {
            view.m_lineLimit = uniform(0, 3);
        }
        std::fill(std::begin(view.m_showClass), std::end(view.m_showClass), 1);
        // All classes start on, then in about 30% of rounds one random class is switched off.
        view.m_showClass[std::uniform_int_distribution<int>(0, 7)(rng)] = !chance(0.3);
        view.m_distanceFilter = chance(0.4);
        // On the lattice, the fixed filter limit and half-step origin let stars fall exactly on
        // the filter boundary.
        view.m_distanceFilterLimit = lattice ? 1.5 : uniform(0, 5);
        view.m_origin = lattice ? Vector3{0.5, 0, -0.5} : Vector3{uniform(-1, 1), 0, 0};
        view.ComputeOriginDistances();

        view.RebuildStarLines();
        // The ASSERT stops at the first mismatch, so the failing round is reported once with its
        // star count and limit.
        ASSERT_EQ(view.m_lineSet, PlainLines(view))
            << "round " << round << ", " << n << " stars, limit " << view.m_lineLimit;
    }
}

// Deeper trees: one position shared by every star, a lattice full of equal distances, and
// clusters at the far ends of the number range with non-finite stars among them.
TEST(StarLines, LargeAwkwardCataloguesMatchThePlainRules) {
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 rng(7);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    // Each case has 1728 stars. With one shared position and limit 0.0, every shown pair is joined
    // at distance 0. The lattice is 12x12x12 with step 0.1, the same as its limit.
    const struct {
        const char* name;
        double limit;
        std::function<Vector3(int)> star;
    } cases[] = {
        {"one shared position", 0.0,
         [](int) {
             return Vector3{1.5, -2.0, 0.25};
         }},
        {"lattice", 0.1,
         [](int i) {
             return Vector3{i % 12 * 0.1, i / 12 % 12 * 0.1, i / 144 * 0.1};
         }},
        {"far clusters", 1e299,
         [&](int i) {
             const double scales[] = {1e300, -1e300, 1e-300, 1.0, 1e154};
             const double s = scales[i % 5];
             // Every 97th star, star 0 included, has a NaN coordinate, and every 89th an infinite
             // one.
             if (i % 97 == 0) {
                 return Vector3{std::nan(""), 0, 0};
             }
             if (i % 89 == 0) {
                 return Vector3{0, inf, 0};
             }
             // The remaining stars form clusters scaled by 1e300, -1e300, 1e-300, 1 or 1e154 in
             // turn.
             return Vector3{s * uniform(0.5, 0.6), s * uniform(0.5, 0.6), s * uniform(-1, 1)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWithDoc f;
        for (int i = 0; i < 1728; ++i) {
            f.AddStar(c.star(i), static_cast<short>(i % 8));
        }
        // Class 3, every eighth star from star 3, is hidden.
        f.view.m_showClass[3] = 0;
        f.view.m_showLineClosest = 1;
        f.view.m_showLineLimit = 1;
        f.view.m_lineLimit = c.limit;
        f.view.RebuildStarLines();
        // A non-empty result ensures each case actually produces lines for the comparison.
        EXPECT_FALSE(f.view.m_lineSet.empty());
        EXPECT_EQ(f.view.m_lineSet, PlainLines(f.view));
    }
}

// Spreads too small to divide by: cells per unit overflow, or a cell's size underflows to 0.
TEST(StarLines, SubnormalSpreadsMatchThePlainRules) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    // The gap between stars is denorm_min, a subnormal, or a small normal value.
    for (const double spread : {tiny, 1e-310, 3e-308}) {
        for (const bool alongX : {false, true}) {
            SCOPED_TRACE(testing::Message() << spread << (alongX ? " along x" : " in space"));
            ViewWithDoc f;
            for (int i = 0; i < 40; ++i) {
                // Along x, the stars alternate between 0 and spread. In space they also vary in y
                // and sit on the planes z = 1 to 5.
                f.AddStar(alongX ? Vector3{i % 2 * spread, 0.0, 0.0}
                                 : Vector3{i % 2 * spread, i % 3 * spread, 1.0 + i % 5});
            }
            f.view.m_showLineClosest = 1;
            f.view.m_showLineLimit = 1;
            f.view.m_lineLimit = 1.0;
            f.view.RebuildStarLines();
            EXPECT_EQ(f.view.m_lineSet, PlainLines(f.view));
        }
    }
}

// One more line than can be held is refused before anything is built: a command's rebuild
// keeps the set, a load's leaves none; exactly as many as can be held are taken.
TEST(StarLines, LinesBeyondWhatCanBeHeldAreRefusedWithOneMessage) {
    // The marker tells a kept set apart from a rebuilt or emptied one.
    const CStarLine marker(0, 0, -1.0);
    const struct {
        const char* name;
        bool clustered;  // tight clumps far apart, else an even spread
        int closest;
        double limit;
    } cases[] = {
        {"even spread, limit lines", false, 0, 3.0},
        {"clumps, limit lines", true, 0, 3.0},
        {"clumps, both rules", true, 1, 3.0},
        {"every pair at an endless limit", false, 1, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        for (const bool command : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (command ? ", command" : ", load"));
            ViewWithDoc f;
            for (int i = 0; i < 40; ++i) {
                // Clustered stars form four clumps 1000 apart in x; otherwise the stars form a
                // 4x5x2 grid of unit steps.
                f.AddStar(c.clustered ? Vector3{i % 4 * 1000.0 + i % 3, i % 5 * 0.5, 0.0}
                                      : Vector3{double(i % 4), double(i / 4 % 5), double(i / 20)});
            }
            f.view.m_showLineClosest = c.closest;
            f.view.m_showLineLimit = 1;
            f.view.m_lineLimit = c.limit;
            // The reference size sets the cap. With both rules and an endless limit it is 40
            // closest lines plus 40*39/2 = 780 limit lines, 820 in all.
            const std::vector<CStarLine> all = PlainLines(f.view);
            // The cap is tried one below the needed count, which must be refused, and exactly at
            // it, which must succeed.
            for (const std::uint64_t held : {all.size() - 1, all.size()}) {
                const HeldLinesScope scope(held);
                f.view.m_lineSet.assign(1, marker);
                ReportCapture reports;
                if (command) {
                    // The command form reports success only when every line fits.
                    EXPECT_EQ(f.view.TryRebuildStarLines(), held == all.size());
                } else {
                    f.view.RebuildStarLines();
                }
                if (held == all.size()) {
                    EXPECT_TRUE(reports.messages.empty());
                    EXPECT_EQ(f.view.m_lineSet, all);
                    continue;
                }
                // A refusal gives exactly one message and happens before anything is built. The
                // command keeps the marker, and the load leaves the set empty.
                ASSERT_EQ(reports.messages.size(), 1u);
                EXPECT_TRUE(reports.messages[0].text.contains("more than can be held"))
                    << reports.messages[0].text.toStdString();
                EXPECT_EQ(f.view.m_lineSet,
                          command ? std::vector<CStarLine>{marker} : std::vector<CStarLine>{});
            }
        }
    }
}

}  // namespace
