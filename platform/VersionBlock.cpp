/*
 * Builds and reads version-information blocks in the Windows layout, held in a byte array.
 * BuildVersionBlock turns a VersionResource into a tree of Node values: the root holds the fixed
 * record, StringFileInfo holds one string table, and an optional VarFileInfo holds Translation.
 * Write then serialises that tree depth first, patching each node's length once its children are
 * written. VerQueryValue goes the other way: ReadNode parses one node in place as a NodeView
 * bounded by its parent, and FindChild walks siblings until a key matches. ProgramVersionBlock
 * builds the program's own block once and keeps it for the life of the process.
 */
#include "platform/VersionBlock.h"

#include <QStringList>
#include <QtEndian>
#include <cstring>

#include "res/VersionInfo.h"

namespace {

constexpr std::uint16_t kBinary = 0;
constexpr std::uint16_t kText = 1;
// Bytes taken by the length, value-length and type words that come before the key.
constexpr int kNodeHeader = 6;

struct Node {
    QString key;
    std::uint16_t type = kText;
    QByteArray value;
    std::uint16_t valueLength = 0;  // bytes for binary values, UTF-16 units for texts
    std::vector<Node> children;
};

// Pads with zero bytes up to the next multiple of 4, so 38 becomes 40; a size that is already
// aligned gets nothing.
void Align(QByteArray& out) {
    while (out.size() % 4 != 0) {
        out.append('\0');
    }
}

// Writes the low byte first, so the output is little-endian whatever the host byte order.
void AppendWord(QByteArray& out, std::uint16_t word) {
    const char bytes[2] = {char(word & 0xFF), char(word >> 8)};
    out.append(bytes, 2);
}

// Overwrites two bytes that are already present, so a length can be filled in once the node's full
// size is known.
void PutWord(QByteArray& out, qsizetype at, std::uint16_t word) {
    out[at] = char(word & 0xFF);
    out[at + 1] = char(word >> 8);
}

// Writes one word per UTF-16 unit and then a zero word, so "ab" gives 6 bytes.
QByteArray Utf16z(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        AppendWord(bytes, c.unicode());
    }
    AppendWord(bytes, 0);
    return bytes;
}

// Aligns before the header, so every node, children included, starts on a 4-byte boundary; the
// length word is written as 0 here and patched at the end.
void Write(QByteArray& out, const Node& node) {
    Align(out);
    const qsizetype start = out.size();
    AppendWord(out, 0);
    AppendWord(out, node.valueLength);
    AppendWord(out, node.type);
    out.append(Utf16z(node.key));
    Align(out);
    out.append(node.value);
    for (const Node& child : node.children) {
        Write(out, child);
    }
    // The length runs from this node's first byte to the end of its last child; padding after the
    // last child is left to the next Write.
    PutWord(out, start, static_cast<std::uint16_t>(out.size() - start));
}

Node TextNode(const QString& key, const QString& text) {
    // The value length counts UTF-16 units including the terminator, so "1.0" gives 4, stored in 8
    // bytes.
    Node node{key, kText, Utf16z(text), 0, {}};
    node.valueLength = static_cast<std::uint16_t>(text.size() + 1);
    return node;
}

// Emits each of the 13 fields low word first, so every 32-bit field comes out little-endian: 52
// bytes in all, matching sizeof(VS_FIXEDFILEINFO).
QByteArray FixedBytes(const VS_FIXEDFILEINFO& fixed) {
    QByteArray bytes;
    const auto* fields = reinterpret_cast<const std::uint32_t*>(&fixed);
    for (int i = 0; i < 13; ++i) {
        AppendWord(bytes, static_cast<std::uint16_t>(fields[i] & 0xFFFF));
        AppendWord(bytes, static_cast<std::uint16_t>(fields[i] >> 16));
    }
    return bytes;
}

// A node read in place; every offset is checked against the end of its parent.
struct NodeView {
    const unsigned char* base;
    int start;
    int end;  // one past the node
    std::uint16_t valueLength;
    std::uint16_t type;
    QString key;
    int valueStart;
    int childrenStart;
};

std::uint16_t WordAt(const unsigned char* base, int at) {
    return qFromLittleEndian<std::uint16_t>(base + at);
}

// Returns nullopt if the six-byte header or the stated length would pass limit, if the length is
// under 6, or if the key has no terminator before the node's end. Worked: the root at 0 with its
// 15-letter key ends the key at 38, valueStart rounds up to 40, and a 52-byte binary value puts
// childrenStart at 92.
std::optional<NodeView> ReadNode(const unsigned char* base, int start, int limit) {
    if (start + kNodeHeader > limit) {
        return std::nullopt;
    }
    const int length = WordAt(base, start);
    if (length < kNodeHeader || start + length > limit) {
        return std::nullopt;
    }
    NodeView node{
        base, start, start + length, WordAt(base, start + 2), WordAt(base, start + 4), QString(),
        0,    0};
    int at = start + kNodeHeader;
    for (;; at += 2) {
        if (at + 2 > node.end) {
            return std::nullopt;
        }
        const std::uint16_t unit = WordAt(base, at);
        if (unit == 0) {
            break;
        }
        node.key.append(QChar(unit));
    }
    at += 2;
    node.valueStart = (at + 3) & ~3;
    // Text value lengths count UTF-16 units, so they are doubled into bytes; binary value lengths
    // are already in bytes.
    const int valueBytes = node.type == kText ? node.valueLength * 2 : node.valueLength;
    if (node.valueStart + valueBytes > node.end) {
        // A node with no value may end right after its key, before the padding.
        if (valueBytes != 0) {
            return std::nullopt;
        }
        node.valueStart = node.end;
    }
    // Rounded up to 4 because Write aligns before each child.
    node.childrenStart = (node.valueStart + valueBytes + 3) & ~3;
    return node;
}

// Returns the first child whose key matches ignoring case; a child that fails to parse ends the
// search with nullopt rather than being skipped.
std::optional<NodeView> FindChild(const NodeView& parent, const QString& key) {
    int at = parent.childrenStart;
    while (at < parent.end) {
        std::optional<NodeView> child = ReadNode(parent.base, at, parent.end);
        if (!child) {
            return std::nullopt;
        }
        if (child->key.compare(key, Qt::CaseInsensitive) == 0) {
            return child;
        }
        // The next sibling starts at the aligned end of this one, matching the padding Write
        // inserts.
        at = (child->end + 3) & ~3;
    }
    return std::nullopt;
}

}  // namespace

namespace px {

// Packs each pair of 16-bit parts high then low, so file version {1,2,3,4} gives MS 0x00010002 and
// LS 0x00030004; fields not set here stay zero from the value-initialised record.
VS_FIXEDFILEINFO MakeFixedFileInfo(const std::uint16_t (&fileVersion)[4],
                                   const std::uint16_t (&productVersion)[4]) {
    const auto half = [](std::uint16_t high, std::uint16_t low) {
        return (std::uint32_t(high) << 16) | low;
    };
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = kFixedFileInfoSignature;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileVersionMS = half(fileVersion[0], fileVersion[1]);
    fixed.dwFileVersionLS = half(fileVersion[2], fileVersion[3]);
    fixed.dwProductVersionMS = half(productVersion[0], productVersion[1]);
    fixed.dwProductVersionLS = half(productVersion[2], productVersion[3]);
    fixed.dwFileFlagsMask = 0x3F;
    fixed.dwFileOS = 0x4;    // 32-bit Windows
    fixed.dwFileType = 0x1;  // application
    return fixed;
}

// The root is binary with a 52-byte value, while StringFileInfo and the table carry only children,
// so their value length is 0.
QByteArray BuildVersionBlock(const VersionResource& resource) {
    Node root{QStringLiteral("VS_VERSION_INFO"),
              kBinary,
              FixedBytes(resource.fixed),
              sizeof(VS_FIXEDFILEINFO),
              {}};

    Node table{resource.stringTableKey, kText, {}, 0, {}};
    for (const auto& [name, value] : resource.strings) {
        table.children.push_back(TextNode(name, value));
    }
    Node strings{QStringLiteral("StringFileInfo"), kText, {}, 0, {}};
    strings.children.push_back(std::move(table));
    root.children.push_back(std::move(strings));

    // Translation holds the language and then the code page, one 16-bit word each, 4 bytes in all.
    if (resource.translation) {
        QByteArray entry;
        AppendWord(entry, resource.translation->first);
        AppendWord(entry, resource.translation->second);
        Node var{QStringLiteral("Translation"), kBinary, entry, 4, {}};
        Node vars{QStringLiteral("VarFileInfo"), kText, {}, 0, {}};
        vars.children.push_back(std::move(var));
        root.children.push_back(std::move(vars));
    }

    QByteArray block;
    Write(block, root);
    return block;
}

const QByteArray& ProgramVersionBlock() {
    // A function-local static built on the first call; later calls return the same array, so the
    // returned reference stays valid.
    static const QByteArray block = [] {
        VersionResource resource;
        resource.fixed = MakeFixedFileInfo(res::kFileVersion, res::kProductVersion);
        resource.translation = {{res::kVersionLanguage, res::kVersionCodePage}};
        resource.stringTableKey = QString::fromLatin1(res::kStringTableKey);
        for (const res::VersionString& entry : res::kVersionStrings) {
            resource.strings.emplace_back(QString::fromLatin1(entry.name),
                                          QString::fromLatin1(entry.value));
        }
        return BuildVersionBlock(resource);
    }();
    return block;
}

bool VerQueryValue(const void* block, const QString& subBlock, const void** value,
                   unsigned* length) {
    if (!block || !value || !length) {
        return false;
    }
    const auto* base = static_cast<const unsigned char*>(block);
    // The root's own length word is taken as the block size, so every later read stays within the
    // length the block declares.
    std::optional<NodeView> node = ReadNode(base, 0, WordAt(base, 0));
    // Empty parts are dropped, so "\" gives an empty path that selects the root, and doubled
    // separators are ignored.
    const QStringList path = subBlock.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& key : path) {
        if (!node) {
            break;
        }
        node = FindChild(*node, key);
    }
    // Only the root query requires a value; an inner node such as "\StringFileInfo" succeeds with
    // length 0.
    if (!node || (path.isEmpty() && node->valueLength == 0)) {
        return false;
    }
    *value = base + node->valueStart;
    *length = node->valueLength;
    return true;
}

}  // namespace px
