#pragma once

#include <QByteArray>
#include <QString>

namespace px {

// A file name's bytes as text. Names that are valid in the system's encoding read as
// QFile::decodeName reads them; in any other, each byte that is not part of a valid character
// is kept as a stand-in character, so that EncodeFileName gives back the very bytes and the
// file still opens.
QString DecodeFileName(const QByteArray& bytes);
// The bytes of a file name made by DecodeFileName (or any other text).
QByteArray EncodeFileName(const QString& name);

}  // namespace px
