/*
 * Holds the single process-wide dialogs pointer that GetViewDialogs reads and SetViewDialogs
 * swaps.
 */
#include "view/ViewDialogs.h"

#include <utility>

namespace {
IViewDialogs* g_dialogs = nullptr;
}  // namespace

IViewDialogs* GetViewDialogs() {
    return g_dialogs;
}

IViewDialogs* SetViewDialogs(IViewDialogs* dialogs) {
    return std::exchange(g_dialogs, dialogs);
}
