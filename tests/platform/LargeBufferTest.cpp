#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/LargeBuffer.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

bool LargePagesOnAdvice() {
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

// The flags of the mapping holding `address`, as /proc/self/smaps lists them.
QByteArray MappingFlags(const void* address) {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    // A file of the system's own reads as empty until read: all of it at once.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool ok = false;
            const auto begin = line.left(dash).toULongLong(&ok, 16);
            const auto end = line.mid(dash + 1, space - dash - 1).toULongLong(&ok, 16);
            inside = ok && at >= begin && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line;
        }
    }
    return {};
}

// Blocks of megabytes taken after start-up come from a heap on large pages, not from
// mappings faulted in 4 KB at a time.
TEST(LargeBuffer, TheHeapGrowsOnLargePages) {
    if (kOwnAllocator || !LargePagesOnAdvice()) {
        GTEST_SKIP() << "the heap is not the system's, or the system has no large pages";
    }
    EXPECT_EXIT(
        {
            PreferLargePagesForTheHeap();
            auto* block = static_cast<char*>(std::malloc(std::size_t{8} << 20));
            std::memset(block, 1, std::size_t{8} << 20);
            std::_Exit(MappingFlags(block + (std::size_t{4} << 20)).contains(" hg") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
