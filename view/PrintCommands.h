#pragma once

#include <span>

#include "view/ViewCommands.h"

// Print, print without the dialog, print preview and Save Screen as BMP File.
std::span<const ViewCommand> PrintAndExportCommands();
