/*
 * Declares a setup screen whose optional widgets are switched by showRules and whose two alarm
 * numbers travel from CheckEntries to BuildSaveBatch in member fields.
 */
#pragma once
#include "SetupScreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class UpDownCell;

// The DPX reconciliation report settings: period, days of a rolling period, threshold alarm.
class frmSetupDPXReport : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSetupDPXReport(SetupContext &context);

    QLabel *lblPeriod, *lblNumOfDays, *lblThresholdAlarm, *lblAlarmThreshold, *lblAlarmOffset;
    QComboBox *cmbPeriod;
    UpDownCell *udNumOfDays;
    QCheckBox *chkbxThresholdAlarm;
    QLineEdit *txtAlarmThreshold, *txtAlarmOffset;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    bool CheckEntries() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRules();
    // Filled by CheckEntries only while the alarm box is checked; otherwise they keep 0 or what an
    // earlier check left.
    double m_threshold = 0, m_offset = 0;
};
