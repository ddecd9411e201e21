#pragma once
#include "SendOptionsModel.h"
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Send Options": the mail server, the sender account, the reply address, message retries and
// three options of the e-mail sender, kept in the settings section "Email". The logic is
// SendOptionsModel's; this window shows its values and hands it the operator's edits.
class frmSendOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmSendOptions(QWidget *parent = nullptr);

    SendOptionsModel &model() { return m_model; }
    // Shown again when this window unloads (the e-mail overview).
    std::function<void()> showOpener;

    QGroupBox *fraReplyAddress, *fraServer, *fraMisc, *fraRetry;
    QLabel *lblEmailAddress, *lblName, *lblServerName, *lblPortNumber, *lblMaximumRetries, *lblRetryInterval,
        *lblMinutes, *lblSenderEmailAddress, *lblSenderPassword;
    QLineEdit *txtServerName, *txtPortNumber, *txtSenderEmailAddress, *txtSenderPassword, *txtEmailAddress, *txtName,
        *txtMaximumRetries, *txtRetryInterval;
    QCheckBox *chkServerRequiresSSL, *chkEmailFailureNotification, *chkEnforceLimits, *chkVerboseAlarmDescriptions,
        *chkEnableRetries;
    QPushButton *cmdTestServer, *cmdHelp, *cmdSave, *cmdClose;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void wire();
    // The model's values and enabled states into the controls, then the focus it asks for.
    void refresh();
    void unload();
    QWidget *control(SendOptionsModel::Control c) const;

    SendOptionsModel m_model;
    bool m_refreshing = false;
    bool m_unloading = false;
};
