#pragma once
#include "SetupScreen.h"
#include "model/TankMembers.h"
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class UpDownCell;

// TANK TEST SETUP: quick mode and the leak test schedule of each configured tank of 1 to 6, one
// tank at a time; refuses to open without one. SAVE writes the schedule of every tank that was
// edited (the tank shown when none was) with "s611" and reads it back with "i611". A tank whose
// "i611" the console did not answer shows no schedule and is written only once edited (SAVE is off
// until then).
class frmSetupTankTest : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSetupTankTest(SetupContext &context);

    // The tank whose schedule is shown; 0 when none.
    int currentTank() const;

    QComboBox *cboTank = nullptr;
    QLabel *lblQuickMode = nullptr, *lblQuickModeValue = nullptr;
    QLabel *lblTestDuration = nullptr, *lblTestRate = nullptr, *lblDialMethod = nullptr;
    QLabel *lblDate = nullptr, *lblWeek = nullptr, *lblDayOfWeek = nullptr;
    QComboBox *cmbTestRate = nullptr, *cmbDialMethod = nullptr;
    QCheckBox *chkbxTestTime = nullptr;
    UpDownCell *udTestDuration = nullptr, *udYear = nullptr, *udMonth = nullptr, *udDay = nullptr;
    UpDownCell *udWeek = nullptr, *udDayOfWeek = nullptr, *udHour = nullptr, *udMinute = nullptr;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    static constexpr int kLastTank = 6;
    // The controls show the working schedule of the tank chosen.
    void showTank();
    // The fields of the schedule's method are shown, the others hidden.
    void showFields();
    // An edit of the shown tank's schedule.
    void edit(const std::function<void(TankTestScheduleEntry &)> &change);
    void methodPicked(int method);
    // The tanks SAVE writes; SAVE is enabled only when there is one.
    QList<int> tanksToSave() const;
    void updateSaveButton();

    // The schedules as edited, by tank; the model keeps the console's until SAVE.
    std::array<TankTestScheduleEntry, kLastTank + 1> m_entries{};
    std::array<bool, kLastTank + 1> m_edited{};
    // The console answered the tank's last "i611".
    std::array<bool, kLastTank + 1> m_answered{};
};
