#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "view/ParallaxisView.h"
#include "view/ViewpointControls.h"

// A view over a small catalogue, with a memory image of a chosen size in a chosen mode.
class RenderFixture : public testing::Test {
protected:
    void SetUp() override {
        QSettings("Larkspire", "Parallaxis").clear();
        doc = std::make_unique<CParallaxisDoc>();
        view = std::make_unique<CParallaxisView>();
        view->SetDocument(doc.get());
        view->m_pDoc = doc.get();
        SetBounds(-2.4, 2.4, -3.0, 3.0, -1.0, 1.0);
        // Distinct colours, so each layer's pixels can be told apart.
        view->m_bgColor = RGB(0, 0, 64);
        view->m_lineColor = RGB(255, 255, 0);
        view->m_axisColor = RGB(0, 255, 0);
        view->m_altColor = RGB(128, 128, 128);
        view->m_nameColor = RGB(255, 255, 255);
        view->m_coordColor = RGB(255, 200, 200);
    }
    void TearDown() override {
        CParallaxisView::s_imageCreationFails = nullptr;
        view.reset();
        doc.reset();
        QSettings("Larkspire", "Parallaxis").clear();
    }

    // Stars get the same position in both coordinate types.
    void AddStar(const char* name, double x, double y, double z, short starClass = 4) {
        CStarRecord star;
        star.m_strName = name;
        star.m_position[0] = star.m_position[1] = Vector3{x, y, z};
        star.m_class = starClass;
        doc->InsertStarSorted(star);
    }

    // Plane corners and extents as the star-list reader derives them from the bounds.
    void SetBounds(double x0, double x1, double y0, double y1, double z0, double z1) {
        for (int t = 0; t < 2; ++t) {
            doc->m_planeCorner[0][0][t] = {x0, y1, 0};
            doc->m_planeCorner[0][1][t] = {x1, y1, 0};
            doc->m_planeCorner[0][2][t] = {x1, y0, 0};
            doc->m_planeCorner[0][3][t] = {x0, y0, 0};
            doc->m_planeCorner[1][0][t] = {x0, 0, z1};
            doc->m_planeCorner[1][1][t] = {x1, 0, z1};
            doc->m_planeCorner[1][2][t] = {x1, 0, z0};
            doc->m_planeCorner[1][3][t] = {x0, 0, z0};
            doc->m_planeCorner[2][0][t] = {0, y0, z1};
            doc->m_planeCorner[2][1][t] = {0, y1, z1};
            doc->m_planeCorner[2][2][t] = {0, y1, z0};
            doc->m_planeCorner[2][3][t] = {0, y0, z0};
            doc->m_planeExtent[t] = QSize(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
        }
    }

    // Sets the mode, projects, and makes and renders an image of (width, height).
    void Ready(short mode, int width, int height) {
        view->m_viewMode = mode;
        view->m_scaleIndex = mode == kFlat ? 1 : 0;
        view->ComputeAxisEnds();
        view->RecomputeProjection();
        if (!view->m_memDCReady) {
            view->m_memDC = std::make_unique<CDrawingSurface>();
            view->m_memDCReady = 1;
        }
        view->CreateOffscreenBitmap(width, height);
        RenderWhole();
    }

    // The whole picture rendered afresh onto the canvas, which the memory context then draws
    // on, so that layers drawn straight onto it land on the picture.
    void RenderWhole() {
        view->RenderImage();
        Refresh();
    }
    // The canvas follows every render the view was asked for (a command's, say) and keeps
    // what was drawn straight onto it in between.
    void Refresh() const {
        if (canvasRender == view->m_renderCount && !canvas.isNull()) {
            return;
        }
        ASSERT_TRUE(view->RenderImagePart(view->m_imageRect, canvas));
        view->m_memDC->SelectBitmap(&canvas);
        canvasRender = view->m_renderCount;
    }

    COLORREF At(int x, int y) const {
        Refresh();
        return view->m_memDC->GetPixel(x, y);
    }
    QImage Image() const {
        Refresh();
        return canvas.copy();
    }

    int CountColor(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < view->m_imageHeight; ++y) {
            for (int x = 0; x < view->m_imageWidth; ++x) {
                n += At(x, y) == c;
            }
        }
        return n;
    }

    std::unique_ptr<CParallaxisDoc> doc;
    std::unique_ptr<CParallaxisView> view;
    mutable QImage canvas;
    mutable int canvasRender = -1;
};

// A frame stand-in that records what the view sets on its spin controls.
class FakeControls : public IViewpointControls {
public:
    int GetSpinPos(int spinId) const override { return 0; }
    void SetSpinPos(int spinId, int pos) override { sets.push_back({spinId, pos}); }
    std::vector<std::pair<int, int>> sets;
};
