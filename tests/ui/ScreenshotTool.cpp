// Not a test: starts the program on the display it is given (for instance a virtual X
// server), optionally opens a menu of the menu bar or a circuit window more, and saves a
// picture of the whole screen, so the windows can be looked at without a desktop.
//
//   ui_screenshot OUT.png [--menu N] [--command NUMBER]... [--new-window] [--tile]
//                 [--delay MS] [FILE.vtx...]
//
// Commands given several times run in that order (say Compile, then Run).

#include "CMainFrame.h"
#include "CQtMessageBoxes.h"
#include "CQtPathDialogs.h"
#include "CVoltrixApp.h"
#include "CommandIds.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: ui_screenshot OUT.png [--menu N] [--new-window] [FILE...]\n");
        return 2;
    }
    const QString out = arguments.takeFirst();
    int menu = -1;
    QList<int> commands;
    int delay = 1600;
    bool newWindow = false;
    bool tile = false;
    QStringList files;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--menu") && !arguments.isEmpty()) {
            menu = arguments.takeFirst().toInt();
        } else if (argument == QLatin1String("--command") && !arguments.isEmpty()) {
            commands.append(arguments.takeFirst().toInt());
        } else if (argument == QLatin1String("--delay") && !arguments.isEmpty()) {
            delay = arguments.takeFirst().toInt();
        } else if (argument == QLatin1String("--new-window")) {
            newWindow = true;
        } else if (argument == QLatin1String("--tile")) {
            tile = true;
        } else {
            files.append(argument);
        }
    }

    // Settings of its own in a scratch folder: the user's recent files stay as they are.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    CQtMessageBoxes boxes;
    CQtPathDialogs paths;
    CVoltrixApp app(boxes, paths, QStringLiteral("Voltrix Tests"), QStringLiteral("Screenshots"));
    // The picture is taken also when start-up stops at a message box (a damaged file).
    QTimer::singleShot(delay, [out] {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.save(out)) {
            std::fprintf(stderr, "ui_screenshot: cannot write %s\n", qPrintable(out));
        }
        QCoreApplication::exit(0);
    });
    if (!app.InitInstance(files)) {
        return 1;
    }
    CMainFrame* frame = app.GetMainFrame();
    if (newWindow) {
        frame->OnCommand(CmdWindowNew);
    }
    if (tile) {
        frame->OnCommand(CmdWindowTile);
    }
    // A command that opens a modal dialog returns only when the program ends.
    for (int i = 0; i < commands.size(); ++i) {
        QTimer::singleShot(600 + 50 * i,
                           [frame, command = commands[i]] { frame->OnCommand(command); });
    }
    QTimer::singleShot(800, [frame, menu] {
        const QList<QAction*> menus = frame->menuBar()->actions();
        if (menu >= 0 && menu < menus.size() && menus[menu]->menu()) {
            frame->menuBar()->setActiveAction(menus[menu]);
        }
    });
    return application.exec();
}
