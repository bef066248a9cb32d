#include "CStatusPrompts.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "Resources.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

CStatusPrompts::CStatusPrompts(QWidget& window, QStatusBar& bar)
    : QObject(&window), m_window(window), m_pane(new QLabel(&window)) {
    m_pane->setObjectName(QStringLiteral("messagePane"));
    bar.addWidget(m_pane, 1);
}

QString CStatusPrompts::Text() const {
    return m_pane->text();
}

void CStatusPrompts::WatchMenu(QMenu& menu) {
    connect(&menu, &QMenu::aboutToHide, this, [this, &menu] { OnMenuHidden(&menu); });
    menu.installEventFilter(this);
}

void CStatusPrompts::WatchButton(QWidget& button) {
    button.installEventFilter(this);
}

void CStatusPrompts::OnStatusTip(const QString& tip) {
    if (!tip.isEmpty()) {
        ShowPrompt(tip);
        return;
    }
    // An empty tip is either a highlighted item without a prompt, which blanks the pane, or
    // the pointer leaving, which brings back the idle prompt. The item may sit in a menu below
    // a sub-popup that is still closing, so every open menu counts.
    const QList<QMenu*> menus = m_window.findChildren<QMenu*>();
    const bool highlighted = std::any_of(menus.begin(), menus.end(), [](const QMenu* menu) {
        return menu->isVisible() && menu->activeAction();
    });
    if (highlighted) {
        ShowPrompt(QString());
    } else {
        ShowIdlePrompt();
    }
}

void CStatusPrompts::ShowIdlePrompt() {
    ShowPrompt(LoadResourceString(StrIdlePrompt));
}

bool CStatusPrompts::eventFilter(QObject* watched, QEvent* event) {
    if (const auto* menu = qobject_cast<QMenu*>(watched)) {
        if (event->type() == QEvent::MouseMove) {
            ShowMenuItemPrompt(*menu, static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Enter) {
        if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction()) {
            ShowPrompt(CommandPrompt(CommandOf(button->defaultAction())));
        }
    } else if (event->type() == QEvent::Leave) {
        ShowIdlePrompt();
    }
    return QObject::eventFilter(watched, event);
}

void CStatusPrompts::ShowPrompt(const QString& text) {
    if (m_pane->text() == text) {
        return;
    }
    m_pane->setText(text);
    emit PromptShown(text);
}

void CStatusPrompts::OnMenuHidden(const QMenu* menu) {
    // A sub-popup that closes while its menu stays open (the pointer went back to that menu)
    // leaves the prompt to the item now under the pointer.
    const QList<QMenu*> menus = m_window.findChildren<QMenu*>();
    const bool anotherOpen = std::any_of(menus.begin(), menus.end(), [menu](const QMenu* other) {
        return other != menu && other->isVisible();
    });
    if (!anotherOpen) {
        ShowIdlePrompt();
    }
}

void CStatusPrompts::ShowMenuItemPrompt(const QMenu& menu, const QPoint& position) {
    const QAction* action = menu.actionAt(position);
    if (!action || action->isSeparator()) {
        return;
    }
    // The item's own prompt, or a blank pane for one without (a sub-popup, Circuit Info).
    ShowPrompt(action->statusTip());
}
