/*
 * Builds the text of a status or programming report as bytes, so that a test can change one value
 * and still get a full report around it. statusReport takes a Status, picks rows and headings by
 * its model, places most of them through cols and joins them with CR LF; programmingReport needs
 * only a version. No state is kept between calls.
 */
#pragma once
// Printed reports of LQT monitors as the tests' stations send them, laid out column by column
// after the keywords the server reads (status report "S", programming report "P").
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace LqtReports {
// Texts placed at 1-based columns, blanks between.
inline QString cols(const QList<std::pair<int, QString>> &items)
{
    QString line;
    for (const auto &[column, text] : items) {
        // Items must come in rising column order, since each cuts the line back to its own column
        // before adding its text. "DEPOT FIVE" at column 1 is padded from 10 to 12 characters for
        // a phone number at 13; a location of 15 characters would lose its last three.
        if (line.size() < column - 1)
            line = line.leftJustified(column - 1, QLatin1Char(' '));
        line = line.left(column - 1) + text;
    }
    return line;
}

// The expected values in the parser tests rest on these defaults, "NA", blank and "?" entries
// included, so a change here must be matched there.
struct Status {
    int model = 4000;
    QString date = "10:15 AM 01-15-2003";
    QString status = "NORMAL";
    QString location = "DEPOT FIVE", phone = "555-0123456", callTime = "02:00 AM", clockMode = "DSM";
    QStringList targets = {"25", "30", "NA", "40", "50", "60", "70", "80"};
    // [type][state]: liquid (water) and vapor (product), current and prior.
    QString alarms[2][2] = {{"1 2", "3"}, {"4", ""}};
    QString pumpAlarms[2] = {"1 2", "2"};
    QString airInLines = "2";
    QString pumps = "2", offPeriod = "30", probeMode = "1";
    QStringList std = {"09:00 AM 01-14-2003", "NA", "11:30 PM 12-31-2002", "08:05 AM 01-02-2003"};
    QStringList prec = {"NA", "07:45 AM 01-10-2003", "", ""};
    QStringList pressure = {"12.5", "NA", "12,5", "?"};
    QStringList timeTarget = {"TIME:15/20", "NA", "TIME: 7/9", "TIME:0/0"};
    bool withLeakTests = true;
};

inline QByteArray statusReport(const Status &s)
{
    const bool big = s.model != 2000;
    const bool water = s.model == 3000;
    QStringList l;
    l << "LINE MONITOR REPORT" << s.date << "SYSTEM STATUS: " + s.status + " ";
    l << cols({{1, "LOCATION"}, {13, "PHONE #"}, {27, "CALL TIME"}, {39, "CLOCK MODE"}});
    l << cols({{1, s.location}, {13, s.phone}, {27, s.callTime}, {39, s.clockMode}});
    // A 2000 has targets 1 to 4 only; elsewhere the second row goes on from 1 * 4 + 0 + 1 = 5.
    for (int row = 0; row < (big ? 2 : 1); ++row) {
        QList<std::pair<int, QString>> t;
        for (int i = 0; i < 4; ++i)
            t.append({1 + 19 * i, QString("#%1 TARGET: ").arg(row * 4 + i + 1) + s.targets.value(row * 4 + i)});
        l << cols(t);
    }
    l << cols({{1, water ? "WATER ALARMS" : "LIQUID ALARMS"}, {40, water ? "PRODUCT ALARMS" : "VAPOR ALARMS"}});
    l << cols({{1, "CURRENT: " + s.alarms[0][0]}, {20, "PRIOR: " + s.alarms[0][1]}, {40, "CURRENT: " + s.alarms[1][0]},
               {60, "PRIOR: " + s.alarms[1][1]}});
    if (s.model == 4000 || s.model == 9000) {
        l << cols({{1, "PUMP ALARMS"}, {13, "CURRENT: " + s.pumpAlarms[0]}, {33, "PRIOR: " + s.pumpAlarms[1]}});
        l << "AIR IN LINES: " + s.airInLines;
        l << cols({{1, "NUMBER OF PUMPS: " + s.pumps}, {22, "PUMP OFF PERIOD: " + s.offPeriod}, {44, "PROBE MODE: " + s.probeMode}});
        // Without leak tests the "#n STD." and "#n PREC." headings are left out as well as the
        // dates.
        if (s.withLeakTests)
            for (const auto &[kind, dates] : {std::pair{QString("STD."), s.std}, std::pair{QString("PREC."), s.prec}}) {
                l << cols({{1, "#1 " + kind}, {21, "#2 " + kind}, {41, "#3 " + kind}, {61, "#4 " + kind}});
                l << cols({{1, dates.value(0)}, {21, dates.value(1)}, {41, dates.value(2)}, {61, dates.value(3)}});
            }
        QList<std::pair<int, QString>> p, t;
        for (int i = 0; i < 4; ++i) {
            p.append({1 + 20 * i, QString("#%1 PRESSURE: ").arg(i + 1) + s.pressure.value(i)});
            t.append({1 + 20 * i, s.timeTarget.value(i)});
        }
        l << cols(p) << cols(t);
    }
    l << "END OF REPORT";
    // The last line is ended with CR LF too.
    return (l.join("\r\n") + "\r\n").toLatin1();
}

inline QByteArray programmingReport(const QString &version = "2.07")
{
    return ("PROGRAMMING REPORT\r\nSOFTWARE VERSION  " + version + "\r\nCOMMAND ?\r\n").toLatin1();
}
}
