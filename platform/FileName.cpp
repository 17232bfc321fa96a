#include "platform/FileName.h"

#include <QByteArrayView>
#include <QFile>
#include <algorithm>

namespace px {

namespace {

// A byte that is no part of a valid character stands as a lone low surrogate, which no valid
// text holds.
constexpr char16_t kByteStandIn = 0xDC00;

// A low surrogate after a high one is half of a valid character, not a stand-in.
bool IsByteStandIn(const QString& name, qsizetype i) {
    const char16_t c = name[i].unicode();
    return c >= kByteStandIn + 0x80 && c <= kByteStandIn + 0xFF &&
           !(i > 0 && name[i - 1].isHighSurrogate());
}

// The length of the character a lead byte begins, 0 for a byte that begins none.
qsizetype SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    return (lead & 0xF8) == 0xF0 ? 4 : 0;
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) {
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes) {
        return name;
    }
    name.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = SequenceLength(lead);
        const QByteArrayView character = QByteArrayView(bytes).sliced(i).first(
            std::min(std::max<qsizetype>(length, 1), bytes.size() - i));
        if (length > 0 && character.size() == length && character.isValidUtf8()) {
            name += QString::fromUtf8(character);
            i += length;
        } else {
            name += QChar(char16_t(kByteStandIn + lead));
            ++i;
        }
    }
    return name;
}

QByteArray EncodeFileName(const QString& name) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsByteStandIn(name, i)) {
            continue;
        }
        bytes += QFile::encodeName(name.sliced(runStart, i - runStart));
        if (i < name.size()) {
            bytes += char(name[i].unicode() - kByteStandIn);
        }
        runStart = i + 1;
    }
    return bytes;
}

}  // namespace px
