#pragma once

#include <QSettings>
#include <QString>

// The application's profile: 32-bit integer values under sections, as the registry keeps them.
// Lives in QSettings("Larkspire", "Parallaxis"); a section is a group.
namespace px {

// The profile's store; every reader and writer of the profile opens it through here.
QSettings OpenProfile();

// While one lives, profile reads on its thread share one opened store instead of opening it
// for each value: many values read together then cost one look at the files, not one each.
// Writes still open the store for themselves; reads in the scope see them.
class ProfileReadScope {
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;

private:
    QSettings m_settings;
    ProfileReadScope* m_previous;

    friend int GetProfileInt(const QString& section, const QString& key, int defaultValue);
};

// Returns the value under section/key, or defaultValue when the key is missing or unreadable.
int GetProfileInt(const QString& section, const QString& key, int defaultValue);
void WriteProfileInt(const QString& section, const QString& key, int value);

// A value kept in tenths: written as value * 10 truncated toward zero (clamped to 32 bits),
// read back divided by 10.0.
int TenthsFromValue(double value);
double GetProfileTenths(const QString& section, const QString& key, int defaultTenths);
void WriteProfileTenths(const QString& section, const QString& key, double value);

}  // namespace px
