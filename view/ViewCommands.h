#pragma once

class CCommandMap;
class CParallaxisView;

// The view's command map: its command and update handlers by id, the first target the frame
// routes commands and update requests to.
void BindViewCommands(CParallaxisView& view, CCommandMap& map);
