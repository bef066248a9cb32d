#pragma once

#include "TTemplateDialog.h"

// The Link Configuration dialog: the links made so far, buttons to insert and delete one, and
// the pictures of a link's source and target gates with an arrow between them. No command
// opens it; it does nothing beyond OK and Cancel.
class TLinkConfigDlg : public TTemplateDialog {
    Q_OBJECT

public:
    static constexpr int kSourcePicture = 1004;
    static constexpr int kTargetPicture = 1005;
    static constexpr int kLinkList = 1006;
    static constexpr int kInsertButton = 1007;
    static constexpr int kDeleteButton = 1008;
    // The arrow between the two pictures.
    static constexpr int kArrowPicture = 164;

    explicit TLinkConfigDlg(QWidget* parent = nullptr);
};
