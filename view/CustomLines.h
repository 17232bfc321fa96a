#pragma once

#include <cstdint>
#include <span>

#include "catalogue/StarLine.h"

#include "view/ViewCommands.h"

// "Set Customized" and "Customized Lines".
std::span<const ViewCommand> CustomLineCommands();

// The most hand-picked lines the view takes at once (512 MB of lines); more are refused with a
// message. Tests lower it to reach it with a small list; returns the previous limit.
inline constexpr std::uint64_t kMaxCustomLines = (std::uint64_t{512} << 20) / sizeof(CStarLine);
std::uint64_t SetCustomLineLimit(std::uint64_t limit);
