/*
 * Builds the whole box in its constructor: a template in dialog units gives each control its
 * place, then real pixel sizes from the picture, the text and the button enlarge what the template
 * allowed. The window's size is worked out last, because it depends on the final picture and
 * button rectangles.
 */
#include "CAboutDlg.h"

#include "CommandIds.h"
#include "PictureImages.h"
#include "Pictures.h"
#include "Resources.h"
#include "TDialogUnits.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(LoadResourceString(StrMainTitle));
    // The template is in dialog units of the box's own font.
    const TDialogUnits units(font());

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    const QPixmap pixmap = QPixmap::fromImage(PictureImage(GetPicture(kAboutPicture)));
    picture->setPixmap(pixmap);
    // A picture control takes its picture's size.
    picture->setGeometry(QRect(units.Rect(51, 20, 169, 141).topLeft(), pixmap.size()));

    auto* version = new QLabel(QStringLiteral("Voltrix Version 1.0"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QRect versionRect = units.Rect(95, 169, 75, 8);
    // Wide enough for the text in any font, still centred on the same point.
    const int textWidth = version->sizeHint().width();
    // The extra width is split between both sides, the odd pixel going right: text of 101 in a
    // rectangle of 76 moves the left edge by -12 and the right by 13, which makes 101.
    if (textWidth > versionRect.width()) {
        versionRect.adjust(-(textWidth - versionRect.width()) / 2, 0,
                           (textWidth - versionRect.width() + 1) / 2, 0);
    }
    versionRect.setHeight(std::max(versionRect.height(), version->sizeHint().height()));
    version->setGeometry(versionRect);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QRect okRect = units.Rect(227, 188, 32, 14);
    // Grows right and down only; the top left corner stays on the template.
    okRect.setSize(okRect.size().expandedTo(ok->minimumSizeHint()));
    ok->setGeometry(okRect);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The template's size is the least; the picture and OK each push it out to keep 8 pixels to
    // their right and below.
    QRect dialog = units.Rect(0, 0, 273, 217);
    dialog |= picture->geometry().adjusted(0, 0, 8, 8);
    dialog |= okRect.adjusted(0, 0, 8, 8);
    setFixedSize(dialog.size());
    ok->setFocus();
}
