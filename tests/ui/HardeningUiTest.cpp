// What the desktop program does with files and edits that the hardened core refuses.
#include "CVoltrixApp.h"
#include "CommandIds.h"
#include "ElementFamily.h"
#include "TCircuit.h"
#include "ViewEditingFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>

namespace {

using HardeningUiTest = TViewEditingFixture;

// A pipe given to Open is refused at once, by name, instead of a read that waits for a writer
// that never comes; the window that was open stays the only one.
TEST_F(HardeningUiTest, OpeningAPipeIsRefusedAtOnce) {
    const QString pipe = ScratchPath(QStringLiteral("circuit.vtx"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(App().OpenDocumentFile(pipe), nullptr);
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const std::string& text = m_boxes.Calls().front().text;
    EXPECT_NE(text.find(pipe.toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("it is not a regular file"), std::string::npos) << text;
    EXPECT_EQ(m_boxes.Calls().front().icon, TBoxIcon::Error);
    EXPECT_EQ(DocumentCount(), 1);
}

// Once a gate holds the largest identifier a file can carry, placing another gate is refused
// with a message and changes nothing; input values can still be placed.
TEST_F(HardeningUiTest, PlacingPastTheLargestIdentifierIsRefusedWithAMessage) {
    Place(CmdGateAnd, QPoint(200, 150));
    ASSERT_EQ(Circuit().Gates().GetCount(), 1);
    Circuit().Gates().GetAt(0)->m_id = kLargestElementId;
    const QImage before = Shown();
    Place(CmdGateOr, QPoint(400, 150));
    EXPECT_EQ(Circuit().Gates().GetCount(), 1);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().text,
              "No more gates can be added to this circuit: a gate already has the largest "
              "identifier, 2147483646");
    EXPECT_EQ(m_boxes.Calls().front().icon, TBoxIcon::Error);
    EXPECT_EQ(Differences(Shown(), before), 0);

    Place(CmdInputTrue, QPoint(100, 300));
    EXPECT_EQ(Circuit().Inputs().GetCount(), 1);
}

} // namespace
