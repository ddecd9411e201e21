#pragma once
#include "DialInSlot.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cmbDialsel;

// The Inbound Connections dialog: the Dial-in settings of slot 0 (modem and TCP/IP), put into
// effect on Save through `restartPaths` (the modem path always, the TCP path when its settings
// changed since the dialog was loaded).
class frmDialIn : public QDialog {
    Q_OBJECT
public:
    // `localAddress` is shown as the computer's address (wskTCPComm's local address).
    frmDialIn(std::function<void(bool tcpToo)> restartPaths, const QString &localAddress, QWidget *owner = nullptr);

    // The address consoles call: the machine's first address that is not loopback (else 127.0.0.1).
    static QString computerAddress();

    void LoadDialInSlot(int slot);
    void ShowDialInSlot(int slot);
    // Controls to slot, with the port check; false (message 6017) when the port is refused.
    bool ReadDialInSlot(int slot);
    void SaveDialInSlot(int slot);
    void EnableModemControls(bool on);
    void EnableTCPControls(bool on);
    // cmdSave; false when the port was refused.
    bool save();

    DialInSlotSettings DialInSlots[3];
    qint32 nCurrentSlot = 0;
    bool bSettingsChanged = false;
    bool bLoading = false;
    bool bTCPEnabledAtLoad = false;
    QString sTCPPortAtLoad;

    QGroupBox *fraModem, *fraTCP;
    QCheckBox *chkModemEnable, *chkTCPEnable;
    QLabel *lblDialsel, *lblBPS, *lblData, *lblParity, *lblStop, *lblTCPAddress, *lblTCPAddressDisplay, *lblTCPPort,
        *lblConnectionType;
    cmbDialsel *ctlDialsel;
    QComboBox *cmbBPS, *cmbData, *cmbParity, *cmbStop, *cmbConnectionType;
    QLineEdit *txtTCPPort;
    QPushButton *cmdHelp, *cmdSave, *cmdClose;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void changed();

    std::function<void(bool)> m_restartPaths;
};
