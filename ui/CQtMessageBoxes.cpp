/*
 * Turns a box request into a modal QMessageBox and the pressed button back into the interface's
 * own answer code, so callers handle no Qt values.
 */
#include "CQtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon QtIcon(TBoxIcon icon) {
    switch (icon) {
    case TBoxIcon::Stop:
    case TBoxIcon::Error:
        return QMessageBox::Critical;
    case TBoxIcon::Question:
        return QMessageBox::Question;
    case TBoxIcon::Information:
        return QMessageBox::Information;
    case TBoxIcon::None:
        // None, like a value outside the enumeration, ends at NoIcon below.
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(TBoxButtons buttons) {
    switch (buttons) {
    case TBoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case TBoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TBoxButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

int Answer(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return BoxYes;
    case QMessageBox::No:
        return BoxNo;
    case QMessageBox::Cancel:
        return BoxCancel;
    default:
        return BoxOk;
    }
}

} // namespace

int CQtMessageBoxes::Show(const std::string& text, const std::string& caption, TBoxIcon icon,
                          TBoxButtons buttons) {
    // With neither an active window nor a fallback owner, the box opens without a parent.
    QWidget* owner = QApplication::activeWindow();
    if (!owner) {
        owner = m_fallbackOwner;
    }
    QMessageBox box(QtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QtButtons(buttons), owner);
    // By default Qt guesses the format, and a text holding something like "<b>" could be rendered
    // as markup instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    // The first button is the default, as the interface promises.
    box.setDefaultButton(buttons == TBoxButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    // Escape answers No in a Yes/No box and Cancel in a Yes/No/Cancel box. An Ok box has no Cancel
    // button, so the next step names Ok for it.
    box.setEscapeButton(buttons == TBoxButtons::YesNo ? QMessageBox::No : QMessageBox::Cancel);
    if (buttons == TBoxButtons::Ok) {
        box.setEscapeButton(QMessageBox::Ok);
    }
    return Answer(box.exec());
}
