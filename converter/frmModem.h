#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class cmbDialsel;

// The question which modem serves COM port lCOM. The caller sets the caption and lCOM, shows it
// modally, and reads strModem (empty when none was chosen) once it has closed.
class frmModem : public QDialog {
    Q_OBJECT
public:
    explicit frmModem(QWidget *parent = nullptr);
    qint32 lCOM = 0;
    QString strModem;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdSave_Click();

    QLabel *lblPrompt;
    cmbDialsel *ctlModem;
    QPushButton *cmdSave;
    QPushButton *cmdNone;
};
