#pragma once

#include <QDialog>

// The About box: the program's picture, its version, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
