#include "platform/LargeBuffer.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#include "platform/RunAtOnce.h"

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Below this a large page would hold mostly nothing.
constexpr std::size_t kLeastLargeBuffer = std::size_t{1} << 20;
// Blocks up to this size come from the heap and stay there when freed.
constexpr int kHeapLimit = 32 << 20;
// The heap grows by this much at a time, all of it on large pages.
constexpr int kHeapStep = 64 << 20;

std::size_t InLargePages(std::size_t bytes) {
    return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

bool FromLargePages(std::size_t bytes) {
    return bytes >= kLeastLargeBuffer && bytes <= std::size_t(-1) / 2;
}

// Fresh pages are cleared by the system as they are first written, at about a millisecond a
// megabyte: every core clears its share at once, rather than the one thread that fills the
// buffer clearing it all on the way.
void ClearPagesAtOnce(char* data, std::size_t size) {
    constexpr std::size_t kSmallPage = 4096;
    const int pages = static_cast<int>(size / kLargePage);
    if (pages < 2) {
        return;
    }
    px::RunAtOnce(pages, [data](int page) {
        char* begin = data + std::size_t(page) * kLargePage;
        for (std::size_t at = 0; at < kLargePage; at += kSmallPage) {
            // A write, so that the page is made, not merely mapped to the shared zero page.
            *static_cast<volatile char*>(begin + at) = 0;
        }
    });
}

}  // namespace

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)

// From the heap, aligned to a large page and a whole number of them, so that all of it is in
// large pages.
void* AllocateLargeBuffer(std::size_t bytes) {
    if (!FromLargePages(bytes)) {
        if (void* data = std::malloc(bytes == 0 ? 1 : bytes)) {
            return data;
        }
        throw std::bad_alloc();
    }
    const std::size_t size = InLargePages(bytes);
    void* data = std::aligned_alloc(kLargePage, size);
    if (!data) {
        throw std::bad_alloc();
    }
    madvise(data, size, MADV_HUGEPAGE);
    ClearPagesAtOnce(static_cast<char*>(data), size);
    return data;
}

void FreeLargeBuffer(void* data, std::size_t) noexcept {
    std::free(data);
}

void PreferLargePagesForTheHeap() {
    // Blocks up to the limit come from the heap rather than from mappings of their own, and
    // what is freed stays for the next use instead of going back and being faulted in again.
    mallopt(M_MMAP_THRESHOLD, kHeapLimit);
    mallopt(M_TOP_PAD, kHeapStep);
    mallopt(M_TRIM_THRESHOLD, 2 * kHeapStep);
    void* const before = sbrk(0);
    // A block as large as the heap serves makes it take a whole step now, whatever room it
    // had, and the step is then advised.
    auto* const block = static_cast<volatile char*>(std::malloc(kHeapLimit - kLargePage));
    if (block) {
        block[0] = 0;  // a block never written could be left out altogether
    }
    void* const after = sbrk(0);
    if (before != reinterpret_cast<void*>(-1) && after > before) {
        AdviseLargeBuffer(before, static_cast<char*>(after) - static_cast<char*>(before));
    }
    std::free(const_cast<char*>(block));
}

#else

void* AllocateLargeBuffer(std::size_t bytes) {
    if (void* data = std::malloc(bytes == 0 ? 1 : bytes)) {
        return data;
    }
    throw std::bad_alloc();
}

void FreeLargeBuffer(void* data, std::size_t) noexcept {
    std::free(data);
}

void PreferLargePagesForTheHeap() {}

#endif
