#pragma once

#include <span>

#include "view/ViewCommands.h"

// The update handlers of toolbar A's children and of the status panes: the pollers under the
// six label ids, the enablers under the six spin ids and the seven pane texts.
std::span<const ViewCommand> ViewpointControlCommands();
