#pragma once

#include "TMessageBoxes.h"

class QWidget;

// Message boxes as Qt dialogs, owned by the active window (or the fallback owner when no
// window of the program is active).
class CQtMessageBoxes : public TMessageBoxes {
public:
    int Show(const std::string& text, const std::string& caption, TBoxIcon icon,
             TBoxButtons buttons) override;

    void SetFallbackOwner(QWidget* owner) { m_fallbackOwner = owner; }

private:
    QWidget* m_fallbackOwner = nullptr;
};
