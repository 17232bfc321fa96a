#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/LargeBuffer.h"
#include "platform/LargeVector.h"
#include "tests/fixtures/Sanitizers.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kLargePage = 2 * kMegabyte;

std::size_t PageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t WholePages(std::size_t bytes) {
    return (bytes + PageSize() - 1) / PageSize() * PageSize();
}

// Bytes of [data, data + bytes) in resident pages.
std::size_t ResidentBytes(const char* data, std::size_t bytes) {
    const std::size_t page = PageSize();
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = at / page * page;
    std::vector<unsigned char> pages((at + bytes - begin + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(begin), at + bytes - begin, pages.data()) != 0) {
        return std::size_t(-1);
    }
    std::size_t resident = 0;
    for (unsigned char flags : pages) {
        resident += (flags & 1) * page;
    }
    return resident;
}

struct Range {
    std::uintptr_t begin;
    std::uintptr_t end;
};

Range RangeOf(const void* data, std::size_t bytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    return {at, at + WholePages(bytes)};
}

Range Around(Range range) {
    return {range.begin - kLargePage, range.end + kLargePage};
}

// The process's mappings, as the kernel lists them.
std::vector<Range> Mappings() {
    std::vector<Range> ranges;
    ranges.reserve(4096);
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) {
        return ranges;
    }
    char line[512];
    unsigned long begin = 0;
    unsigned long end = 0;
    while (std::fgets(line, sizeof line, maps)) {
        if (std::sscanf(line, "%lx-%lx", &begin, &end) == 2) {
            ranges.push_back({begin, end});
        }
    }
    std::fclose(maps);
    return ranges;
}

std::uintptr_t Overlap(Range a, Range b) {
    const std::uintptr_t begin = std::max(a.begin, b.begin);
    const std::uintptr_t end = std::min(a.end, b.end);
    return end > begin ? end - begin : 0;
}

// Bytes inside the window mapped now and not before: the ranges listed are disjoint.
std::uintptr_t NewlyMapped(const std::vector<Range>& before, const std::vector<Range>& now,
                           Range window) {
    std::uintptr_t bytes = 0;
    for (const Range& r : now) {
        const std::uintptr_t inWindow = Overlap(r, window);
        if (inWindow == 0) {
            continue;
        }
        std::uintptr_t old = 0;
        for (const Range& b : before) {
            old += Overlap({std::max(r.begin, window.begin), std::min(r.end, window.end)}, b);
        }
        bytes += inWindow - old;
    }
    return bytes;
}

// What a buffer of a megabyte or more maps: itself at a large-page boundary, and nothing about
// it that the mapping was cut from, until it is freed.
void ExpectMappedAlone(const std::vector<Range>& before, const void* data, std::size_t bytes) {
    const Range buffer = RangeOf(data, bytes);
    const Range around = Around(buffer);
    const std::vector<Range> now = Mappings();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % kLargePage, 0u) << bytes << " bytes";
    EXPECT_EQ(NewlyMapped(before, now, buffer), buffer.end - buffer.begin) << bytes << " bytes";
    EXPECT_EQ(NewlyMapped(before, now, {around.begin, buffer.begin}), 0u) << bytes << " bytes";
    EXPECT_EQ(NewlyMapped(before, now, {buffer.end, around.end}), 0u) << bytes << " bytes";
}

void Fill(char* data, std::size_t bytes) {
    for (std::size_t at = 0; at < bytes; at += 997) {
        data[at] = static_cast<char>(at / 997 + 1);
    }
}

std::size_t FirstDifference(const char* data, std::size_t bytes) {
    for (std::size_t at = 0; at < bytes; at += 997) {
        if (data[at] != static_cast<char>(at / 997 + 1)) {
            return at;
        }
    }
    return bytes;
}

// A buffer set aside for more than is written, as a list's text is for the file's size, takes
// memory only for what is written: at most one large page beyond it.
TEST(LargeBuffer, OnlyWhatIsWrittenBecomesResident) {
    struct Case {
        std::size_t size;
        std::size_t written;
    };
    for (const Case c : {Case{64 * kMegabyte, 0}, Case{64 * kMegabyte, kMegabyte / 2},
                         Case{64 * kMegabyte, 5 * kMegabyte}, Case{3 * kMegabyte / 2, 1}}) {
        LargeByteBuffer buffer(c.size);
        for (std::size_t at = 0; at < c.written; at += 4096) {
            buffer.get()[at] = 1;
        }
        EXPECT_LE(ResidentBytes(buffer.get(), c.size), c.written + 2 * kMegabyte)
            << c.size << " bytes, " << c.written << " written";
    }
}

TEST(LargeBuffer, IsMappedAloneAtALargePageAndUnmappedWhenFreed) {
    if (kSanitizedBuild) {
        GTEST_SKIP() << "a checking build takes every buffer from its own heap";
    }
    for (std::size_t bytes : {kMegabyte, 3 * kMegabyte + 5, 64 * kMegabyte}) {
        const std::vector<Range> before = Mappings();
        void* data = AllocateLargeBuffer(bytes);
        ExpectMappedAlone(before, data, bytes);
        FreeLargeBuffer(data, bytes);
        EXPECT_EQ(NewlyMapped(before, Mappings(), Around(RangeOf(data, bytes))), 0u)
            << bytes << " bytes";
    }
}

// A buffer grown or cut keeps what it held, from the heap or a mapping to either; a mapping
// leaves no part of its old place mapped, whether it could grow where it lay or had to move
// (a page mapped just after it stands in the way).
TEST(LargeBuffer, ResizingKeepsTheContentAndLeavesNothingOfTheOldPlace) {
    struct Case {
        std::size_t from;
        std::size_t to;
        bool blocked;
    };
    for (const Case c :
         {Case{1000, 200000, false}, Case{4096, 3 * kMegabyte, false},
          Case{3 * kMegabyte, 1000, false}, Case{3 * kMegabyte, 40 * kMegabyte, false},
          Case{3 * kMegabyte, 40 * kMegabyte, true},
          Case{40 * kMegabyte, 5 * kMegabyte + 3, false}}) {
        const std::vector<Range> before = Mappings();
        char* data = static_cast<char*>(AllocateLargeBuffer(c.from));
        Fill(data, c.from);
        void* blocker = MAP_FAILED;
        if (c.blocked && !kSanitizedBuild) {
            blocker = mmap(data + WholePages(c.from), PageSize(), PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            ASSERT_NE(blocker, MAP_FAILED);
        }
        const Range old = RangeOf(data, c.from);
        char* resized = static_cast<char*>(ResizeLargeBuffer(data, c.from, c.to));
        const std::size_t kept = std::min(c.from, c.to);
        EXPECT_EQ(FirstDifference(resized, kept), kept) << c.from << " to " << c.to;
        if (blocker != MAP_FAILED) {
            EXPECT_NE(static_cast<void*>(resized), static_cast<void*>(data));
            munmap(blocker, PageSize());
        }
        if (!kSanitizedBuild && c.to >= kMegabyte) {
            ExpectMappedAlone(before, resized, c.to);
            const Range now = RangeOf(resized, c.to);
            const std::vector<Range> mapped = Mappings();
            EXPECT_EQ(NewlyMapped(before, mapped, old) - Overlap(old, now), 0u)
                << c.from << " to " << c.to;
            EXPECT_LE(ResidentBytes(resized, c.to), WholePages(kept) + 2 * kLargePage)
                << c.from << " to " << c.to;
        }
        if (!kSanitizedBuild && c.from >= kMegabyte && c.to < kMegabyte) {
            EXPECT_EQ(NewlyMapped(before, Mappings(), old), 0u) << c.from << " to " << c.to;
        }
        FreeLargeBuffer(resized, c.to);
    }
}

// Elements that move with their bytes keep their values and their shared data as the vector
// grows, takes one in the middle and lets go of its room.
TEST(LargeVector, KeepsItsElementsThroughGrowthInsertionAndShrinking) {
    LargeVector<QByteArray> names;
    constexpr int kCount = 100000;  // past a megabyte: the mapped growth
    const QByteArray shared = QByteArrayLiteral("shared by every fifth");
    for (int i = 0; i < kCount; ++i) {
        names.emplace_back(i % 5 == 0 ? shared : QByteArray::number(i));
    }
    names.insert(names.begin() + 3, QByteArray("inserted"));
    ASSERT_EQ(names.size(), std::size_t(kCount + 1));
    names.resize(kCount / 2);
    names.shrink_to_fit();
    EXPECT_EQ(names.capacity(), names.size());
    EXPECT_EQ(names[3], "inserted");
    for (int i = 0; i < kCount / 2 - 1; ++i) {
        const QByteArray& name = names[i < 3 ? i : i + 1];
        ASSERT_EQ(name, i % 5 == 0 ? shared : QByteArray::number(i)) << i;
    }
    EXPECT_EQ(names[0].constData(), shared.constData());
    LargeVector<QByteArray> moved = std::move(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(moved[1], "1");
}

}  // namespace
