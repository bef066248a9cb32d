#pragma once

#include <QString>
#include <QStringList>

// The most recently used files, most recent first, kept in the user's settings under the
// organisation and application names given (section "Recent File List", File1, File2...).
class CRecentFileList {
public:
    CRecentFileList(QString organisation, QString application, int size);

    // Reads the list from the settings; entries beyond the size and repeats are dropped.
    void Load();

    // Puts the file at the top, removing an earlier entry for it, dropping the oldest entry
    // when the list is full, and stores the list.
    void Add(const QString& path);
    // Takes the file off the list and stores the list.
    void Remove(const QString& path);

    const QStringList& Paths() const { return m_paths; }
    int Size() const { return m_size; }

private:
    void Store() const;
    int IndexOf(const QString& path) const;

    QString m_organisation;
    QString m_application;
    int m_size;
    QStringList m_paths;
};
