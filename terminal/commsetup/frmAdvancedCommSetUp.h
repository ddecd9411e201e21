#pragma once
#include "SetupScreen.h"
#include <array>

class QLabel;
class QLineEdit;

// The dial-in and dial-out strings of the console port nConsoleCommPort, and a bar of port
// buttons that read another port and hand over to its port screen.
class frmAdvancedCommSetUp : public SetupScreen {
    Q_OBJECT
public:
    explicit frmAdvancedCommSetUp(SetupContext &context);

    void cmdComm1_Click() { readPort(1); }
    void cmdComm2_Click() { readPort(2); }
    void cmdComm3_Click() { readPort(3); }
    void cmdPrinter_Click();
    void cmdTCPIP_Click();
    void cmdUSB_Click() { cmdTCPIP_Click(); }

    QLabel *lblDialIn = nullptr, *lblDialOut = nullptr;
    QLineEdit *txtDialIn = nullptr, *txtDialOut = nullptr;
    QPushButton *cmdComm1 = nullptr, *cmdComm2 = nullptr, *cmdPrinter = nullptr;
    std::array<QPushButton *, 3> cmdComm{};
    QPushButton *cmdTCPIP = nullptr, *cmdUSB = nullptr;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    // The port's settings read in one batch; hand-over to the port screen that fits.
    void readPort(int port, bool printer = false);
    // The port whose strings the screen shows: a port button moves nConsoleCommPort before the
    // close prompt of its hand-over may save them.
    int m_port = 1;
};
