/*
 * Shared checks for dialogs built from templates in dialog units. The expected places are
 * converted with the dialog's own units, and those units are in turn compared with ones measured
 * afresh from its font, so the two checks belong together.
 */
#include "DialogLayout.h"

#include "PictureImages.h"
#include "Pictures.h"
#include "TTemplateDialog.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Controls other than labels and push buttons give an empty string, so a row for one of them
// should carry a null text.
QString TextOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        return button->text();
    }
    return {};
}

// An unnumbered control is sought among the dialog's direct children, and the first one with the
// row's text wins, so such texts should be unique within a dialog.
const QWidget* Find(const TTemplateDialog& dialog, const TControlRow& row) {
    if (row.number != TTemplateDialog::kNoNumber) {
        return dialog.Control(row.number);
    }
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (TTemplateDialog::NumberOf(*child) == TTemplateDialog::kNoNumber &&
            TextOf(*child) == QString::fromLatin1(row.text)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

void ExpectLayout(const TTemplateDialog& dialog, std::span<const TControlRow> rows) {
    const TDialogUnits& units = dialog.Units();
    for (const TControlRow& row : rows) {
        const std::string name = std::to_string(row.number) + " " + (row.text ? row.text : "");
        const QWidget* control = Find(dialog, row);
        // A missing control ends this function, since there is no geometry to read; the remaining
        // rows are then not checked, though the calling test goes on.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->geometry(), units.Rect(row.x, row.y, row.width, row.height)) << name;
        if (row.text) {
            EXPECT_EQ(TextOf(*control).toStdString(), row.text) << name;
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), dialog.size()).contains(control->geometry())) << name;
    }
}

void ExpectTemplate(const TTemplateDialog& dialog, const std::string& caption, int width,
                    int height) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), caption);
    const TDialogUnits& units = dialog.Units();
    EXPECT_EQ(dialog.size(), QSize(units.X(width), units.Y(height)));
    const TDialogUnits fromFont(dialog.font());
    EXPECT_EQ(units.AverageWidth(), fromFont.AverageWidth());
    EXPECT_EQ(units.Height(), fromFont.Height());
    EXPECT_GT(units.AverageWidth(), 0);
    EXPECT_EQ(dialog.font().pointSize(), 8);
    // QFontInfo tells the family really in use, which can be a substitute; it has to be one the
    // dialog's font asked for.
    const QString family = QFontInfo(dialog.font()).family();
    EXPECT_TRUE(dialog.font().families().contains(family)) << family.toStdString();
}

bool ShowsPicture(const QLabel& control, int number) {
    // Images of different formats compare unequal even with the same colours, hence the conversion
    // first.
    const QImage shown = control.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == PictureImage(GetPicture(number));
}

bool ShowDialog(QWidget& dialog) {
    dialog.show();
    // Waits while events are processed, and gives false if the window is not exposed in time.
    return QTest::qWaitForWindowExposed(&dialog);
}
