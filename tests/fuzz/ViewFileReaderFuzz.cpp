// Fuzz target: any bytes read as a view file. A file is refused with an archive error or read
// whole; what is read is in range and writes back to bytes that read the same.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalogue/ViewFile.h"
#include "platform/Archive.h"
#include "platform/FileName.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

QByteArray BytesOf(SavedViewFile file) {
    QByteArray bytes;
    CArchive ar(bytes, CArchive::store);
    ar.WriteString(px::EncodeFileName(file.starFile));
    WriteViewPart(ar, file.view.settings, file.view.lines);
    return bytes;
}

bool SameSettings(SavedViewSettings a, SavedViewSettings b) {
    bool same = true;
    ForEachSavedMember(
        a, b, [&same](auto& x, auto& y) { same = same && std::memcmp(&x, &y, sizeof x) == 0; });
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SavedViewFile file;
    try {
        file = ParseViewFile(bytes);
    } catch (const CArchiveException&) {
        return 0;  // refused, as a damaged file must be
    }
    const SavedViewSettings& s = file.view.settings;
    FUZZ_CHECK(s.m_viewMode >= 0 && s.m_viewMode <= 3);
    FUZZ_CHECK(s.m_coordType == 0 || s.m_coordType == 1);
    FUZZ_CHECK(s.m_scaleIndex == (s.m_viewMode == 3 ? 1 : 0));
    FUZZ_CHECK(file.view.lines.size() <= size / 18);

    const SavedViewFile again = ParseViewFile(BytesOf(file));
    FUZZ_CHECK(again.starFile == file.starFile);
    FUZZ_CHECK(SameSettings(again.view.settings, s));
    FUZZ_CHECK(again.view.lines.size() == file.view.lines.size());
    for (std::size_t i = 0; i < file.view.lines.size(); ++i) {
        const CStarLine& a = file.view.lines[i];
        const CStarLine& b = again.view.lines[i];
        FUZZ_CHECK(a.m_fromStar == b.m_fromStar && a.m_toStar == b.m_toStar);
        FUZZ_CHECK(std::memcmp(&a.m_length, &b.m_length, sizeof a.m_length) == 0);
    }
    return 0;
}
