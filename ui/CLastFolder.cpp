/*
 * Keeps an absolute folder, so later changes of the current directory leave it alone.
 */
#include "CLastFolder.h"

#include <QDir>
#include <QFileInfo>

QString CLastFolder::Path() const {
    return m_path.isEmpty() ? QDir::currentPath() : m_path;
}

void CLastFolder::Remember(const QString& filePath) {
    m_path = QFileInfo(filePath).absolutePath();
}
