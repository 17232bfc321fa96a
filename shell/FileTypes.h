#pragma once

#include <QString>

// The two file types on a freedesktop system: under $XDG_DATA_HOME (default ~/.local/share)
// a shared-mime-info package for *.str and *.vew, the program's desktop entry that opens
// them, and the icons. Every call rewrites these files, each through a temporary file, so a
// half-written one never replaces a good one; failures are ignored and nothing is deleted.
namespace px {

inline constexpr const char* kDesktopId = "org.larkspire.Parallaxis";
inline constexpr const char* kStarDataMimeType = "application/x-parallaxis-star-data";
inline constexpr const char* kSavedViewMimeType = "application/x-parallaxis-saved-view";

// The data folder the files go to.
QString DataHome();

// The Exec value of the desktop entry: the program path quoted, then the file placeholder.
QString DesktopExecLine(const QString& programPath);

QString MimePackageText();
QString DesktopEntryText(const QString& programPath);

}  // namespace px

// Writes the files for the program at `programPath`, then asks the system's two database
// tools, where installed, to take them in.
void RegisterFileTypes(const QString& programPath);
