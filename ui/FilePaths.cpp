#include "FilePaths.h"

#include <QDir>
#include <QFileInfo>

QString CleanAbsolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString FileIdentity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? CleanAbsolutePath(path) : canonical;
}
