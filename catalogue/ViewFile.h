#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "catalogue/StarLine.h"
#include "catalogue/Vector3.h"
#include "platform/WinTypes.h"

class CArchive;

// The view's settings as a view file holds them (the fixed part), named as the view's members.
struct SavedViewSettings {
    short m_viewMode = 3;
    int m_showNames = 0;
    int m_showLines = 0;
    double m_lineLimit = 0.0;
    int m_showLineLimit = 0;
    int m_showLineClosest = 0;
    int m_showCustomLines = 0;
    int m_showXYZAxis = 0;
    int m_showXYPlane = 0;
    int m_showXZPlane = 0;
    int m_showYZPlane = 0;
    int m_showLineAltXY = 0;
    int m_showLineAltXZ = 0;
    int m_showLineAltYZ = 0;
    int m_showLineShadow = 0;
    int m_showRadials = 0;
    int m_showCoords = 0;
    short m_coordType = 0;
    int m_showClass[8] = {};
    int m_showBitmapStars = 0;
    double m_scale[2] = {};
    short m_scaleIndex = 1;
    double m_viewAngle = 0.0;
    double m_eyeOffset = 0.0;
    COLORREF m_bgColor = 0;
    COLORREF m_lineColor = 0;
    COLORREF m_nameColor = 0;
    COLORREF m_coordColor = 0;
    COLORREF m_altColor = 0;
    COLORREF m_classColor[8] = {};
    COLORREF m_planeXYColor = 0;
    COLORREF m_planeXZColor = 0;
    COLORREF m_planeYZColor = 0;
    COLORREF m_axisColor = 0;
    int m_showDecimalCoord = 0;
    double m_azimuth = 0.0;
    double m_polarAngle = 0.0;
    double m_distance = 0.0;
    double m_distanceFilterLimit = 0.0;
    int m_distanceFilter = 0;
    Vector3 m_origin;
};

// The view's part of a view file: the settings, then the line set.
struct SavedViewPart {
    SavedViewSettings settings;
    std::vector<CStarLine> lines;
};

// A whole view file: the star list's path, then the view's part.
struct SavedViewFile {
    QString starFile;
    SavedViewPart view;
};

// Stores or loads the 274 bytes of the settings, in file order.
void SerializeSavedSettings(CArchive& ar, SavedViewSettings& settings);

void WriteViewPart(CArchive& ar, SavedViewSettings& settings, std::vector<CStarLine>& lines);
// Reads the view's part and checks it: a display mode outside 0 to 3, a coordinate type or
// scale index outside 0 and 1 or a damaged line list throws CArchiveException. The scale
// index read is replaced by the one the mode implies.
SavedViewPart ReadViewPart(CArchive& ar);

// The path, stored as the bytes of the local 8-bit encoding, then the view's part.
SavedViewFile ReadViewFile(CArchive& ar);
// The same over bytes in memory; throws CArchiveException on any damage. Needs no window.
SavedViewFile ParseViewFile(const QByteArray& bytes);

// Drops the lines that join a star outside 0 .. starCount - 1; returns how many.
std::size_t DropLinesBeyond(std::vector<CStarLine>& lines, int starCount);

// The view that view files are saved from and applied to.
class ISavedView {
public:
    virtual ~ISavedView() = default;
    // Stores the view's part; loading reads, checks and applies it.
    virtual void Serialize(CArchive& ar) = 0;
    // Takes a part that has been read and checked, and brings everything derived in step.
    virtual void ApplyViewPart(SavedViewPart part) = 0;
};
