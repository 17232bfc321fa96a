#include "view/ViewCommands.h"

#include "platform/CommandRouting.h"
#include "view/ParallaxisView.h"
#include "view/SettingsCommands.h"

void BindViewCommands(CParallaxisView& view, CCommandMap& map) {
    BindSettingsCommands(view, map);
}
