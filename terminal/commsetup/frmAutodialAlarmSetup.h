#pragma once
#include "SetupScreen.h"
#include <array>

class QCheckBox;

// Which tank alarms make the console dial out on port 1, one tank at a time (tanks 1 to 6).
class frmAutodialAlarmSetup : public SetupScreen {
    Q_OBJECT
public:
    explicit frmAutodialAlarmSetup(SetupContext &context);

    void cmdTank_Click(int tank);
    // 1..6; 99 while none is configured.
    int currentTank() const { return m_tank; }

    std::array<QCheckBox *, 12> boxes{}; // in the order SAVE writes them
    std::array<QPushButton *, 7> cmdTank{}; // 1..6
    QCheckBox *box(const char *control) const;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    int m_tank = 99;
};

// Which alarms of the dispenser interface module make the console dial out on port 1.
class frmAutodialHVBAlarmSetup : public SetupScreen {
    Q_OBJECT
public:
    explicit frmAutodialHVBAlarmSetup(SetupContext &context);

    QCheckBox *chkbxHVBComm = nullptr, *chkbxDisabledHVB = nullptr;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
};
