#include "platform/LargeBuffer.h"

#include <cstdlib>

#include "platform/RunAtOnce.h"

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Below this a large page would hold mostly nothing.
constexpr std::size_t kLeastLargeBuffer = std::size_t{1} << 20;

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

#if defined(__linux__) && defined(MADV_HUGEPAGE)

// Mapped with a large page's room to spare, then trimmed to a run that starts on one.
void* AllocateLargeBuffer(std::size_t bytes) {
    if (!FromLargePages(bytes)) {
        if (void* data = std::malloc(bytes == 0 ? 1 : bytes)) {
            return data;
        }
        throw std::bad_alloc();
    }
    const std::size_t size = InLargePages(bytes);
    void* mapped = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto aligned = (start + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const std::size_t tail = kLargePage - (aligned - start);
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    void* data = reinterpret_cast<void*>(aligned);
    madvise(data, size, MADV_HUGEPAGE);
    ClearPagesAtOnce(static_cast<char*>(data), size);
    return data;
}

void FreeLargeBuffer(void* data, std::size_t bytes) noexcept {
    if (!FromLargePages(bytes)) {
        std::free(data);
        return;
    }
    munmap(data, InLargePages(bytes));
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

#endif
