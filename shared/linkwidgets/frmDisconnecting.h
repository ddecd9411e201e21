#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;

// "Disconnecting": shown over its owner only when the site-box disconnect takes over a second.
class frmDisconnecting : public QDialog {
    Q_OBJECT
public:
    explicit frmDisconnecting(QWidget *owner = nullptr);

    QLabel *lblMsg = nullptr;
    QTimer Timer1;
    QWidget *frmOwner = nullptr;

private:
    void onTimer1();
};
