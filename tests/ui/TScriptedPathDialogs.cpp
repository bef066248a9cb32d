/*
 * Records the request before taking the next answer in queue order, so a request that ends in
 * cancelling is logged as well.
 */
#include "TScriptedPathDialogs.h"

QString TScriptedPathDialogs::AskOpenPath(const QString& directory) {
    m_openRequests.append(directory);
    return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst();
}

QString TScriptedPathDialogs::AskSavePath(const QString& suggestedPath) {
    m_saveRequests.append(suggestedPath);
    return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
}
