#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Asks for large pages under a buffer not yet written: tens of megabytes of lines or checks
// then take thousands fewer page faults when first filled. Only advice; nothing changes when
// the system declines.
inline void AdviseLargeBuffer(const void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin =
        (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
}

// Lets the heap grow in large steps backed by large pages, so that the tens of megabytes a
// large star list takes do not cost a page fault each 4 KB when first written (on some
// machines that is most of the start-up). Called first thing in main, before the heap grows.
void PreferLargePagesForTheHeap();
