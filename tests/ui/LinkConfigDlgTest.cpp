/*
 * Holds the link configuration dialog against a table of its controls, checks the arrow picture's
 * pixels and place, and makes sure that no command carries the dialog's numbers.
 */
#include "TLinkConfigDlg.h"

#include "CommandTable.h"
#include "DialogLayout.h"
#include "PictureImages.h"
#include "Pictures.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(LinkConfigDlgTest, HoldsItsControlsAndTheArrow) {
    const TLinkConfigDlg dialog;
    ExpectTemplate(dialog, "Link Configuration", 196, 255);
    // Each row is id, text, x, y, width and height. The plain texts share the id -1.
    const TControlRow rows[] = {
        {1, "OK", 40, 230, 50, 14},
        {2, "Cancel", 106, 230, 50, 14},
        {1006, nullptr, 20, 34, 156, 90},
        {1007, "Insert New Link", 20, 130, 75, 14},
        {1008, "Delete Selected Link", 101, 130, 75, 14},
        {1004, nullptr, 20, 152, 59, 48},
        {1005, nullptr, 117, 152, 59, 48},
        {-1, "A V A I L A B L E   L I N K S", 20, 10, 156, 8},
        {-1, "The following links have already been created", 14, 22, 168, 8},
        {-1, "Source Gate", 20, 204, 59, 8},
        {-1, "Target Gate", 117, 204, 59, 8},
    };
    ExpectLayout(dialog, rows);
    // The labels sit below their pictures, the list below its two texts.
    EXPECT_GT(dialog.List(1006)->y(), dialog.Units().Y(22));
    const auto* arrow = dialog.findChild<QLabel*>(QStringLiteral("arrow"));
    ASSERT_NE(arrow, nullptr);
    // QImage equality counts the format too, so the pixmap is brought to RGB32 first.
    EXPECT_EQ(arrow->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              PictureImage(GetPicture(164)));
    // The rows leave a gap from x 79 (20 + 59) to 117 between the two pictures; the arrow must
    // overlap neither.
    EXPECT_LT(dialog.Control(1004)->geometry().right(), arrow->x());
    EXPECT_GT(dialog.Control(1005)->x(), arrow->geometry().right());
    EXPECT_TRUE(dialog.Button(1)->isDefault());
}

TEST(LinkConfigDlgTest, NoCommandOpensIt) {
    // Its buttons' numbers are no commands either.
    for (const int number : {163, 1007, 1008}) {
        EXPECT_EQ(FindCommandRow(number), nullptr) << number;
    }
}
