#pragma once

#include "TPathDialogs.h"

#include <QStringList>

// File dialogs for tests: answers from a script (an empty answer cancels), cancelling once the
// script is used up, and a record of what was asked.
class TScriptedPathDialogs : public TPathDialogs {
public:
    QString AskOpenPath(const QString& directory) override;
    QString AskSavePath(const QString& suggestedPath) override;

    void QueueOpenAnswer(const QString& path) { m_openAnswers.append(path); }
    void QueueSaveAnswer(const QString& path) { m_saveAnswers.append(path); }

    // The start folders of the open dialogs and the proposals of the save dialogs shown.
    const QStringList& OpenRequests() const { return m_openRequests; }
    const QStringList& SaveRequests() const { return m_saveRequests; }

private:
    QStringList m_openAnswers;
    QStringList m_saveAnswers;
    QStringList m_openRequests;
    QStringList m_saveRequests;
};
