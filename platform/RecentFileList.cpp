/*
 * Keeps the recent-file list in memory, most recent first, and loads and saves it in a profile
 * section as the entry prefix followed by a 1-based number. Add turns each path into its full
 * form, so different spellings of one file become one entry, and trims the list to its size.
 * GetMenuText builds the menu label from a shortened path.
 */
#include "platform/RecentFileList.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Profile.h"

namespace {

// Paths of 30 characters or fewer are returned unchanged. Otherwise the path keeps its first
// folder and its name. Example: "/data/projects/reports/quarter/summary.txt" becomes
// "/data/.../summary.txt". The search for a separator starts at 1, so the leading separator of an
// absolute path does not end the head. A result that is no shorter falls back to the native path.
QString Abbreviate(const QString& path) {
    if (path.size() <= CRecentFileList::kMaxDisplayLength) {
        return path;
    }
    const QString native = QDir::toNativeSeparators(path);
    const QChar sep = QDir::separator();
    const QString name = QFileInfo(path).fileName();
    const int firstSep = native.indexOf(sep, 1);
    const QString head = firstSep > 0 ? native.left(firstSep + 1) : QString();
    const QString shortened = head + QStringLiteral("...") + sep + name;
    return shortened.size() < native.size() ? shortened : native;
}

}  // namespace

QString FullPath(const QString& path) {
    if (path.isEmpty()) {
        return path;
    }
    // An empty path stays empty. Otherwise a relative path is resolved against the current
    // directory, and cleanPath removes "." and ".." parts and doubled separators.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

CRecentFileList::CRecentFileList(QString section, QString entryPrefix, int size)
    : m_section(std::move(section)), m_entryPrefix(std::move(entryPrefix)), m_size(size) {}

void CRecentFileList::ReadList() {
    QSettings profile = px::OpenProfile();
    profile.beginGroup(m_section);
    m_names.clear();
    // Only the first m_size entries are read; empty ones are skipped, so gaps close up.
    for (int i = 1; i <= m_size; ++i) {
        const QString name = profile.value(m_entryPrefix + QString::number(i)).toString();
        if (!name.isEmpty()) {
            m_names.push_back(name);
        }
    }
}

void CRecentFileList::WriteList() const {
    QSettings profile = px::OpenProfile();
    // The whole section is removed first, so entries left from a longer earlier list do not
    // remain.
    profile.remove(m_section);
    profile.beginGroup(m_section);
    for (int i = 0; i < GetCount(); ++i) {
        profile.setValue(m_entryPrefix + QString::number(i + 1), m_names[i]);
    }
    profile.endGroup();
    // Written to storage now rather than whenever QSettings next flushes.
    profile.sync();
}

void CRecentFileList::Add(const QString& path) {
    const QString full = FullPath(path);
    // Removing the path before prepending it moves a repeated path to the front; trimming then
    // drops the oldest entries from the end.
    m_names.removeAll(full);
    m_names.prepend(full);
    while (GetCount() > m_size) {
        m_names.removeLast();
    }
}

void CRecentFileList::Remove(int index) {
    // An index out of range does nothing.
    if (index >= 0 && index < GetCount()) {
        m_names.removeAt(index);
    }
}

QString CRecentFileList::GetMenuText(int index) const {
    // The index is not checked and must be below GetCount().
    QString shown = Abbreviate(m_names[index]);
    // Doubled so that an ampersand shows as written instead of marking a mnemonic; the leading
    // "&1" makes the digit the mnemonic. Example: entry 0 "a&b.txt" becomes "&1 a&&b.txt".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
