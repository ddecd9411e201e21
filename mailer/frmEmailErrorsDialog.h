#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The notice that a message failed: modeless, one window however often it is shown.
class frmEmailErrorsDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmEmailErrorsDialog(QWidget *parent = nullptr);
    QLabel *lblMessage = nullptr;
    QPushButton *OKButton = nullptr;

    // Shows the notice without waiting; an open notice is kept.
    static frmEmailErrorsDialog *ShowNotice();
    // The open notice, or null.
    static frmEmailErrorsDialog *current();
};
