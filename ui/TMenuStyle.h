#pragma once

#include <QProxyStyle>

// The look of the program's popup menus: the application's style, with room above and below
// each separator's line. A separator is otherwise two pixels high with its line on the first
// of them, so one at the top of a popup (the Help menu's) draws its line on the popup's frame
// and cannot be seen.
class TMenuStyle : public QProxyStyle {
public:
    TMenuStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

// The one TMenuStyle the popups share, made on first use and owned by the application.
QStyle* MenuStyle();
