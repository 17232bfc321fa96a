#pragma once

class CCommandMap;
class CParallaxisView;

// The view's commands that open a dialog: the settings dialogs, the colour dialog for each
// colour, the font dialog for the two label fonts, and the colour reset.
void BindSettingsCommands(CParallaxisView& view, CCommandMap& map);
