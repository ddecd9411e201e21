#pragma once
#include "SetupScreen.h"
#include <array>

class QListWidget;

// Probe diagnostics of one tank at a time (type, serial number, probe ID, length, gradient,
// samples) from the iA01, iA02 and iA12 replies the DIAGNOSTICS button read. Shows only.
class frmDiagnostics : public SetupScreen {
    Q_OBJECT
public:
    explicit frmDiagnostics(SetupContext &context);
    void cmdTank_Click(int tank);
    int currentTank() const { return m_tank; }

    QListWidget *lstDiag = nullptr;
    std::array<QPushButton *, 7> cmdTank{}; // 1..6

protected:
    bool LoadScreen() override;
    void FillScreen() override;

private:
    int m_tank = 99;
};
