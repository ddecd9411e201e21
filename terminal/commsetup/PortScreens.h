#pragma once
#include "SetupScreen.h"

class QListWidget;

// The port screens of the system menu (serial, modem, printer) and the automatic print screen.
// They show the model's values for the port nConsoleCommPort and write nothing.
class PortScreen : public SetupScreen {
    Q_OBJECT
public:
    // The shown lines, from the model.
    QListWidget *lstValues = nullptr;
    // Fills the screen again from the model (another screen calls it after reading a port).
    void LoadScreenFromModel() { fill(); }

protected:
    PortScreen(SetupContext &context, int titleString, const char *objectName);
    void FillScreen() override;
    virtual QStringList lines() const = 0;
    QString portLine() const;
};

class frmSetUpComm : public PortScreen {
    Q_OBJECT
public:
    explicit frmSetUpComm(SetupContext &context) : PortScreen(context, 4850, "frmSetUpComm") {}

protected:
    QStringList lines() const override;
};

class frmSetupCommModem : public PortScreen {
    Q_OBJECT
public:
    explicit frmSetupCommModem(SetupContext &context);
    // Reads the dial-in and dial-out strings of port 1, then hands over to frmAdvancedCommSetUp.
    void cmdAdvanced_Click();
    QPushButton *cmdAdvanced = nullptr;

protected:
    QStringList lines() const override;
};

class frmSetupCommPrinter : public PortScreen {
    Q_OBJECT
public:
    explicit frmSetupCommPrinter(SetupContext &context) : PortScreen(context, 4850, "frmSetupCommPrinter") {}

protected:
    QStringList lines() const override;
};

class frmSetupAutoPrint : public PortScreen {
    Q_OBJECT
public:
    explicit frmSetupAutoPrint(SetupContext &context) : PortScreen(context, 5111, "frmSetupAutoPrint") {}

protected:
    QStringList lines() const override;
};
