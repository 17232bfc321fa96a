/*
 * Moves a view file's settings between an archive and a SavedViewSettings through one set of
 * Exchange overloads, so storing and loading walk the same members in the order ForEachSavedMember
 * gives. Reading takes the star-list path, then the settings, checks the three table indices and
 * reads the line list; ParseViewFile does the same over bytes in memory. DropLinesBeyond trims
 * lines that name stars the loaded list does not hold.
 */
#include "catalogue/ViewFile.h"

#include "platform/Archive.h"
#include "platform/FileName.h"

namespace {

// A line takes at least its 2-byte class reference and its 16 bytes.
constexpr std::int64_t kSmallestLine = 18;

// A short travels as 16 unsigned bits and is cast back on loading, so -1 is stored as 0xFFFF and
// comes back as -1.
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

void Exchange(CArchive& ar, Vector3& v) {
    Exchange(ar, v.x);
    Exchange(ar, v.y);
    Exchange(ar, v.z);
}

// Arrays such as the eight class switches go element by element, in index order.
template <typename T, std::size_t N>
void Exchange(CArchive& ar, T (&values)[N]) {
    for (T& value : values) {
        Exchange(ar, value);
    }
}

// Fails the archive with a message naming the value, e.g. a coordinate type of 2 gives "its
// coordinate type 2 is not one of 0 to 1".
void CheckRange(CArchive& ar, const char* what, int value, int last) {
    if (value < 0 || value > last) {
        ar.Fail(CArchiveException::generic, QStringLiteral("its %1 %2 is not one of 0 to %3")
                                                .arg(QLatin1String(what))
                                                .arg(value)
                                                .arg(last));
    }
}

}  // namespace

void SerializeSavedSettings(CArchive& ar, SavedViewSettings& settings) {
    ForEachSavedMember(settings, settings, [&ar](auto& value, auto&) { Exchange(ar, value); });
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
    // Only mode 3 keeps index 1; a file with mode 2 and a stored index of 1 ends with index 0.
    s.m_scaleIndex = s.m_viewMode == 3 ? 1 : 0;
    part.lines = ar.ReadObjectList<CStarLine>(CStarLine::classCStarLine, kSmallestLine);
    return part;
}

SavedViewFile ReadViewFile(CArchive& ar) {
    SavedViewFile file;
    file.starFile = px::DecodeFileName(ar.ReadString());
    file.view = ReadViewPart(ar);
    return file;
}

SavedViewFile ParseViewFile(const QByteArray& bytes) {
    QByteArray copy = bytes;
    CArchive ar(copy, CArchive::load);
    return ReadViewFile(ar);
}

// With starCount 5, a line from 2 to 5 or from -1 to 0 is dropped and one from 0 to 4 kept; the
// count erased is returned.
std::size_t DropLinesBeyond(std::vector<CStarLine>& lines, int starCount) {
    const auto outside = [starCount](std::int32_t index) {
        return index < 0 || index >= starCount;
    };
    return std::erase_if(lines, [&](const CStarLine& line) {
        return outside(line.m_fromStar) || outside(line.m_toStar);
    });
}
