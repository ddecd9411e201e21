#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The advanced communication settings: packet time-out and retry interval (each 1 to 15) and the
// first command request delay, read by the terminal program and the poller.
class frmAdvSettingsComm : public QDialog {
    Q_OBJECT
public:
    explicit frmAdvSettingsComm(QWidget *parent = nullptr);

    void Load();
    void SaveSettings();
    // Validates one of the two checked fields; false (message 1077, the last accepted text back)
    // when it refuses.
    bool ValidateField(QLineEdit *field);
    bool changed() const { return m_changed; }

    QGroupBox *frTimeouts;
    QLineEdit *txtPacketTimeout, *txtRetryInterval, *txtFirstCmdReqDelay;
    QLabel *lblPacketTimeout, *lblPacketTimeoutU, *lblRetryInterval, *lblRetryIntervalU, *lblFirstCmdReqDelay,
        *lblFirstCmdReqDelayU;
    QPushButton *cmdHelp, *cmdSave, *cmdClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool m_changed = false;
    bool m_validating = false;
};
