#pragma once
#include "SetupClock.h"
#include "SetupScreen.h"
#include <array>

class QCheckBox;
class QLabel;
class UpDownCell;

// The start times of shifts 1 to 4 and, on a reconciliation console, the daily close time.
class frmSystemSetupShiftTime : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupShiftTime(SetupContext &context);

    static constexpr int kDay = 4; // the day close row in the cell arrays
    std::array<QCheckBox *, 4> chkbxShift{};         // chkbxShift1 .. chkbxShift4
    std::array<UpDownCell *, 5> udHour{}, udMin{}, udAMPM{}; // rows 1 to 4, then the day close
    QLabel *Label4 = nullptr;

    void chkbxShift_Click(int row);

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    bool h24() const;
    bool reconciliation() const;
    void ShowDayCloseControls(bool show);
    // A row switched on at midnight, or off with its cells empty.
    void switchRow(int row, bool on);
    void showTime(int row, const SetupClock::Cells &time);
    SetupClock::Cells timeOf(int row) const;
};
