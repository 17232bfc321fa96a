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

// Calls visit(a.member, b.member) for every member a view file holds, in file order. a and b
// are the view or its saved settings, which name the members alike. The label-length switch,
// the fonts, the eye colours and everything derived are not among them.
template <typename A, typename B, typename Visit>
void ForEachSavedMember(A& a, B& b, Visit visit) {
    visit(a.m_viewMode, b.m_viewMode);
    visit(a.m_showNames, b.m_showNames);
    visit(a.m_showLines, b.m_showLines);
    visit(a.m_lineLimit, b.m_lineLimit);
    visit(a.m_showLineLimit, b.m_showLineLimit);
    visit(a.m_showLineClosest, b.m_showLineClosest);
    visit(a.m_showCustomLines, b.m_showCustomLines);
    visit(a.m_showXYZAxis, b.m_showXYZAxis);
    visit(a.m_showXYPlane, b.m_showXYPlane);
    visit(a.m_showXZPlane, b.m_showXZPlane);
    visit(a.m_showYZPlane, b.m_showYZPlane);
    visit(a.m_showLineAltXY, b.m_showLineAltXY);
    visit(a.m_showLineAltXZ, b.m_showLineAltXZ);
    visit(a.m_showLineAltYZ, b.m_showLineAltYZ);
    visit(a.m_showLineShadow, b.m_showLineShadow);
    visit(a.m_showRadials, b.m_showRadials);
    visit(a.m_showCoords, b.m_showCoords);
    visit(a.m_coordType, b.m_coordType);
    visit(a.m_showClass, b.m_showClass);
    visit(a.m_showBitmapStars, b.m_showBitmapStars);
    visit(a.m_scale, b.m_scale);
    visit(a.m_scaleIndex, b.m_scaleIndex);
    visit(a.m_viewAngle, b.m_viewAngle);
    visit(a.m_eyeOffset, b.m_eyeOffset);
    visit(a.m_bgColor, b.m_bgColor);
    visit(a.m_lineColor, b.m_lineColor);
    visit(a.m_nameColor, b.m_nameColor);
    visit(a.m_coordColor, b.m_coordColor);
    visit(a.m_altColor, b.m_altColor);
    visit(a.m_classColor, b.m_classColor);
    visit(a.m_planeXYColor, b.m_planeXYColor);
    visit(a.m_planeXZColor, b.m_planeXZColor);
    visit(a.m_planeYZColor, b.m_planeYZColor);
    visit(a.m_axisColor, b.m_axisColor);
    // The two label fonts stand here; they store nothing.
    visit(a.m_showDecimalCoord, b.m_showDecimalCoord);
    visit(a.m_azimuth, b.m_azimuth);
    visit(a.m_polarAngle, b.m_polarAngle);
    visit(a.m_distance, b.m_distance);
    visit(a.m_distanceFilterLimit, b.m_distanceFilterLimit);
    visit(a.m_distanceFilter, b.m_distanceFilter);
    visit(a.m_origin, b.m_origin);
}

// Stores or loads the 274 bytes of the settings, in file order.
void SerializeSavedSettings(CArchive& ar, SavedViewSettings& settings);

void WriteViewPart(CArchive& ar, SavedViewSettings& settings, std::vector<CStarLine>& lines);
// Reads the view's part and checks it: a display mode outside 0 to 3, a coordinate type or
// scale index outside 0 and 1 or a damaged line list throws CArchiveException. The scale
// index read is replaced by the one the mode implies.
SavedViewPart ReadViewPart(CArchive& ar);

// The path, stored as the bytes of its file name (px::EncodeFileName, which keeps the bytes of
// a name that is not valid text, as the command line does), then the view's part.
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
