/*
 * Saves and restores the view's settings and line set through an archive. Storing copies the saved
 * members into a SavedViewSettings and writes them together with the lines. Loading reads a part,
 * drops the lines past the document's star count, and passes the part to ApplyViewPart, which
 * rebuilds every derived value from it.
 */
#include <algorithm>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/ViewFile.h"
#include "platform/Archive.h"
#include "view/ParallaxisView.h"
#include "view/ViewpointControls.h"

namespace {

// Copies one member between the view and its saved settings.
struct AssignMember {
    // Arrays cannot be assigned with =, so array members are copied element by element.
    template <typename T, std::size_t N>
    void operator()(T (&to)[N], const T (&from)[N]) const {
        std::copy(std::begin(from), std::end(from), to);
    }
    template <typename T>
    void operator()(T& to, const T& from) const {
        to = from;
    }
};

}  // namespace

void CParallaxisView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SavedViewSettings settings;
        ForEachSavedMember(settings, *this, AssignMember{});
        WriteViewPart(ar, settings, m_lineSet);
        return;
    }
    SavedViewPart part = ReadViewPart(ar);
    if (const CParallaxisDoc* doc = GetDocument()) {
        // Without a document, the lines are kept as read.
        DropLinesBeyond(part.lines, doc->GetStarCount());
    }
    ApplyViewPart(std::move(part));
}

void CParallaxisView::ApplyViewPart(SavedViewPart part) {
    ForEachSavedMember(*this, part.settings, AssignMember{});
    ClearStarLines();
    m_lineSet = std::move(part.lines);

    m_pFrame = dynamic_cast<IViewpointControls*>(window());
    m_pDoc = GetDocument();
    SetViewpointControls();
    ComputeAxisEnds();
    ComputeOriginDistances();
    SetViewAngle(m_viewAngle);
    ComputeEyePositions();
    RecomputeProjection();
    ResizeOffscreenBitmap();
    RenderImage();
    viewport()->update(m_clientRect);
}
