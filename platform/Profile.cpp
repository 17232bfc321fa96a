/*
 * Reads and writes integer profile values stored under "section/key". Each read goes through a
 * thread-local pointer to the innermost ProfileReadScope alive on the thread, reusing its
 * QSettings; with no scope, each read opens the store itself. Each scope remembers the one before
 * it and puts it back when destroyed, so scopes must end in reverse order on the thread that made
 * them. Tenths values are stored as integers ten times larger.
 */
#include "platform/Profile.h"

#include <cmath>
#include <limits>
#include <utility>

namespace px {

namespace {

QString KeyPath(const QString& section, const QString& key) {
    return section + '/' + key;
}

// One pointer per thread, so a scope on one thread never serves reads on another.
thread_local ProfileReadScope* t_readScope = nullptr;

}  // namespace

// The store is opened before this scope is made the current one.
ProfileReadScope::ProfileReadScope()
    : m_settings(OpenProfile()), m_previous(std::exchange(t_readScope, this)) {}

ProfileReadScope::~ProfileReadScope() {
    t_readScope = m_previous;
}

QSettings OpenProfile() {
    return QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue) {
    const QVariant stored = t_readScope ? t_readScope->m_settings.value(KeyPath(section, key))
                                        : OpenProfile().value(KeyPath(section, key));
    // Invalid here means the key is absent.
    if (!stored.isValid()) {
        return defaultValue;
    }
    bool ok = false;
    const qlonglong value = stored.toLongLong(&ok);
    // Text that is not a number gives the default instead of 0.
    if (!ok) {
        return defaultValue;
    }
    // A value edited outside the program keeps its low 32 bits, as a DWORD would.
    return static_cast<int>(static_cast<unsigned int>(value));
}

void WriteProfileInt(const QString& section, const QString& key, int value) {
    OpenProfile().setValue(KeyPath(section, key), value);
}

// Truncates toward zero: 1.29 becomes 12, which reads back as 1.2, and -0.05 becomes 0. NaN gives
// 0, and infinities or values beyond the int range clamp to its ends.
int TenthsFromValue(double value) {
    const double tenths = std::trunc(value * 10.0);
    if (std::isnan(tenths)) {
        return 0;
    }
    if (tenths >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (tenths <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(tenths);
}

double GetProfileTenths(const QString& section, const QString& key, int defaultTenths) {
    // The default is also given in tenths: 15 reads back as 1.5.
    return GetProfileInt(section, key, defaultTenths) / 10.0;
}

void WriteProfileTenths(const QString& section, const QString& key, double value) {
    WriteProfileInt(section, key, TenthsFromValue(value));
}

}  // namespace px
