/*
 * Builds fixed-size dialogs from tables of controls measured in dialog units. AddControls sends
 * each entry to the Add method for its kind, which creates a child widget and hands it to Place,
 * where the number is stored on the widget and the units become pixels. Control later finds a
 * widget by scanning the children for that number, so no separate map has to be kept in step. The
 * typed getters and ShowPicture all rely on that lookup.
 */
#include "TTemplateDialog.h"

#include "PictureImages.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVariant>

#include <cstdio>

namespace {

const char* const kNumberProperty = "controlNumber";

} // namespace

TTemplateDialog::TTemplateDialog(const char* caption, int width, int height, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_units(DialogFont()) {
    // Child widgets inherit this font, the same one m_units was built from, so their text stays in
    // proportion to the boxes converted from dialog units.
    setFont(DialogFont());
    setWindowTitle(QString::fromLatin1(caption));
    setFixedSize(m_units.X(width), m_units.Y(height));
}

QWidget* TTemplateDialog::Control(int number) const {
    // Every unnumbered child reports kNoNumber, so without this test the search would return an
    // arbitrary one of them.
    if (number == kNoNumber) {
        return nullptr;
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (NumberOf(*child) == number) {
            return child;
        }
    }
    return nullptr;
}

// The cast gives null both for an unknown number and for a control of another kind. Picture
// controls are labels too, so this finds them as well.
QLabel* TTemplateDialog::Text(int number) const {
    return qobject_cast<QLabel*>(Control(number));
}

QListWidget* TTemplateDialog::List(int number) const {
    return qobject_cast<QListWidget*>(Control(number));
}

QPushButton* TTemplateDialog::Button(int number) const {
    return qobject_cast<QPushButton*>(Control(number));
}

int TTemplateDialog::NumberOf(const QWidget& control) {
    // A widget that never went through Place lacks the property, and the invalid variant read here
    // becomes kNoNumber.
    const QVariant number = control.property(kNumberProperty);
    return number.isValid() ? number.toInt() : kNoNumber;
}

QString TTemplateDialog::NumberedLabel(const char* word, int number) {
    char digits[16];
    // The width is a minimum: 7 gives "07", while 123 stays "123".
    std::snprintf(digits, sizeof digits, "%02d", number);
    return QString::fromLatin1(word) + QString::fromLatin1(digits);
}

void TTemplateDialog::Place(QWidget& control, int number, int x, int y, int width, int height) {
    control.setProperty(kNumberProperty, number);
    control.setGeometry(m_units.Rect(x, y, width, height));
}

void TTemplateDialog::AddControls(std::span<const TControlTemplate> controls) {
    for (const TControlTemplate& c : controls) {
        switch (c.kind) {
        case TControlKind::DefaultButton:
        case TControlKind::Button:
            AddButton(c.number, c.text, c.x, c.y, c.width, c.height,
                      c.kind == TControlKind::DefaultButton);
            break;
        case TControlKind::ListBox:
            AddListBox(c.number, c.x, c.y, c.width, c.height);
            break;
        case TControlKind::Text:
            AddText(c.number, c.text, c.x, c.y, c.width, c.height);
            break;
        case TControlKind::CentredText:
            AddText(c.number, c.text, c.x, c.y, c.width, c.height, Qt::AlignHCenter | Qt::AlignTop);
            break;
        case TControlKind::Picture:
            AddPicture(c.number, c.x, c.y, c.width, c.height);
            break;
        case TControlKind::Frame:
            // A frame entry's number and text are ignored: AddFrame stores kNoNumber, so Control
            // never returns a frame.
            AddFrame(c.x, c.y, c.width, c.height);
            break;
        }
    }
}

QPushButton* TTemplateDialog::AddButton(int number, const char* text, int x, int y, int width,
                                        int height, bool isDefault) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    Place(*button, number, x, y, width, height);
    // Only the default button answers Enter, whichever button has the focus.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    // The number alone decides the wiring. Buttons other than 1 and 2 get no connection here and
    // do nothing when clicked until someone connects the returned pointer.
    if (number == kOk) {
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
    } else if (number == kCancel) {
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
    return button;
}

QListWidget* TTemplateDialog::AddListBox(int number, int x, int y, int width, int height) {
    auto* list = new QListWidget(this);
    Place(*list, number, x, y, width, height);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::StyledPanel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSortingEnabled(false);
    return list;
}

QLabel* TTemplateDialog::AddText(int number, const char* text, int x, int y, int width, int height,
                                 Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromLatin1(text ? text : ""), this);
    Place(*label, number, x, y, width, height);
    // Left to itself, a label guesses whether its text is markup; this shows every character as
    // written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

QLabel* TTemplateDialog::AddPicture(int number, int x, int y, int width, int height) {
    auto* picture = new QLabel(this);
    Place(*picture, number, x, y, width, height);
    picture->setFrameShape(QFrame::Box);
    picture->setFrameShadow(QFrame::Plain);
    picture->setLineWidth(1);
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(false);
    return picture;
}

QFrame* TTemplateDialog::AddFrame(int x, int y, int width, int height) {
    auto* frame = new QFrame(this);
    Place(*frame, kNoNumber, x, y, width, height);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    // A plain box is drawn in the WindowText colour, so setting it here makes the rectangle black
    // whatever the application's palette.
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    // The frame is drawn behind the controls it surrounds.
    frame->lower();
    return frame;
}

// An unknown number, or one that belongs to something other than a label, is silently ignored.
// Picture 0 is handled before the lookup of stored pictures, so it never reaches PicturePixmap.
void TTemplateDialog::ShowPicture(int number, int picture) {
    QLabel* control = Text(number);
    if (!control) {
        return;
    }
    if (picture == 0) {
        control->clear();
        return;
    }
    control->setPixmap(PicturePixmap(picture));
}
