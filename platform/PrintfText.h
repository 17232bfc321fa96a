#pragma once

#include <QString>

namespace px {

// The text C's printf makes of the arguments, in the C locale, however long it is.
// Unlike QString::asprintf it keeps the sign of a negative value that rounds to zero
// and rounds an exact binary half to even, as the program's own formats expect.
QString PrintfText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace px
