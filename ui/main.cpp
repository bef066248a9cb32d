// The desktop program: a circuit window for each file named on the command line, or a new
// circuit when none is named.

#include "CMainFrame.h"
#include "CQtMessageBoxes.h"
#include "CQtPathDialogs.h"
#include "CVoltrixApp.h"
#include "PictureImages.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const auto g_processStart = std::chrono::steady_clock::now();

// With VOLTRIX_STARTUP_PROBE set, the program prints how long it took from start to the end of
// the first paint of a circuit window (the picture of the circuit it opened, or of the new
// one) and quits: a measure of start-up that needs no stopwatch.
class TStartupProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_done || !watched->inherits("CVoltrixView")) {
            return false;
        }
        m_done = true;
        // Timed once the paint under way is over, when the event loop comes back.
        QTimer::singleShot(0, qApp, [] {
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - g_processStart);
            std::printf("startup: first circuit picture shown after %.1f ms\n",
                        elapsed.count() / 1000.0);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(CVoltrixApp::kSettingsApplication));
    QApplication::setOrganizationName(QString::fromLatin1(CVoltrixApp::kSettingsOrganisation));
    QApplication::setApplicationVersion(QStringLiteral(VOLTRIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("voltrix"));
    QApplication::setWindowIcon(ApplicationIcon());

    CQtMessageBoxes boxes;
    CQtPathDialogs paths;
    CVoltrixApp app(boxes, paths);
    TStartupProbe probe;
    if (std::getenv("VOLTRIX_STARTUP_PROBE")) {
        // Installed before the window exists, so the very first paint is seen.
        application.installEventFilter(&probe);
    }
    if (!app.InitInstance(application.arguments().mid(1))) {
        return EXIT_FAILURE;
    }
    boxes.SetFallbackOwner(app.GetMainFrame());
    return application.exec();
}
