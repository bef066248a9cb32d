/*
 * Tests the conversion of dialog units to pixels, the font it is based on, and how a template
 * dialog closes. The unit tests compare with worked numbers or with the font's own metrics; the
 * dialog test sends real clicks and keys through the scripted runner.
 */
#include "TCircuit.h"
#include "TCompileErrorsDlg.h"
#include "TDialogUnits.h"
#include "TScriptedDialogRunner.h"

#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Horizontal units are quarters of the average width and vertical ones eighths of the height,
// halves rounded up: 145 units give 145 * 6 / 4 = 217.5, so 218 across, and 145 * 13 / 8 = 235.6,
// so 236 down.
TEST(DialogUnitsTest, ConvertAsTheWindowSystemDoes) {
    // An average width of 6 and a height of 13, as an 8 point font has at 96 dots per inch.
    const TDialogUnits units(6, 13);
    struct TCase {
        int units;
        int x;
        int y;
    };
    const TCase cases[] = {
        {0, 0, 0}, {1, 2, 2}, {2, 3, 3}, {4, 6, 7}, {8, 12, 13}, {145, 218, 236}, {415, 623, 674},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(units.X(c.units), c.x) << c.units;
        EXPECT_EQ(units.Y(c.units), c.y) << c.units;
    }
    EXPECT_EQ(units.Rect(357, 25, 50, 14), QRect(536, 41, 75, 23));
}

TEST(DialogUnitsTest, AverageWidthIsHalfTheAlphabetsTwentySixth) {
    const QFont font = DialogFont();
    const QFontMetrics metrics(font);
    // The 52 letters divided by 26 give twice the average width; adding 1 before halving rounds
    // up. A width of 338 gives 13, then 14 / 2 = 7.
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const TDialogUnits units(font);
    EXPECT_EQ(units.AverageWidth(), (alphabet / 26 + 1) / 2);
    EXPECT_EQ(units.Height(), metrics.height());
}

TEST(DialogUnitsTest, DialogFontIsAnEightPointSansSerifTheMachineHas) {
    const QFont font = DialogFont();
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);
    EXPECT_EQ(font.families().back().toStdString(), "DejaVu Sans");
    // QFontInfo tells the font really used, which must be one of the requested families and not a
    // substitute.
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(font.families().contains(family)) << family.toStdString();
}

// OK and Cancel, through one template dialog.
TEST(TemplateDialogTest, OkAcceptsCancelAndEscapeReject) {
    TCircuit circuit;
    struct TCase {
        const char* name;
        std::function<void(TCompileErrorsDlg&)> close;
        int result;
    };
    const TCase cases[] = {
        {"OK", [](TCompileErrorsDlg& d) { ClickWidget(*d.Button(TTemplateDialog::kOk)); },
         QDialog::Accepted},
        {"Cancel", [](TCompileErrorsDlg& d) { ClickWidget(*d.Button(TTemplateDialog::kCancel)); },
         QDialog::Rejected},
        {"Enter", [](TCompileErrorsDlg& d) { QTest::keyClick(&d, Qt::Key_Return); },
         QDialog::Accepted},
        {"Escape", [](TCompileErrorsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         QDialog::Rejected},
    };
    for (const TCase& c : cases) {
        // A new dialog for each case, so that no case inherits the state of the one before.
        TCompileErrorsDlg dialog(circuit);
        TScriptedDialogRunner runner;
        runner.Queue([&c](QDialog& d) { c.close(dynamic_cast<TCompileErrorsDlg&>(d)); });
        // Neither Accepted nor Rejected, so a stale result passed on by Run() would match no case.
        dialog.setResult(-1);
        EXPECT_EQ(runner.Run(dialog), c.result) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}
