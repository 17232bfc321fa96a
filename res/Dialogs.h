#pragma once

#include <array>

#include "platform/DialogTemplate.h"
#include "res/ResourceIds.h"

// The program's dialog templates: each a table of controls in dialog units, in tab order.
namespace px::dialogs {

inline constexpr const char* kDialogFont = "MS Sans Serif";
inline constexpr int kDialogPointSize = 8;

}  // namespace px::dialogs
