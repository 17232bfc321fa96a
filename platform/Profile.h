#pragma once

#include <QSettings>
#include <QString>

// The application's profile: 32-bit integer values under sections, as the registry keeps them.
// Lives in QSettings("Larkspire", "Parallaxis"); a section is a group.
namespace px {

// The profile's store; every reader and writer of the profile opens it through here.
QSettings OpenProfile();

// Returns the value under section/key, or defaultValue when the key is missing or unreadable.
int GetProfileInt(const QString& section, const QString& key, int defaultValue);
void WriteProfileInt(const QString& section, const QString& key, int value);

// A value kept in tenths: written as value * 10 truncated toward zero (clamped to 32 bits),
// read back divided by 10.0.
int TenthsFromValue(double value);
double GetProfileTenths(const QString& section, const QString& key, int defaultTenths);
void WriteProfileTenths(const QString& section, const QString& key, double value);

}  // namespace px
