#include "catalogue/StarListReader.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "catalogue/LoadProgress.h"
#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListView.h"
#include "platform/Document.h"
#include "platform/LargeBuffer.h"
#include "platform/Report.h"
#include "platform/RunAtOnce.h"

namespace {

constexpr char kCtrlZ = '\x1A';

StarRecordHook g_starRecordHook = nullptr;
qint64 g_starCountLimit = kMaxStarCount;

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
        // from_chars knows no 'd' exponent: read a copy with 'e' in its place. A field is at
        // most a few columns wide; a longer one is read as far as the copy holds.
        char text[64];
        const qsizetype length = std::min<qsizetype>(last - first, sizeof text);
        std::memcpy(text, first, length);
        if (exponentLetter - first < length) {
            text[exponentLetter - first] = 'e';
        }
        result = std::from_chars(text, text + length, value);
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

QByteArrayView StarNameField(QByteArrayView line) {
    return CutField(line, starcols::kNameStart, starcols::kNameWidth);
}

void ParseStarFields(QByteArrayView line, CStarRecord& star) {
    using namespace starcols;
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
}

CStarRecord ParseStarLine(QByteArrayView line) {
    CStarRecord star;
    star.m_strName = StarNameField(line).toByteArray();
    ParseStarFields(line, star);
    return star;
}

namespace {

constexpr qsizetype kBlockSize = StarListText::kLineLimit;
constexpr qint64 kLargestReserve = qint64(256) << 20;
static_assert(kBlockSize <= StarListText::kLineLimit,
              "a line inside one block must never need cutting");

}  // namespace

StarListText::Status StarListText::Read(QIODevice& file, qint64 maxLines) {
    Release();
    if (!file.isSequential()) {
        // The whole file at once, so that it is never copied to grow; a file larger than any
        // star list (or sparse) grows as it is read instead, and so does a size that cannot be
        // had in one piece.
        const qint64 left = file.size() - file.pos();
        if (left > 0) {
            try {
                Reserve(std::min(left + 1, kLargestReserve));
            } catch (const std::bad_alloc&) {
            }
        }
    }
    for (;;) {
        if (m_capacity == m_size) {
            Reserve(std::max(m_capacity + m_capacity / 2, m_size + kBlockSize));
        }
        const qint64 got =
            file.read(m_data.get() + m_size, std::min(kBlockSize, m_capacity - m_size));
        if (got < 0) {
            return Status::ReadFailed;
        }
        if (got == 0) {
            break;
        }
        const char* block = m_data.get() + m_size;
        const void* z = std::memchr(block, kCtrlZ, got);
        TakeBlock(z ? static_cast<const char*>(z) - block : got);
        if (m_lineCount > maxLines) {
            return Status::TooManyLines;
        }
        if (z) {
            break;
        }
        if (m_lineLength > kLineLimit) {
            SkipHole(file);
        }
    }
    if (m_lineLength > 0) {
        ++m_lineCount;  // a last line without a line feed
    }
    return m_lineCount > maxLines ? Status::TooManyLines : Status::Complete;
}

// A hole in a sparse file reads as NULs: neither a line feed nor a Ctrl-Z, so inside a line
// already cut it changes nothing and is stepped over, rather than read for as long as a file
// of a terabyte takes.
void StarListText::SkipHole(QIODevice& file) {
    auto* device = qobject_cast<QFileDevice*>(&file);
    const int fd = device ? device->handle() : -1;
    if (fd < 0 || device->isSequential()) {
        return;
    }
    const qint64 at = device->pos();
    off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) {
        data = device->size();  // a hole to the end
    }
    if (data > at) {
        m_lineLength += data - at;
        device->seek(data);
    } else {
        device->seek(at);  // where the device stood, whatever lseek did
    }
}

// Keeps the block just read after the held text, cutting the unfinished line at the limit.
// A block is no longer than the limit, so only the part before its first line feed can
// take a line past it.
void StarListText::TakeBlock(qsizetype got) {
    char* block = m_data.get() + m_size;
    const char* lf = static_cast<const char*>(std::memchr(block, '\n', got));
    const qsizetype head = lf ? lf - block : got;
    const qsizetype room = std::max<qsizetype>(0, kLineLimit - m_lineLength);
    const qsizetype keptHead = std::min(head, room);
    m_lineLength += head;
    if (!lf) {
        m_size += keptHead;
        return;
    }
    if (keptHead < head) {
        std::memmove(block + keptHead, lf, got - head);
    }
    const qsizetype rest = got - head;  // from the first line feed on
    char* restBegin = block + keptHead;
    m_lineCount += std::count(restBegin, restBegin + rest, '\n');
    const char* lastLf = static_cast<const char*>(memrchr(restBegin, '\n', rest));
    m_lineLength = restBegin + rest - lastLf - 1;
    m_size += keptHead + rest;
}

void StarListText::Reserve(qsizetype capacity) {
    m_data.Resize(capacity);
    m_capacity = capacity;
}

bool StarListText::NextLine(QByteArrayView& line) {
    if (m_cursor >= m_size) {
        return false;
    }
    const char* begin = m_data.get() + m_cursor;
    const qsizetype left = m_size - m_cursor;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', left));
    const char* end = lf ? lf : begin + left;
    m_cursor += end - begin + 1;
    if (lf && end > begin && end[-1] == '\r') {
        --end;
    }
    line = QByteArrayView(begin, end);
    return true;
}

void StarListText::Release() {
    m_data.reset();
    m_size = m_capacity = m_lineLength = m_cursor = 0;
    m_lineCount = 0;
}

namespace {

// Names per block: a block is one allocation for this many stars.
constexpr qsizetype kNamesPerBlock = 4096;

}  // namespace

// Each name is followed by a NUL, as every QByteArray's data is. The pool writes into the
// part of its block that no name covers yet, through the pointer it took while the block was
// its alone (asking the shared block for its data would copy it).
StarNamePool::StarNamePool(qint64 expectedNames, QByteArray block)
    : m_block(std::move(block)), m_namesLeft(expectedNames) {
    if (!m_block.isEmpty()) {
        m_free = m_block.data();
        m_left = m_block.size();
    }
}

QByteArray StarNamePool::BlockFor(qint64 names) {
    return QByteArray(names * (starcols::kNameWidth + 1), Qt::Uninitialized);
}

QByteArray StarNamePool::Add(QByteArrayView name) {
    const qsizetype needed = name.size() + 1;
    if (m_left < needed) {
        const qsizetype names = std::clamp<qint64>(m_namesLeft, 1, kNamesPerBlock);
        m_block = BlockFor(names);
        if (m_block.size() < needed) {
            m_block = QByteArray(needed, Qt::Uninitialized);
        }
        m_free = m_block.data();
        m_left = m_block.size();
    }
    char* at = m_free;
    if (!name.isEmpty()) {  // an empty view may have no data at all
        std::memcpy(at, name.data(), name.size());
    }
    at[name.size()] = '\0';
    m_free += needed;
    m_left -= needed;
    --m_namesLeft;
    // A share of the block: it holds a reference to the block and looks at the name alone.
    QByteArray::DataPointer share = m_block.data_ptr();
    share.ptr = at;
    share.size = name.size();
    return QByteArray(std::move(share));
}

StarRecordHook SetStarRecordHook(StarRecordHook hook) {
    return std::exchange(g_starRecordHook, hook);
}

qint64 SetStarCountLimit(qint64 limit) {
    return std::exchange(g_starCountLimit, limit);
}

bool CParallaxisDoc::LoadStarList(const QString& path) {
    QFile file(path);
    if (!px::OpenFileForReading(file)) {
        return false;
    }
    m_strStarFile = path;
    return ReadStarList(file, path);
}

namespace {

// Lines are read on every core in rounds of pieces; a list shorter than two pieces is read on
// the calling thread alone.
constexpr int kLinesPerPiece = 1024;
constexpr int kLinesPerRound = 8 * kLinesPerPiece;

void ReportOutOfMemory(qint64 starNumber) {
    px::ReportMessage(
        QString::asprintf("Out of memory error while loading star #%lld", qlonglong(starNumber)),
        px::MessageIcon::Exclamation);
}

}  // namespace

// The text is read once and held while its lines become stars; the first pass over it only
// counts the lines, for the progress range. Memory that runs out is told about once the load
// has let go of what it held and the view is in line with the stars kept, so that the message
// and the program after it have room to go on.
bool CParallaxisDoc::ReadStarList(QIODevice& file, const QString& path) {
    std::unique_ptr<ILoadProgress> progress = MakeLoadProgress();
    ClearStars();

    StarListText text;
    StarListText::Status status = StarListText::Status::Complete;
    qint64 outOfMemoryAt = 0;  // the number of the star being read when memory ran out
    try {
        status = text.Read(file, g_starCountLimit);
    } catch (const std::bad_alloc&) {
        outOfMemoryAt = text.LineCount() + 1;
        text.Release();
    }
    if (status != StarListText::Status::Complete) {
        text.Release();  // nothing read is kept from a first pass that did not end
    }
    if (status == StarListText::Status::ReadFailed) {
        px::ReportFileReadError(path, file.errorString());
    } else if (status == StarListText::Status::TooManyLines) {
        px::ReportMessage(QStringLiteral("Cannot load \"%1\": it has too many stars (at most %2).")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(g_starCountLimit),
                          px::MessageIcon::Exclamation);
    }
    file.close();

    const int lineCount = static_cast<int>(text.LineCount());
    progress->SetMax(lineCount);
    progress->Create();
    progress->SetPrefix(QStringLiteral("Loading Star #"));

    const bool atOnce =
        !g_starRecordHook && lineCount >= 2 * kLinesPerPiece && MakeRoomForStars(lineCount);
    const qint64 failedAt =
        atOnce ? ReadStarsAtOnce(text, *progress) : ReadStarsOneByOne(text, lineCount, *progress);
    if (failedAt != 0) {
        outOfMemoryAt = failedAt;
    }
    text.Release();
    if (outOfMemoryAt != 0) {
        m_starList.shrink_to_fit();  // the room kept for the lines not read
    }

    SortStarsByName();
    SetPlaneBounds();
    const int kept = GetStarCount();
    const bool viewFailed = !TellTheView();
    if (viewFailed && outOfMemoryAt == 0) {
        outOfMemoryAt = kept;
    }
    if (outOfMemoryAt != 0 || viewFailed) {
        ReportLoadOutOfMemory(outOfMemoryAt);
    }
    return status == StarListText::Status::Complete && outOfMemoryAt == 0 && !viewFailed;
}

// Returns 0, or the 1-based number of the star for which memory ran out; the stars before it
// are kept.
qint64 CParallaxisDoc::ReadStarsOneByOne(StarListText& text, int lineCount,
                                         ILoadProgress& progress) {
    int starNumber = 0;
    try {
        try {
            m_starList.reserve(lineCount);
        } catch (const std::bad_alloc&) {
            // The list grows as it goes instead.
        }
        StarNamePool names(lineCount);
        QByteArrayView line;
        while (text.NextLine(line)) {
            ++starNumber;
            progress.StepProgress();
            if (g_starRecordHook) {
                g_starRecordHook(starNumber);
            }
            QByteArray name = names.Add(StarNameField(line));
            CStarRecord& star = m_starList.emplace_back();
            star.m_strName = std::move(name);
            ParseStarFields(line, star);
        }
    } catch (const std::bad_alloc&) {
        return starNumber;
    }
    return 0;
}

// Every star has its place before the lines are read: false when there is no room for them.
bool CParallaxisDoc::MakeRoomForStars(int count) {
    try {
        m_starList.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        m_starList.clear();
        return false;
    }
}

// The lines are read in rounds: the progress steps for a round's lines, then its stars are made
// on every core, each piece of lines into its own places with its own names. Where memory runs
// out, the stars before the first line that failed are kept and its number returned; else 0.
qint64 CParallaxisDoc::ReadStarsAtOnce(StarListText& text, ILoadProgress& progress) {
    std::vector<QByteArrayView> lines;
    lines.reserve(kLinesPerRound);
    qsizetype first = 0;  // the list index of the round's first line
    QByteArrayView line;
    while (first < qsizetype(m_starList.size())) {
        lines.clear();
        while (lines.size() < size_t(kLinesPerRound) && text.NextLine(line)) {
            lines.push_back(line);
        }
        if (lines.empty()) {
            break;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            progress.StepProgress();
        }
        const int pieces = int((lines.size() + kLinesPerPiece - 1) / kLinesPerPiece);
        std::vector<qsizetype> failedAt(pieces, -1);
        const auto pieceEnd = [&](int piece) {
            return std::min(size_t(piece + 1) * kLinesPerPiece, lines.size());
        };
        // The names' blocks come from this thread's heap: made on a pool thread, they would
        // keep that thread's own heap from giving back what the load frees after them. A
        // piece left without one (no room) makes its own.
        std::vector<QByteArray> blocks;
        try {
            blocks.reserve(pieces);
            for (int piece = 0; piece < pieces; ++piece) {
                blocks.push_back(StarNamePool::BlockFor(
                    qint64(pieceEnd(piece) - size_t(piece) * kLinesPerPiece)));
            }
        } catch (const std::bad_alloc&) {
        }
        const auto readPiece = [&](int piece) {
            const size_t begin = size_t(piece) * kLinesPerPiece;
            const size_t end = pieceEnd(piece);
            size_t at = begin;
            try {
                StarNamePool names(qint64(end - begin), size_t(piece) < blocks.size()
                                                            ? std::move(blocks[piece])
                                                            : QByteArray());
                for (; at < end; ++at) {
                    CStarRecord& star = m_starList[first + at];
                    star.m_strName = names.Add(StarNameField(lines[at]));
                    ParseStarFields(lines[at], star);
                }
            } catch (const std::bad_alloc&) {
                failedAt[piece] = first + qsizetype(at);
            }
        };
        try {
            px::RunAtOnce(pieces, readPiece);
        } catch (const std::bad_alloc&) {
            // No room even to share the round out: it is read on this thread.
            for (int piece = 0; piece < pieces; ++piece) {
                readPiece(piece);
            }
        }
        for (qsizetype failed : failedAt) {
            if (failed >= 0) {
                m_starList.resize(failed);
                return failed + 1;
            }
        }
        first += qsizetype(lines.size());
    }
    m_starList.resize(first);
    return 0;
}

namespace {

void RunViewSteps(IStarListView& view) {
    view.ComputeAxisEnds();
    view.ComputeOriginDistances();
    view.RebuildStarLines();
    view.RecomputeProjection();
}

}  // namespace

// The view's own data for the new stars can run out of memory too: then the catalogue is
// emptied and the view brought into line with it, so that the program goes on with an empty
// picture rather than with data of stars the view never finished. False in that case.
bool CParallaxisDoc::TellTheView() {
    if (!m_pView) {
        return true;
    }
    try {
        RunViewSteps(*m_pView);
        return true;
    } catch (const std::bad_alloc&) {
    }
    DropStars();
    return false;
}

void CParallaxisDoc::DropStars() {
    ClearStars();
    SetPlaneBounds();
    if (m_pView) {
        try {
            RunViewSteps(*m_pView);
        } catch (const std::bad_alloc&) {
            // With no stars the steps need next to nothing; the view draws none either way.
        }
    }
}

// A message box needs memory of its own: when even that is not there, the stars kept go too,
// and the message is tried once more. Without it the program still goes on.
void CParallaxisDoc::ReportLoadOutOfMemory(qint64 starNumber) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ReportOutOfMemory(starNumber);
            return;
        } catch (const std::bad_alloc&) {
            if (attempt == 0) {
                DropStars();
            }
        }
    }
}

namespace {

// A star's place in the sort: its whole name as four numbers, most significant byte first and
// padded with zeros, so that the numbers order as the bytes do; then its length, which puts a
// name before the same name with NULs after it; then its line, which keeps equal names in file
// order. No two keys tie, so the unstable sort gives the stable order.
struct SortKey {
    quint64 word[4];
    quint32 length;
    int index;

    friend bool operator<(const SortKey& a, const SortKey& b) {
        for (int i = 0; i < 4; ++i) {
            if (a.word[i] != b.word[i]) {
                return a.word[i] < b.word[i];
            }
        }
        return a.length != b.length ? a.length < b.length : a.index < b.index;
    }
};

static_assert(starcols::kNameWidth <= sizeof SortKey::word, "a key holds a whole name");

SortKey KeyOf(const QByteArray& name, int index) {
    unsigned char bytes[sizeof SortKey::word] = {};
    const qsizetype length = std::min<qsizetype>(name.size(), sizeof bytes);
    std::memcpy(bytes, name.constData(), length);
    SortKey key;
    for (int i = 0; i < 4; ++i) {
        key.word[i] = qFromBigEndian<quint64>(bytes + 8 * i);
    }
    key.length = static_cast<quint32>(length);
    key.index = index;
    return key;
}

bool NamesFitKeys(const StarList& stars) {
    return std::all_of(stars.begin(), stars.end(), [](const CStarRecord& star) {
        return star.m_strName.size() <= qsizetype(sizeof SortKey::word);
    });
}

}  // namespace

// Names compare byte by byte as unsigned values, shorter first where one begins the other;
// equal names keep their file order. Sorting small keys rather than the records keeps the
// sort in the cache.
void CParallaxisDoc::SortStarsByName() {
    const int count = GetStarCount();
    std::vector<SortKey, LargeBufferAllocator<SortKey>> keys;
    try {
        keys.resize(NamesFitKeys(m_starList) ? count : 0);
    } catch (const std::bad_alloc&) {
    }
    if (keys.size() != size_t(count)) {
        // No room for the keys, or names set by hand longer than a line holds: the same order
        // from a sort that needs none.
        std::stable_sort(
            m_starList.begin(), m_starList.end(),
            [](const CStarRecord& a, const CStarRecord& b) { return a.m_strName < b.m_strName; });
        return;
    }
    for (int i = 0; i < count; ++i) {
        keys[i] = KeyOf(m_starList[i].m_strName, i);
    }
    std::sort(keys.begin(), keys.end());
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
