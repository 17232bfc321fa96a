#pragma once

#include <span>

#include "view/ViewCommands.h"

// The view's commands that open a dialog: the settings dialogs, the colour dialog for each
// colour, the font dialog for the two label fonts, and the colour reset.
std::span<const ViewCommand> SettingsDialogCommands();
