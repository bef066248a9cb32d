/*
 * Lays out the dialog in its constructor from a constant table that the base class turns into
 * widgets, then adds by hand the arrow label, which a table entry cannot describe because table
 * pictures get a box around them.
 */
#include "TLinkConfigDlg.h"

#include "PictureImages.h"

#include <QLabel>

namespace {

using K = TControlKind;
using D = TLinkConfigDlg;

// Template 163.
constexpr TControlTemplate kTemplate[] = {
    {K::CentredText, D::kNoNumber, "A V A I L A B L E   L I N K S", 20, 10, 156, 8},
    {K::CentredText, D::kNoNumber, "The following links have already been created", 14, 22, 168, 8},
    {K::ListBox, D::kLinkList, nullptr, 20, 34, 156, 90},
    {K::Button, D::kInsertButton, "Insert New Link", 20, 130, 75, 14},
    {K::Button, D::kDeleteButton, "Delete Selected Link", 101, 130, 75, 14},
    {K::Picture, D::kSourcePicture, nullptr, 20, 152, 59, 48},
    {K::Picture, D::kTargetPicture, nullptr, 117, 152, 59, 48},
    {K::CentredText, D::kNoNumber, "Source Gate", 20, 204, 59, 8},
    {K::CentredText, D::kNoNumber, "Target Gate", 117, 204, 59, 8},
    {K::DefaultButton, D::kOk, "OK", 40, 230, 50, 14},
    {K::Button, D::kCancel, "Cancel", 106, 230, 50, 14},
};

} // namespace

TLinkConfigDlg::TLinkConfigDlg(QWidget* parent)
    : TTemplateDialog("Link Configuration", 196, 255, parent) {
    AddControls(kTemplate);
    // The arrow between the two pictures has no border of its own.
    QLabel* arrow = AddText(kNoNumber, "", 84, 152, 28, 48, Qt::AlignCenter);
    // The label carries kNoNumber, so Control cannot find it; the object name is what identifies
    // it. It spans units 84 to 112, five clear of each picture box (79 and 117).
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setPixmap(PicturePixmap(kArrowPicture));
}
