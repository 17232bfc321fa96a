#include "catalogue/ViewFile.h"

#include "platform/Archive.h"

namespace {

// A line takes at least its 2-byte class reference and its 16 bytes.
constexpr std::int64_t kSmallestLine = 18;

void Exchange(CArchive& ar, short& value) {
    if (ar.IsStoring()) {
        ar << static_cast<std::uint16_t>(value);
    } else {
        std::uint16_t stored = 0;
        ar >> stored;
        value = static_cast<short>(stored);
    }
}

template <typename T>
void Exchange(CArchive& ar, T& value) {
    if (ar.IsStoring()) {
        ar << value;
    } else {
        ar >> value;
    }
}

template <typename T, std::size_t N>
void Exchange(CArchive& ar, T (&values)[N]) {
    for (T& value : values) {
        Exchange(ar, value);
    }
}

void CheckRange(CArchive& ar, const char* what, int value, int last) {
    if (value < 0 || value > last) {
        ar.Fail(CArchiveException::generic, QStringLiteral("its %1 %2 is not one of 0 to %3")
                                                .arg(QLatin1String(what))
                                                .arg(value)
                                                .arg(last));
    }
}

}  // namespace

void SerializeSavedSettings(CArchive& ar, SavedViewSettings& s) {
    Exchange(ar, s.m_viewMode);
    Exchange(ar, s.m_showNames);
    Exchange(ar, s.m_showLines);
    Exchange(ar, s.m_lineLimit);
    Exchange(ar, s.m_showLineLimit);
    Exchange(ar, s.m_showLineClosest);
    Exchange(ar, s.m_showCustomLines);
    Exchange(ar, s.m_showXYZAxis);
    Exchange(ar, s.m_showXYPlane);
    Exchange(ar, s.m_showXZPlane);
    Exchange(ar, s.m_showYZPlane);
    Exchange(ar, s.m_showLineAltXY);
    Exchange(ar, s.m_showLineAltXZ);
    Exchange(ar, s.m_showLineAltYZ);
    Exchange(ar, s.m_showLineShadow);
    Exchange(ar, s.m_showRadials);
    Exchange(ar, s.m_showCoords);
    Exchange(ar, s.m_coordType);
    Exchange(ar, s.m_showClass);
    Exchange(ar, s.m_showBitmapStars);
    Exchange(ar, s.m_scale);
    Exchange(ar, s.m_scaleIndex);
    Exchange(ar, s.m_viewAngle);
    Exchange(ar, s.m_eyeOffset);
    Exchange(ar, s.m_bgColor);
    Exchange(ar, s.m_lineColor);
    Exchange(ar, s.m_nameColor);
    Exchange(ar, s.m_coordColor);
    Exchange(ar, s.m_altColor);
    Exchange(ar, s.m_classColor);
    Exchange(ar, s.m_planeXYColor);
    Exchange(ar, s.m_planeXZColor);
    Exchange(ar, s.m_planeYZColor);
    Exchange(ar, s.m_axisColor);
    // The two label fonts stand here; they store nothing.
    Exchange(ar, s.m_showDecimalCoord);
    Exchange(ar, s.m_azimuth);
    Exchange(ar, s.m_polarAngle);
    Exchange(ar, s.m_distance);
    Exchange(ar, s.m_distanceFilterLimit);
    Exchange(ar, s.m_distanceFilter);
    Exchange(ar, s.m_origin.x);
    Exchange(ar, s.m_origin.y);
    Exchange(ar, s.m_origin.z);
}

void WriteViewPart(CArchive& ar, SavedViewSettings& settings, std::vector<CStarLine>& lines) {
    SerializeSavedSettings(ar, settings);
    ar.WriteObjectList(lines);
}

SavedViewPart ReadViewPart(CArchive& ar) {
    SavedViewPart part;
    SavedViewSettings& s = part.settings;
    SerializeSavedSettings(ar, s);
    // Each of these indexes a table of the view.
    CheckRange(ar, "display mode", s.m_viewMode, 3);
    CheckRange(ar, "coordinate type", s.m_coordType, 1);
    CheckRange(ar, "scale index", s.m_scaleIndex, 1);
    s.m_scaleIndex = s.m_viewMode == 3 ? 1 : 0;
    part.lines = ar.ReadObjectList<CStarLine>(CStarLine::classCStarLine, kSmallestLine);
    return part;
}

SavedViewFile ReadViewFile(CArchive& ar) {
    SavedViewFile file;
    file.starFile = QString::fromLocal8Bit(ar.ReadString());
    file.view = ReadViewPart(ar);
    return file;
}

SavedViewFile ParseViewFile(const QByteArray& bytes) {
    QByteArray copy = bytes;
    CArchive ar(copy, CArchive::load);
    return ReadViewFile(ar);
}

std::size_t DropLinesBeyond(std::vector<CStarLine>& lines, int starCount) {
    const auto outside = [starCount](std::int32_t index) {
        return index < 0 || index >= starCount;
    };
    return std::erase_if(lines, [&](const CStarLine& line) {
        return outside(line.m_fromStar) || outside(line.m_toStar);
    });
}
