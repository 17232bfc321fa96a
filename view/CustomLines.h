#pragma once

#include <span>

#include "view/ViewCommands.h"

// "Set Customized" and "Customized Lines".
std::span<const ViewCommand> CustomLineCommands();
