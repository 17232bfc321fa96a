#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "view/SparseTable.h"

namespace {

// Entries made at some of many indices are found where they were made and nowhere else; a
// truncation drops exactly those at and above its count, within a block and across blocks.
TEST(SparseTable, EntriesAreFoundWhereMadeAndTruncationDropsThoseAtAndAboveItsCount) {
    const std::vector<int> made = {0, 15, 16, 17, 40, 1000000};
    struct Case {
        int count;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {2000000, {0, 15, 16, 17, 40, 1000000}},
        {1000000, {0, 15, 16, 17, 40}},
        {17, {0, 15, 16}},
        {16, {0, 15}},
        {1, {0}},
        {0, {}},
    };
    for (const Case& c : cases) {
        CSparseTable<int> table;
        for (const int index : made) {
            table[index] = index + 1;
        }
        table.Truncate(c.count);
        for (const int index : {-1, 0, 1, 14, 15, 16, 17, 18, 40, 41, 999999, 1000000, 1000001}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), index) != c.kept.end();
            const int* found = table.Find(index);
            ASSERT_EQ(found != nullptr, kept) << "index " << index << ", count " << c.count;
            if (found) {
                EXPECT_EQ(*found, index + 1);
            }
        }
        // What was dropped is made anew, empty.
        EXPECT_EQ(table[40], c.count > 40 ? 41 : 0) << "count " << c.count;
    }
}

}  // namespace
