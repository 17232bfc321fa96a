#include <QPainter>

#include "platform/DrawingSurface.h"
#include "view/ParallaxisView.h"

// Placeholders until the off-screen image lands.
void CParallaxisView::ResizeOffscreenBitmap() {}
void CParallaxisView::OnInitialUpdate() {}
void CParallaxisView::paintEvent(QPaintEvent*) {}
void CParallaxisView::resizeEvent(QResizeEvent*) {}
