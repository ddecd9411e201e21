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
// "i611" the console did not answer shows no value: each cell and list stays empty (the test time
// box undecided) until the user enters it, and SAVE stays off until every value its method writes
// was entered (duration, rate, method and the method's own fields).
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
    // The values of a schedule, as bits: those the console sent or the user entered.
    enum Known : unsigned {
        Duration = 1, Rate = 2, Method = 4, Year = 8, Month = 16, Day = 32, Week = 64, DayOfWeek = 128,
        TestTime = 256, Hour = 512, Minute = 1024, AllKnown = 2047
    };
    // What the tank's "s611" needs entered: duration, rate, method and the method's fields.
    static unsigned needed(const TankTestScheduleEntry &entry);
    // An edit of the shown tank's schedule: the values `entered` are now the user's.
    void edit(unsigned entered, const std::function<void(TankTestScheduleEntry &)> &change);
    void methodPicked(int method);
    // The tanks SAVE writes; SAVE is enabled only when there is one.
    QList<int> tanksToSave() const;
    void updateSaveButton();

    // The schedules as edited, by tank; the model keeps the console's until SAVE.
    std::array<TankTestScheduleEntry, kLastTank + 1> m_entries{};
    std::array<bool, kLastTank + 1> m_edited{};
    // The console answered the tank's last "i611".
    std::array<bool, kLastTank + 1> m_answered{};
    // Known bits of each tank's schedule.
    std::array<unsigned, kLastTank + 1> m_known{};
};
