#pragma once
#include <QString>
#include <functional>

// The send options window's logic over the values of its controls: loading the "Email" settings,
// the change rules, the authentication rule, validation, Save (inside the sender's configuration
// lock), Test Server and Close. frmSendOptions shows `v` and reports the operator's edits here.
class SendOptionsModel {
public:
    enum class Control {
        None, ServerName, PortNumber, SenderEmailAddress, SenderPassword, EmailAddress, Name, MaximumRetries,
        RetryInterval, TestServer
    };
    struct Values {
        QString serverName, portNumber, senderEmailAddress, senderPassword, emailAddress, name, maximumRetries,
            retryInterval;
        bool serverRequiresSSL = false, emailFailureNotification = false, enforceLimits = false,
             verboseAlarmDescriptions = false, enableRetries = false;
        // Enabled states (the opening state of the window).
        bool portEnabled = false, senderEmailAddressEnabled = false, senderPasswordEnabled = false,
             emailAddressEnabled = true, maximumRetriesEnabled = false, retryIntervalEnabled = false,
             testServerEnabled = false;
    };

    Values v;
    bool Loading = false;
    bool Changed = false;
    bool ServerChanged = false;
    bool ServerChecked = false;
    bool SaveSucceeded = false;
    // Where the last refusal put the focus.
    Control focus = Control::None;
    // The window disabled with the busy pointer while the sender tests a server.
    std::function<void(bool busy)> setBusy;

    // The opening steps (captions are the window's): port enabled, LoadOptions, flags cleared.
    void Open();
    void LoadOptions();

    // A box's text set (by the operator or by the rules); the change rule runs only when it changed.
    void setText(Control box, const QString &text);
    QString text(Control box) const;
    // Check boxes set; the click rule runs only when the value changed.
    void setServerRequiresSSL(bool on);
    void setEnableRetries(bool on);
    void setEmailFailureNotification(bool on);
    void setEnforceLimits(bool on);
    void setVerboseAlarmDescriptions(bool on);

    void ApplyAuthenticationSetting();
    bool ValidateOptions();
    // False when nothing was written (no sender object, lock prompt cancelled, a failure).
    bool SaveOptions();
    void Save();
    void TestServer();
    // Close or the close box: true when the window may unload.
    bool Close();

private:
    QString *box(Control c);
    void changed(Control c);
    void clicked(bool &box, bool on);
    bool refuse(int text, Control where, const QString &title);
    bool addressOk(const QString &address) const;
};
