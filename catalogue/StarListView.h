#pragma once

// What the star-list reader asks of the document's view once a list has been read,
// in the order the reader calls them. The view implements it.
class IStarListView {
public:
    virtual ~IStarListView() = default;
    virtual void ComputeAxisEnds() = 0;
    virtual void ComputeOriginDistances() = 0;
    virtual void RebuildStarLines() = 0;
    virtual void RecomputeProjection() = 0;
};
