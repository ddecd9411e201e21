/*
 * Declares the daylight saving screen, whose cells for the start and the end of the period are
 * handled in pairs through one private bundle.
 */
#pragma once
#include "DaylightRules.h"
#include "SetupScreen.h"
#include <array>

class QCheckBox;
class QLabel;
class UpDownCell;

// The console's daylight saving switch and its start and end rule.
class frmSystemSetupTime : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupTime(SetupContext &context);

    QCheckBox *chkbxDayLightSavings;
    QLabel *lblStartDate, *lblStartTime, *lblEndDate, *lblEndTime;
    UpDownCell *udStartDateMonth, *udStartDateWeek, *udStartDateDay, *udStartHour, *udStartMinute, *udStartAMPM;
    UpDownCell *udEndDateMonth, *udEndDateWeek, *udEndDateDay, *udEndHour, *udEndMinute, *udEndAMPM;

    void chkbxDayLightSavings_Click();

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    // The cells of one end of the period. It only borrows the pointers; the widgets are created by
    // the constructor. start() and end() fill it by position, so a change of member order has to
    // be made there too.
    struct EndCells {
        UpDownCell *month, *week, *day, *hour, *minute, *ampm;
    };
    EndCells start() const;
    EndCells end() const;
    bool h24() const;
    void EnableDaylightControls(bool on);
    void clearLabels();
    void show(const EndCells &cells, const DaylightRules::End &values);
    DaylightRules::End read(const EndCells &cells) const;
};
