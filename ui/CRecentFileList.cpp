/*
 * Keeps the list in memory, newest first, and writes it to QSettings after each change. Paths go
 * through CleanAbsolutePath before they are kept or compared, so spellings it reduces to the same
 * text share one entry. Load has to run before the first Add or Remove, because Store replaces the
 * saved entries with what is in memory.
 */
#include "CRecentFileList.h"

#include "FilePaths.h"

#include <QSettings>

#include <utility>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) {
    // Indexes start at 0, keys at 1: index 0 is "File1".
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

CRecentFileList::CRecentFileList(QString organisation, QString application, int size)
    : m_organisation(std::move(organisation)), m_application(std::move(application)), m_size(size) {
}

void CRecentFileList::Load() {
    m_paths.clear();
    QSettings settings(m_organisation, m_application);
    settings.beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        const QString path = settings.value(EntryKey(i)).toString();
        // Gaps close up: with File1 and File3 set and File2 empty, the list has two entries.
        if (!path.isEmpty() && IndexOf(path) < 0) {
            m_paths.append(CleanAbsolutePath(path));
        }
    }
}

void CRecentFileList::Add(const QString& path) {
    const int old = IndexOf(path);
    if (old >= 0) {
        m_paths.removeAt(old);
    }
    m_paths.prepend(CleanAbsolutePath(path));
    // With size 4, a fifth file pushes out the last one.
    while (m_paths.size() > m_size) {
        m_paths.removeLast();
    }
    Store();
}

void CRecentFileList::Remove(const QString& path) {
    const int old = IndexOf(path);
    if (old < 0) {
        return;
    }
    m_paths.removeAt(old);
    Store();
}

void CRecentFileList::Store() const {
    QSettings settings(m_organisation, m_application);
    settings.beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        if (i < m_paths.size()) {
            settings.setValue(EntryKey(i), m_paths[i]);
        } else {
            // Clears keys left from a longer list; otherwise, after going from three files to two,
            // the old File3 would return at the next Load.
            settings.remove(EntryKey(i));
        }
    }
}

int CRecentFileList::IndexOf(const QString& path) const {
    return static_cast<int>(m_paths.indexOf(CleanAbsolutePath(path)));
}
