#pragma once

// Placeholder: the drawing surface over the off-screen QImage.
class CDrawingSurface {
public:
    CDrawingSurface() = default;
};
