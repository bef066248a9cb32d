#pragma once

#include <QString>

// Asks the user for the path of a circuit file. The program implements it with file dialogs;
// tests script the answers, so no test waits on a modal dialog.
class TPathDialogs {
public:
    virtual ~TPathDialogs() = default;

    // The file to open, starting in `directory`; empty when the user cancels.
    virtual QString AskOpenPath(const QString& directory) = 0;
    // The file to save to, proposing `suggestedPath`; empty when the user cancels.
    virtual QString AskSavePath(const QString& suggestedPath) = 0;
};
