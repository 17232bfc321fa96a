#pragma once

#include "res/ResourceIds.h"

// Cursor resources: the picture and its hot spot.
namespace px::res {

struct CursorResource {
    int id;
    const char* path;
    int hotX;
    int hotY;
};

inline constexpr CursorResource kCursors[] = {
    {IDC_HYPERLINK_CURSOR, ":/images/cursor166.png", 6, 0},
};

}  // namespace px::res
