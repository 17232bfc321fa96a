#pragma once

#include <QString>
#include <QStringList>

// The framework's recent-file list: at most `size` full paths, most recent first, kept in a
// profile section as "File1", "File2", ...
class CRecentFileList {
public:
    CRecentFileList(QString section, QString entryPrefix, int size);

    void ReadList();
    void WriteList() const;

    // Puts the path first; an entry for the same path moves up instead of doubling.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    const QString& GetEntry(int index) const { return m_names[index]; }
    // The menu text of an entry: "&1 " and the path, shortened to its first folder and its
    // name when long, with ampersands doubled.
    QString GetMenuText(int index) const;

    static constexpr int kMaxDisplayLength = 30;

private:
    QString m_section;
    QString m_entryPrefix;
    int m_size;
    QStringList m_names;
};

// The full form of a path used to compare and record document paths.
QString FullPath(const QString& path);
