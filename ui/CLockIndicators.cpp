/*
 * Shows the lock keys in three status bar panes, each blank while its lock is off. The tracker's
 * Changed signal leads to Update, which sets every pane's text again from the tracker's state.
 */
#include "CLockIndicators.h"

#include "CLockKeyTracker.h"
#include "CommandIds.h"
#include "Resources.h"

#include <QLabel>
#include <QStatusBar>

CLockIndicators::CLockIndicators(QWidget& window, QStatusBar& bar)
    : QObject(&window), m_lockKeys(new CLockKeyTracker(this)) {
    for (const int indicator : {StrIndicatorCaps, StrIndicatorNum, StrIndicatorScroll}) {
        auto* pane = new QLabel(&window);
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicator));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The pane keeps its width while the lock is off, so the panes beside it stay put.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LoadResourceString(indicator)) +
                              12);
        // Ties the pane to its indicator; Text and Update both identify panes by this property.
        pane->setProperty("indicator", indicator);
        bar.addPermanentWidget(pane);
        m_panes.append(pane);
    }
    connect(m_lockKeys, &CLockKeyTracker::Changed, this, &CLockIndicators::Update);
    // Shows the locks as they are at the start, before any change is signalled.
    Update();
}

// Empty both when the lock is off and when no pane has this indicator.
QString CLockIndicators::Text(int indicator) const {
    for (const QLabel* pane : m_panes) {
        if (pane->property("indicator").toInt() == indicator) {
            return pane->text();
        }
    }
    return {};
}

void CLockIndicators::Update() {
    for (QLabel* pane : m_panes) {
        const int indicator = pane->property("indicator").toInt();
        const bool on = (indicator == StrIndicatorCaps && m_lockKeys->CapsLock()) ||
                        (indicator == StrIndicatorNum && m_lockKeys->NumLock()) ||
                        (indicator == StrIndicatorScroll && m_lockKeys->ScrollLock());
        pane->setText(on ? LoadResourceString(indicator) : QString());
    }
}
