#include "platform/DrawingSurface.h"
#include "view/ParallaxisView.h"

// Placeholder until the render pass lands.
void CParallaxisView::RenderImage() {}
