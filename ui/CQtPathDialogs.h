#pragma once

#include "TPathDialogs.h"

// The open and save dialogs of the desktop, filtered on circuit files.
class CQtPathDialogs : public TPathDialogs {
public:
    QString AskOpenPath(const QString& directory) override;
    QString AskSavePath(const QString& suggestedPath) override;
};
