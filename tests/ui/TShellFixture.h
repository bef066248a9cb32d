#pragma once

#include "TRecordingMessageBoxes.h"
#include "TScriptedPathDialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

class CChildFrame;
class CMainFrame;
class CVoltrixApp;
class CVoltrixDoc;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class TCircuit;

// Readable test failures for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << "{ ";
    for (const QString& text : list) {
        PrintTo(text, out);
        *out << ' ';
    }
    *out << '}';
}

// Recorded message boxes that can also look around when a box is shown.
class TWatchingBoxes : public TRecordingMessageBoxes {
public:
    std::function<void()> onShow;

    int Show(const std::string& text, const std::string& caption, TBoxIcon icon,
             TBoxButtons buttons) override {
        if (onShow) {
            onShow();
        }
        return TRecordingMessageBoxes::Show(text, caption, icon, buttons);
    }
};

// The settings names the tests use instead of the desktop program's, so that a run leaves the
// user's recent files alone.
extern const char* const kTestOrganisation;
extern const char* const kTestApplication;

// A started program with recorded message boxes, scripted file dialogs, a scratch folder and
// an empty recent-file list of its own.
class TShellFixture : public ::testing::Test {
public:
    static QByteArray ReadFile(const QString& path);
    static QString SamplePath(const QString& sample);
    // Every element and link with its identifier, kind, position and ends, one per line.
    static std::string Describe(const TCircuit& circuit);
    // Gives the circuit one more input element and marks it changed, as an edit would.
    static void Edit(TCircuit& circuit);
    // Lets queued events (paints, deferred deletions) run.
    static void Settle();

protected:
    TShellFixture();
    ~TShellFixture() override;

    // Runs start-up with these command-line files; whether it succeeded. The main window is
    // shown and exposed once it returns true.
    bool Start(const QStringList& files = {});
    void Stop();

    CVoltrixApp& App() const { return *m_app; }
    CMainFrame& Frame() const;
    CChildFrame* ActiveFrame() const;
    CVoltrixDoc* ActiveDocument() const;
    int DocumentCount() const;
    int WindowCount() const;

    // A file in the scratch folder.
    QString ScratchPath(const QString& name) const;
    // A shipped sample circuit copied into the scratch folder under `name`.
    QString CopySample(const QString& sample, const QString& name = QString()) const;
    QString WriteScratchFile(const QString& name, const QByteArray& contents) const;

    TWatchingBoxes m_boxes;
    TScriptedPathDialogs m_paths;
    QTemporaryDir m_scratch;

private:
    // A modal dialog that no test closes would wait for ever: one left open for some seconds
    // fails the test and is closed.
    void CheckModalDialog();

    std::unique_ptr<CVoltrixApp> m_app;
    std::unique_ptr<QTimer> m_modalWatchdog;
    const void* m_modal = nullptr;
    int m_modalSeconds = 0;
};

// Where the tests find the menu items and buttons of the real windows.
QAction* FindAction(const QList<QAction*>& actions, int command);
QAction* FindMenuCommand(const QMenu& menu, int command);
// The item of the menu bar's popups, their sub-popups included, that carries the command.
QAction* MenuBarCommand(const QMenuBar& bar, int command);
