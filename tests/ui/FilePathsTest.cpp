#include "FilePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A folder holding real/inner, a link to real/inner, and the file real/a.vtx.
class FilePathsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scratch.isValid());
        m_root = QDir(m_scratch.path()).canonicalPath();
        ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("real/inner")));
        ASSERT_EQ(symlink(qPrintable(Path("real/inner")), qPrintable(Path("link"))), 0);
        QFile file(Path("real/a.vtx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString Path(const char* relative) const {
        return m_root + QLatin1Char('/') + QString::fromLatin1(relative);
    }

    QTemporaryDir m_scratch;
    QString m_root;
};

} // namespace

TEST_F(FilePathsTest, CleanAbsolutePathNamesTheFileThatOpeningReaches) {
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        {"real/a.vtx", "real/a.vtx"},
        {"real/./a.vtx", "real/a.vtx"},
        {"real//a.vtx", "real/a.vtx"},
        {"real/inner/../a.vtx", "real/a.vtx"},
        // The link stays where nothing climbs through it.
        {"link/b.vtx", "link/b.vtx"},
        // ".." after the link climbs out of real/inner: opening the path reaches real/a.vtx.
        {"link/../a.vtx", "real/a.vtx"},
        // A folder that does not exist is cleaned by its spelling alone.
        {"gone/sub/../a.vtx", "gone/a.vtx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanAbsolutePath(Path(c.path)).toStdString(), Path(c.clean).toStdString())
            << c.path;
    }
}

TEST_F(FilePathsTest, RelativePathsStartAtTheWorkingFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path("real")));
    EXPECT_EQ(CleanAbsolutePath(QStringLiteral("inner/../a.vtx")).toStdString(),
              Path("real/a.vtx").toStdString());
    EXPECT_EQ(CleanAbsolutePath(QStringLiteral("new.vtx")).toStdString(),
              Path("real/new.vtx").toStdString());
    QDir::setCurrent(before);
}

TEST_F(FilePathsTest, FileIdentityFollowsLinksOnceTheFileExists) {
    EXPECT_EQ(FileIdentity(Path("link/../a.vtx")), FileIdentity(Path("real/a.vtx")));
    ASSERT_EQ(symlink(qPrintable(Path("real/a.vtx")), qPrintable(Path("alias.vtx"))), 0);
    EXPECT_EQ(FileIdentity(Path("alias.vtx")), FileIdentity(Path("real/a.vtx")));
    // A file not yet written is known by its clean spelling.
    EXPECT_EQ(FileIdentity(Path("real/inner/../new.vtx")).toStdString(),
              Path("real/new.vtx").toStdString());
}
