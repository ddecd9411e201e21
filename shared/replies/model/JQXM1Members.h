#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>

struct DaylightSavingRule {
    qint16 Month = 0, Week = 0, DayOfWeek = 0, Hour = 0, Minute = 0;
};

struct DialOutAlarm {
    qint16 Category = 0;
    qint16 Type = 0;
};

// Console set-up of the JQX-M1 family (i501 to i55C, i60B, i633, i795 to i797, i881 to i88C and
// the display replies "I@A2" and "I7B1"), shown and edited by the set-up screens.
struct JQXM1Members {
    QDateTime ConsoleDateTime;
    qint16 PrinterPageEject = 0;
    qint16 PrintTCVolume = 0;
    double TCReferenceTemperature = 0;
    bool AutoPrintShiftReports = false, AutoPrintDayCloseReports = false, AutoPrintDeliveryReports = false;
    qint16 HProtocolFormat = 0, EuroProtocolPrefix = 0, LeakTestFormat = 0;
    qint16 StickHeightOffset = 0;
    qint16 DaylightSavingEnabled = 0;
    DaylightSavingRule DaylightSavingStart, DaylightSavingEnd;

    qint16 AutoDialPort = 0; // 1..7, the port the dialing screens work on
    QString AutoDialPhoneNumber;
    qint16 AutoDialRetries = 0, AutoDialRetryDelay = 0;
    std::array<qint16, 7> AutoDialAlarmCount{};                  // by port - 1
    std::array<std::array<DialOutAlarm, 14>, 7> AutoDialAlarms{}; // by port - 1, entry

    // The console's security codes: kept here for the security screen only, never written to a
    // log, a capture file or the database.
    bool Comm1SecurityEnabled = false, Comm2SecurityEnabled = false;
    QString Comm1SecurityCode, Comm2SecurityCode;

    qint16 AlarmRelay = 0;
    qint16 DPXReportPeriod = 0, DPXReportDays = 0;
    bool DPXThresholdAlarm = false;

    qint32 CommBaudRate = 0; // 32-bit: 38400 and above do not fit 16 bits
    qint16 CommParity = 0, CommStopBits = 0, CommDataBits = 0, CommHandshaking = 0;
    qint16 CommType = 0; // 0 printer, 1 modem, other serial
    qint16 ConsoleCommPort = 0; // 1..: the console port whose settings the port screens show
    qint16 ModemDialType = 0, ModemAnswerOnRings = 0, ModemType = 0;
    QString ModemDialInString, ModemDialOutString;
    qint16 SerialLanguage = 0, PrinterLanguage = 0;

    std::array<QString, 6> MeterEvents{}; // 1..5, newest first
    // Tank of each (first 0..99, second -1..99) meter map entry; 99 for "X", 0 for none.
    std::array<std::array<qint16, 101>, 100> MeterMapCells{};
    qint16 &MeterMap(int first, int second) { return MeterMapCells.at(first).at(second + 1); }
    qint16 MeterMap(int first, int second) const { return MeterMapCells.at(first).at(second + 1); }
};
