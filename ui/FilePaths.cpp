#include "FilePaths.h"

#include <QDir>
#include <QFileInfo>

QString CleanAbsolutePath(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    // Spelled out by hand: QFileInfo cleans ".." away by the spelling alone.
    const QString absolute = QDir::fromNativeSeparators(
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    const QString folder = absolute.left(slash + 1);
    const QString name = absolute.mid(slash + 1);
    const bool climbs = folder.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (climbs && !name.isEmpty() && name != QLatin1String("..") && name != QLatin1String(".")) {
        // ".." climbs out of the folder a symbolic link leads to, not out of the link's own
        // folder, so where the folder exists it is asked where the ".." ends up.
        const QString real = QDir(folder).canonicalPath();
        if (!real.isEmpty()) {
            return QDir(real).filePath(name);
        }
    }
    return QDir::cleanPath(absolute);
}

QString FileIdentity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? CleanAbsolutePath(path) : canonical;
}
