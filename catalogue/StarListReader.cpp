#include "catalogue/StarListReader.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/LoadProgress.h"
#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListView.h"
#include "platform/Document.h"
#include "platform/Report.h"

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr qsizetype kBlockSize = 64 * 1024;

StarRecordHook g_starRecordHook = nullptr;

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

QByteArrayView CutField(QByteArrayView line, qsizetype start, qsizetype width) {
    if (start >= line.size()) {
        return {};
    }
    return line.sliced(start, std::min(width, line.size() - start));
}

double ParseStarNumber(QByteArrayView field) {
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p < end && IsCSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const first = p;
    bool digits = false;
    bool point = false;
    for (; p < end && (IsDigit(*p) || (*p == '.' && !point)); ++p) {
        digits = digits || *p != '.';
        point = point || *p == '.';
    }
    if (!digits) {
        return 0.0;
    }
    const char* last = p;
    const char* exponentLetter = nullptr;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) {
            ++q;
        }
        const char* const firstDigit = q;
        while (q < end && IsDigit(*q)) {
            ++q;
        }
        if (q > firstDigit) {
            exponentLetter = p;
            last = q;
        }
    }
    double value = 0.0;
    std::from_chars_result result;
    if (exponentLetter && (*exponentLetter == 'd' || *exponentLetter == 'D')) {
        // from_chars knows no 'd' exponent: read a copy with 'e' in its place.
        std::string text(first, last);
        text[exponentLetter - first] = 'e';
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    } else {
        result = std::from_chars(first, last, value);
    }
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        // Beyond the double range: no finite number, so none at all. Underflow reads as 0.
        return negative ? -0.0 : 0.0;
    }
    return negative ? -value : value;
}

short StarClassFromLetter(char letter) {
    static constexpr char kLetters[] = "OBAFGKM";
    const char upper = (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter;
    for (short index = 0; index < kUnknownClass; ++index) {
        if (kLetters[index] == upper) {
            return index;
        }
    }
    return kUnknownClass;
}

CStarRecord ParseStarLine(QByteArrayView line) {
    using namespace starcols;
    CStarRecord star;
    star.m_strName = CutField(line, kNameStart, kNameWidth).toByteArray();
    for (int type = 0; type < 2; ++type) {
        const qsizetype start = kPositionStart[type];
        star.m_position[type] = {
            ParseStarNumber(CutField(line, start, kNumberWidth)),
            ParseStarNumber(CutField(line, start + kNumberWidth, kNumberWidth)),
            ParseStarNumber(CutField(line, start + 2 * kNumberWidth, kNumberWidth))};
    }
    star.m_class =
        kClassColumn < line.size() ? StarClassFromLetter(line[kClassColumn]) : kUnknownClass;
    star.m_distance = 0.0;
    return star;
}

StarTextReader::StarTextReader(QIODevice& file) : m_file(file) {}

bool StarTextReader::NextLine(QByteArrayView& line) {
    for (;;) {
        const char* data = m_buffer.constData();
        if (const void* lf = std::memchr(data + m_scanned, '\n', m_end - m_scanned)) {
            const char* begin = data + m_begin;
            const char* lineEnd = static_cast<const char*>(lf);
            m_begin = m_scanned = lineEnd - data + 1;
            if (lineEnd > begin && lineEnd[-1] == '\r') {
                --lineEnd;
            }
            line = QByteArrayView(begin, lineEnd);
            return true;
        }
        // A long line is searched once, not again with every block that it grows by.
        m_scanned = m_end;
        if (m_atEnd) {
            if (m_begin == m_end) {
                return false;
            }
            line = QByteArrayView(data + m_begin, m_end - m_begin);
            m_begin = m_end;
            return true;
        }
        Fill();
    }
}

// Moves the unfinished line to the front and reads the next block after it.
void StarTextReader::Fill() {
    const qsizetype kept = m_end - m_begin;
    if (m_begin > 0 && kept > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, kept);
    }
    m_scanned -= m_begin;
    m_begin = 0;
    m_end = kept;
    if (m_buffer.size() < kept + kBlockSize) {
        m_buffer.resize(kept + kBlockSize);
    }
    const qint64 got = m_file.read(m_buffer.data() + m_end, kBlockSize);
    if (got <= 0) {
        m_failed = got < 0;
        m_atEnd = true;
        return;
    }
    const char* block = m_buffer.constData() + m_end;
    if (const void* z = std::memchr(block, kCtrlZ, got)) {
        m_end += static_cast<const char*>(z) - block;
        m_atEnd = true;
    } else {
        m_end += got;
    }
}

StarRecordHook SetStarRecordHook(StarRecordHook hook) {
    return std::exchange(g_starRecordHook, hook);
}

namespace {

// The lines of the text from where the device stands; the first pass only counts them.
int CountLines(QIODevice& file, bool& failed) {
    StarTextReader counter(file);
    QByteArrayView line;
    int count = 0;
    while (counter.NextLine(line)) {
        ++count;
    }
    failed = counter.Failed();
    return count;
}

}  // namespace

bool CParallaxisDoc::LoadStarList(const QString& path) {
    QFile file(path);
    if (!px::OpenFileForReading(file)) {
        return false;
    }
    m_strStarFile = path;
    return ReadStarList(file, path);
}

bool CParallaxisDoc::ReadStarList(QIODevice& file, const QString& path) {
    std::unique_ptr<ILoadProgress> progress = MakeLoadProgress();
    ClearStars();

    bool readFailed = false;
    bool outOfMemory = false;
    const int lineCount = CountLines(file, readFailed);
    readFailed = readFailed || !file.seek(0);

    progress->SetMax(lineCount);
    progress->Create();
    progress->SetPrefix(QStringLiteral("Loading Star #"));

    if (!readFailed) {
        int starNumber = 0;
        try {
            m_starList.reserve(lineCount);
        } catch (const std::bad_alloc&) {
            // The list grows as it goes instead.
        }
        StarTextReader reader(file);
        QByteArrayView line;
        try {
            while (reader.NextLine(line)) {
                ++starNumber;
                progress->StepProgress();
                if (g_starRecordHook) {
                    g_starRecordHook(starNumber);
                }
                m_starList.push_back(ParseStarLine(line));
            }
            readFailed = reader.Failed();
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            px::ReportMessage(
                QString::asprintf("Out of memory error while loading star #%d", starNumber),
                px::MessageIcon::Exclamation);
        }
    }
    if (readFailed) {
        px::ReportFileReadError(path, file.errorString());
    }
    file.close();

    SortStarsByName();
    SetPlaneBounds();
    if (m_pView) {
        m_pView->ComputeAxisEnds();
        m_pView->ComputeOriginDistances();
        m_pView->RebuildStarLines();
        m_pView->RecomputeProjection();
    }
    return !readFailed && !outOfMemory;
}

namespace {

// A star's place in the sort: its name's first eight bytes as one number (most significant
// first, so numbers order as the bytes do) and its line, which decides between equal names.
struct SortKey {
    quint64 prefix;
    int index;
};

quint64 NamePrefix(const QByteArray& name) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, name.constData(), std::min<qsizetype>(name.size(), 8));
    quint64 prefix = 0;
    for (unsigned char b : bytes) {
        prefix = prefix << 8 | b;
    }
    return prefix;
}

}  // namespace

// Names compare byte by byte as unsigned values, as strcmp does; equal names keep their
// file order. Sorting small keys rather than the records keeps the sort in the cache.
void CParallaxisDoc::SortStarsByName() {
    const int count = GetStarCount();
    std::vector<SortKey> keys;
    try {
        keys.resize(count);
    } catch (const std::bad_alloc&) {
        // No room for the keys: the same order from a sort that needs none.
        std::stable_sort(
            m_starList.begin(), m_starList.end(),
            [](const CStarRecord& a, const CStarRecord& b) { return a.m_strName < b.m_strName; });
        return;
    }
    for (int i = 0; i < count; ++i) {
        keys[i] = {NamePrefix(m_starList[i].m_strName), i};
    }
    std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const QByteArray& nameA = m_starList[a.index].m_strName;
        const QByteArray& nameB = m_starList[b.index].m_strName;
        return nameA != nameB ? nameA < nameB : a.index < b.index;
    });
    // Each record moves once, following the cycles of the permutation.
    for (int start = 0; start < count; ++start) {
        if (keys[start].index == start) {
            continue;
        }
        CStarRecord held = std::move(m_starList[start]);
        int to = start;
        for (;;) {
            const int from = std::exchange(keys[to].index, to);
            if (from == start) {
                m_starList[to] = std::move(held);
                break;
            }
            m_starList[to] = std::move(m_starList[from]);
            to = from;
        }
    }
}

namespace {

// Whole units, clamped so that a huge coordinate cannot overflow the extent.
int ExtentFromSpan(double span) {
    constexpr double kLimit = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(span, kLimit));
}

}  // namespace

void CParallaxisDoc::SetPlaneBounds() {
    for (int type = 0; type < 2; ++type) {
        Vector3 maxima;
        Vector3 minima;
        for (const CStarRecord& star : m_starList) {
            const Vector3& p = star.m_position[type];
            maxima = {std::max(maxima.x, p.x), std::max(maxima.y, p.y), std::max(maxima.z, p.z)};
            minima = {std::min(minima.x, p.x), std::min(minima.y, p.y), std::min(minima.z, p.z)};
        }
        // Rounded outward, then symmetric about 0 on each axis.
        auto bound = [](double max, double min) {
            return std::max(std::ceil(max), -std::floor(min));
        };
        const double mx = bound(maxima.x, minima.x);
        const double my = bound(maxima.y, minima.y);
        const double mz = bound(maxima.z, minima.z);

        const Vector3 corners[3][4] = {
            {{-mx, my, 0}, {mx, my, 0}, {mx, -my, 0}, {-mx, -my, 0}},
            {{-mx, 0, mz}, {mx, 0, mz}, {mx, 0, -mz}, {-mx, 0, -mz}},
            {{0, my, mz}, {0, my, -mz}, {0, -my, -mz}, {0, -my, mz}},
        };
        for (int plane = 0; plane < 3; ++plane) {
            for (int corner = 0; corner < 4; ++corner) {
                m_planeCorner[plane][corner][type] = corners[plane][corner];
            }
        }
        const Vector3& c0 = m_planeCorner[0][0][type];
        const Vector3& c2 = m_planeCorner[0][2][type];
        m_planeExtent[type] = QSize(ExtentFromSpan(std::ceil(c2.x) - std::floor(c0.x) + 1),
                                    ExtentFromSpan(std::ceil(c0.y) - std::floor(c2.y) + 1));
    }
}
