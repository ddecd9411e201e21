/*
 * Declares the screen for the console's clock and its display format, where the chosen formats
 * also decide how the hour cell is shown.
 */
#pragma once
#include "SetupScreen.h"

class QComboBox;
class QLabel;
class UpDownCell;

// The console's clock and its date and time format.
class frmSystemSetupTimeDate : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupTimeDate(SetupContext &context);

    QLabel *lblDate, *lblTime, *lblDateFormat, *lblTimeFormat;
    UpDownCell *udMonth, *udDay, *udYear, *udHour, *udMinute, *udAMPM;
    QComboBox *ComboBXSystemDateFormat, *ComboBxSystemTimeFormat;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    void SetDayRange();
    void dateFormatChosen();
    void timeFormatChosen();
    void showClock(bool h24);
    bool twelveHourChosen() const;

    bool m_setting = false; // the screen converts the hour itself
    // The time format entry selected at the last call of timeFormatChosen; it tells which clock
    // form the hour cell is in when the next one is chosen.
    QString m_lastTimeFormat;
};
