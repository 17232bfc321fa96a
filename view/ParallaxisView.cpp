#include "view/ParallaxisView.h"

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"

CParallaxisView::CParallaxisView(QWidget* parent) : QAbstractScrollArea(parent) {}

CParallaxisView::~CParallaxisView() = default;
