/*
 * Checks the files that tie the program into a Linux desktop: the desktop entry, the MIME type
 * description and the icon images. The entry and the description are first read directly and
 * compared with exact values, then handed to the system's own tools, which run as child processes.
 * Tests that need such a tool are skipped where it is not installed. The icons are compared pixel
 * by pixel with the pictures stored in the program.
 */
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// VOLTRIX_RES_DIR must expand to a string literal, because QStringLiteral works at compile time.
// The two paths below are built from this constant in order of definition, so it has to stay ahead
// of them.
const QString kResDir = QStringLiteral(VOLTRIX_RES_DIR);
const QString kDesktopFile = QDir(kResDir).filePath(QStringLiteral("voltrix.desktop"));
const QString kMimeFile = QDir(kResDir).filePath(QStringLiteral("voltrix-mime.xml"));
const char* const kMimeType = "application/x-voltrix-document";

// Collects the keys of the [Desktop Entry] group only; any other group header switches collecting
// off until that group comes again. A key given twice keeps its last value. If the file cannot be
// opened, the expectation fails and the map comes back empty.
QMap<QString, QString> DesktopEntry() {
    QMap<QString, QString> keys;
    QFile file(kDesktopFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.contains(QLatin1Char('='))) {
            // The split is at the first equals sign only, so a value may contain more of them:
            // "A=b=c" gives key "A" and value "b=c".
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        }
    }
    return keys;
}

// Runs a tool and gives its exit code and everything it wrote.
int RunTool(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    // Error output is merged into standard output, so callers that examine `output` see the tool's
    // complaints whichever stream they went to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait also fails when the program could not be started, not only after the 60000 ms have
    // passed. In both cases the result is -1 and `output` stays untouched.
    if (!process.waitForFinished(60000)) {
        return -1;
    }
    *output = QString::fromUtf8(process.readAll());
    // An exit code means something only after a normal exit, so a crash is turned into -1 and
    // cannot pass for success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

TEST(DesktopFilesTest, DesktopEntryNamesTheProgramItsIconAndFileType) {
    const QMap<QString, QString> keys = DesktopEntry();
    EXPECT_EQ(keys.value("Type").toStdString(), "Application");
    EXPECT_EQ(keys.value("Name").toStdString(), "Voltrix");
    // In a desktop entry %F stands for a list of files, so several chosen files go to one start of
    // the program.
    EXPECT_EQ(keys.value("Exec").toStdString(), "voltrix %F");
    EXPECT_EQ(keys.value("Icon").toStdString(), "voltrix");
    EXPECT_TRUE(keys.value("MimeType").split(';').contains(QString::fromLatin1(kMimeType)));
}

TEST(DesktopFilesTest, DesktopEntryValidates) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    }
    QString output;
    EXPECT_EQ(RunTool(validator, {kDesktopFile}, &output), 0) << output.toStdString();
    // A remark from the validator need not change its exit code, so silence is required as well.
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
}

TEST(DesktopFilesTest, MimeTypeDescribesVtxFiles) {
    QFile file(kMimeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Searched in the raw bytes because the element loop below does not collect the identifier.
    EXPECT_TRUE(text.contains("Voltrix.Document")) << "the document type's identifier";

    QXmlStreamReader xml(text);
    QStringList types, globs, comments;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("mime-info")) {
            rootSeen = true;
            EXPECT_EQ(xml.namespaceUri().toString().toStdString(),
                      "http://www.freedesktop.org/standards/shared-mime-info");
        } else if (xml.name() == QLatin1String("mime-type")) {
            types.append(xml.attributes().value("type").toString());
        } else if (xml.name() == QLatin1String("glob")) {
            globs.append(xml.attributes().value("pattern").toString());
        } else if (xml.name() == QLatin1String("comment")) {
            comments.append(xml.readElementText());
        }
    }
    // The loop also ends when the parser meets malformed XML, so without this check a broken tail
    // after the expected elements would go unnoticed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(rootSeen);
    // Whole lists are compared, so a second type, pattern or comment fails just as a missing one
    // does.
    EXPECT_EQ(types, QStringList{QString::fromLatin1(kMimeType)});
    EXPECT_EQ(globs, QStringList{"*.vtx"});
    EXPECT_EQ(comments, QStringList{"Voltrix Document"});
}

TEST(DesktopFilesTest, MimeDatabaseTakesTheType) {
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty()) {
        GTEST_SKIP() << "update-mime-database is not installed (package shared-mime-info)";
    }
    // The database is built in a temporary folder, which leaves the user's own untouched. The tool
    // reads its sources from a subfolder named "packages", so that must exist before the copy.
    QTemporaryDir database;
    ASSERT_TRUE(QDir(database.path()).mkpath(QStringLiteral("packages")));
    ASSERT_TRUE(QFile::copy(kMimeFile, database.filePath(QStringLiteral("packages/voltrix.xml"))));
    QString output;
    ASSERT_EQ(RunTool(updater, {database.path()}, &output), 0) << output.toStdString();
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(output.contains(QLatin1String("rror"))) << output.toStdString();

    QFile globs(database.filePath(QStringLiteral("globs2")));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    // Lines of globs2 start with a weight, as in "50:type:pattern", so only the part after it is
    // matched.
    EXPECT_TRUE(globs.readAll().contains(QByteArray(kMimeType) + ":*.vtx"));
    EXPECT_TRUE(QFile::exists(database.filePath(QString::fromLatin1(kMimeType) + ".xml")));
}

TEST(DesktopFilesTest, IconFilesAreTheProgramsIcon) {
    for (const int size : {32, 16}) {
        SCOPED_TRACE(size);
        const QImage image(QDir(QStringLiteral(VOLTRIX_ICON_DIR))
                               .filePath(QStringLiteral("voltrix-%1.png").arg(size)));
        // An image that failed to load has size 0 by 0 and stops here, before the loops read
        // pixels outside it.
        ASSERT_EQ(image.size(), QSize(size, size));
        const TPicture& icon = GetIcon(size);
        int differences = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The mask drops the alpha byte: 0xFF102030 becomes 0x102030. Each comparison adds
                // 0 or 1, so a wrong icon gives one failure with a total instead of one for each
                // pixel.
                differences += (image.pixel(x, y) & 0xFFFFFF) != icon.At(x, y);
            }
        }
        EXPECT_EQ(differences, 0);
    }
}
