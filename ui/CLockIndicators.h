#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CLockKeyTracker;
class QLabel;
class QStatusBar;
class QWidget;

// The status bar's three lock indicators at its right end, 59137 CAP, 59138 NUM and 59139
// SCRL: each shows its name while its lock is on and nothing while it is off.
class CLockIndicators : public QObject {
    Q_OBJECT

public:
    // The panes are made for `window` and go on its status bar.
    CLockIndicators(QWidget& window, QStatusBar& bar);

    // The text the indicator's pane shows now; empty for a number that is no indicator.
    QString Text(int indicator) const;

private:
    void Update();

    CLockKeyTracker* m_lockKeys;
    QList<QLabel*> m_panes;
};
