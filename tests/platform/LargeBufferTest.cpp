#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/LargeBuffer.h"

namespace {

// Bytes of [data, data + bytes) in resident pages.
std::size_t ResidentBytes(const char* data, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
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

// A buffer set aside for more than is written, as a list's text is for the file's size, takes
// memory only for what is written: at most one large page beyond it.
TEST(LargeBuffer, OnlyWhatIsWrittenBecomesResident) {
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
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

}  // namespace
