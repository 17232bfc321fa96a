#include "view/ViewCommands.h"

#include "platform/CommandRouting.h"
#include "view/ParallaxisView.h"

void BindViewCommands(CParallaxisView& view, CCommandMap& map) {}
