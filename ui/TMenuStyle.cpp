#include "TMenuStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include <algorithm>

namespace {

// The style draws the line through the middle row, so an odd height leaves as many rows of
// background above the line as below it.
constexpr int kSeparatorHeight = 7;

} // namespace

TMenuStyle::TMenuStyle() : QProxyStyle(QApplication::style()->name()) {}

QSize TMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator) {
        result.setHeight(std::max(result.height(), kSeparatorHeight));
    }
    return result;
}

QStyle* MenuStyle() {
    static QPointer<TMenuStyle> style;
    if (!style) {
        style = new TMenuStyle;
        style->setParent(qApp);
    }
    return style;
}
