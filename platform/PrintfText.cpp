/*
 * Formats printf-style text into a QString while this thread's locale is set to C, so a decimal
 * point is always '.'. A first pass writes into a 128-byte stack buffer. vsnprintf reports the
 * full length it needs, so longer output is written a second time, into a string of exactly that
 * size, using an argument list copied before the first pass. The bytes are decoded as UTF-8.
 */
#include "platform/PrintfText.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace px {

namespace {

// QCoreApplication sets the user's locale, whose decimal point may be a comma.
class CLocaleScope {
public:
    // uselocale changes only the calling thread's locale and returns the previous one, which the
    // destructor puts back.
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        // Made once and kept for the whole run.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c;
    }
    locale_t m_previous;
};

}  // namespace

QString PrintfText(const char* format, ...) {
    const CLocaleScope cLocale;
    char small[128];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // Copied before the first vsnprintf, which uses up args.
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    // A negative length is an encoding error; the result is then an empty string.
    if (length < 0) {
        va_end(again);
        return QString();
    }
    // Example: 127 characters plus the terminating NUL fit in 128 bytes, but 128 characters need
    // the second pass.
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(again);
        return QString::fromUtf8(small, length);
    }
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    return QString::fromUtf8(large.data(), length);
}

}  // namespace px
