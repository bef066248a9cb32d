/*
 * Starts and stops a real program inside a test and offers helpers to inspect its windows, files
 * and menus. Start() builds the application around the recorded boxes and scripted file dialogs
 * and waits for an active main window; the accessors dereference that application, so they are
 * valid from Start() until Stop(). Meanwhile a timer owned by the fixture watches for modal
 * dialogs that would block the test.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CommandActions.h"
#include "TCircuit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

const char* const kTestOrganisation = "Voltrix Tests";
const char* const kTestApplication = "Voltrix Shell Tests";

namespace {

// Counted in ticks of the one-second watchdog timer.
constexpr int kModalPatienceSeconds = 10;

} // namespace

TShellFixture::TShellFixture() : m_modalWatchdog(std::make_unique<QTimer>()) {
    // The settings folder serves the whole test run, so without clearing, the recent files of one
    // test would turn up in the next.
    QSettings(QString::fromLatin1(kTestOrganisation), QString::fromLatin1(kTestApplication))
        .clear();
    m_modalWatchdog->setInterval(1000);
    QObject::connect(m_modalWatchdog.get(), &QTimer::timeout, [this] { CheckModalDialog(); });
    m_modalWatchdog->start();
}

// A modal dialog runs its own event loop, which still delivers timer ticks; that is how this gets
// called while the test itself is blocked.
void TShellFixture::CheckModalDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    // A different dialog, or none, restarts the count. The tick that first sees a dialog sets 0,
    // the next nine count 1 to 9 and return, and the tenth reaches 10 and fails the test, so a
    // dialog gets between 10 and 11 seconds. The stored pointer is compared but not dereferenced,
    // as its dialog may be gone.
    if (!modal || modal != m_modal) {
        m_modal = modal;
        m_modalSeconds = 0;
        return;
    }
    if (++m_modalSeconds < kModalPatienceSeconds) {
        return;
    }
    ADD_FAILURE() << "a modal dialog was left open: \"" << modal->windowTitle().toStdString()
                  << '"';
    modal->close();
}

// Stopping here, before the members go, lets Settle() run pending deletions while the boxes and
// file dialogs given to the program still exist.
TShellFixture::~TShellFixture() {
    Stop();
}

bool TShellFixture::Start(const QStringList& files) {
    // The new application is constructed before the assignment releases an old one, so a restart
    // needs Stop() first.
    m_app = std::make_unique<CVoltrixApp>(m_boxes, m_paths, QString::fromLatin1(kTestOrganisation),
                                          QString::fromLatin1(kTestApplication));
    if (!m_app->InitInstance(files)) {
        return false;
    }
    CMainFrame& frame = Frame();
    frame.activateWindow();
    // Being exposed is not enough: tests send keys to the window and ask for the active frame, so
    // it has to be active too.
    if (!QTest::qWaitForWindowExposed(&frame) || !QTest::qWaitForWindowActive(&frame)) {
        ADD_FAILURE() << "the main window was not shown";
        return false;
    }
    Settle();
    return true;
}

void TShellFixture::Stop() {
    m_app.reset();
    Settle();
}

CMainFrame& TShellFixture::Frame() const {
    return *m_app->GetMainFrame();
}

CChildFrame* TShellFixture::ActiveFrame() const {
    return Frame().GetActiveFrame();
}

// Null when no circuit window is active.
CVoltrixDoc* TShellFixture::ActiveDocument() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->GetDocument() : nullptr;
}

int TShellFixture::DocumentCount() const {
    return static_cast<int>(m_app->Documents().size());
}

int TShellFixture::WindowCount() const {
    return static_cast<int>(Frame().MdiArea()->subWindowList().size());
}

QString TShellFixture::ScratchPath(const QString& name) const {
    return QDir(m_scratch.path()).filePath(name);
}

QString TShellFixture::SamplePath(const QString& sample) {
    return QDir(QStringLiteral(VOLTRIX_SAMPLES_DIR)).filePath(sample);
}

QString TShellFixture::CopySample(const QString& sample, const QString& name) const {
    const QString target = ScratchPath(name.isEmpty() ? sample : name);
    // QFile::copy() refuses to overwrite, so a target left by an earlier copy has to go first.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(SamplePath(sample), target)) << sample.toStdString();
    // The copy takes over the permissions of its source; a read-only sample would otherwise give a
    // file that the test cannot save to.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    return target;
}

QString TShellFixture::WriteScratchFile(const QString& name, const QByteArray& contents) const {
    const QString path = ScratchPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile destructor flushes and closes on return, so the caller can open the path at once.
    file.write(contents);
    return path;
}

QByteArray TShellFixture::ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty file give the same result.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Lists follow their stored order, so two circuits with equal elements in another order differ in
// text. Selection and the saved and compiled flags are left out.
std::string TShellFixture::Describe(const TCircuit& circuit) {
    std::string text;
    const auto element = [&text](const char* family, const TGate& e) {
        text += std::string(family) + " " + std::to_string(e.m_id) + " kind " +
                std::to_string(e.m_kind) + " value " + std::to_string(e.m_value) + " at " +
                std::to_string(e.m_x) + "," + std::to_string(e.m_y) + " inputs " +
                std::to_string(e.m_inputCount) + "\n";
    };
    for (const TInput* input : circuit.Inputs()) {
        element("input", *input);
    }
    for (const TGate* gate : circuit.Gates()) {
        element("gate", *gate);
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        text += "input link " + std::to_string(link->m_id) + " from " +
                std::to_string(link->m_source->m_id) + " to " +
                std::to_string(link->m_target->m_id) + " end " + std::to_string(link->m_endX) +
                "," + std::to_string(link->m_endY) + "\n";
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        text += "gate link " + std::to_string(link->m_id) + " from " +
                std::to_string(link->m_source->m_id) + " to " +
                std::to_string(link->m_target->m_id) + " start " + std::to_string(link->m_startX) +
                "," + std::to_string(link->m_startY) + " end " + std::to_string(link->m_endX) +
                "," + std::to_string(link->m_endY) + "\n";
    }
    return text;
}

void TShellFixture::Edit(TCircuit& circuit) {
    auto input = std::make_unique<TInput>(1);
    // Spreads added inputs along a row: with none present x is 40, with two present it is 40 + 30
    // * 2 = 100.
    input->m_x = 40 + 30 * circuit.Inputs().GetCount();
    input->m_y = 40;
    circuit.AddInput(std::move(input));
    circuit.SetSaved(0);
}

// processEvents() called directly does not reliably run deferred deletions, so they are sent
// explicitly; the second pass takes those requested by the events just processed.
void TShellFixture::Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAction* FindAction(const QList<QAction*>& actions, int command) {
    for (QAction* action : actions) {
        if (CommandOf(action) == command) {
            return action;
        }
    }
    return nullptr;
}

// Searches depth first, so an item inside a popup is found before a later item of the outer menu.
QAction* FindMenuCommand(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (CommandOf(action) == command) {
            return action;
        }
        if (action->menu()) {
            if (QAction* inner = FindMenuCommand(*action->menu(), command)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// Relies on every entry of the bar having a popup; the first match from the left wins.
QAction* MenuBarCommand(const QMenuBar& bar, int command) {
    for (QAction* top : bar.actions()) {
        if (QAction* found = FindMenuCommand(*top->menu(), command)) {
            return found;
        }
    }
    return nullptr;
}
