#pragma once

#include <cstdint>

#include "catalogue/StarLine.h"

// The most lines the view's line set takes at once (512 MB of lines), built by the view or
// picked in the Line Wizard; a command that would make more is refused with a message.
inline constexpr std::uint64_t kMaxHeldLines = (std::uint64_t{512} << 20) / sizeof(CStarLine);

std::uint64_t HeldLineLimit();
// Tests lower it to reach it with a small list; returns the previous limit.
std::uint64_t SetHeldLineLimit(std::uint64_t limit);
