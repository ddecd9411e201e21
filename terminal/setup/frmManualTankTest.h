#pragma once
#include "SetupScreen.h"
#include <array>

class QComboBox;
class QLabel;

// Starts and stops the console's manual tank leak test on one tank or on all tanks, shows on
// which tanks a test runs, and lists the console's answer in frmResults.
class frmManualTankTest : public SetupScreen {
    Q_OBJECT
public:
    explicit frmManualTankTest(SetupContext &context);

    void Form_Load() override;
    void cmbTestMethod_Click();
    void cmdTank_Click(int tank);
    void cmdStartTest_Click() { runTest(true); }
    void cmdStopTest_Click() { runTest(false); }
    // 1..6; -99 in the all-tanks method; 99 while no eligible tank is found.
    int currentTank() const { return m_tank; }
    // Configured (active flag 2) and with a probe.
    bool eligible(int tank) const;

    QLabel *lblTestMethod = nullptr, *lblTestCurrentlyRunning = nullptr;
    QComboBox *cmbTestMethod = nullptr;
    QPushButton *cmdStartTest = nullptr, *cmdStopTest = nullptr;
    std::array<QPushButton *, 7> cmdTank{}; // 1..6

protected:
    bool LoadScreen() override;
    void FillScreen() override;

private:
    void setUpTankButtons();
    bool allTanksChosen() const;
    bool running(int tank) const;
    void runTest(bool start);

    int m_tank = 99;
    bool m_initialising = false;
};
