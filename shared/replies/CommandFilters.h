#pragma once
#include <QString>

// Filters that drop from a command text (commands joined by "&&") the commands a site's console
// type or features rule out, and the test for alarm report replies.
namespace General {

// True when the text holds "i111", "i101", "i112" or "i113" anywhere (case-sensitive).
bool IsAlarmReportCommand(const QString &text);
bool IsAlarmReportCommand(const QByteArray &text);

QString FilterCommands306(const QString &commands); // console type "2"
QString FilterCommands392(const QString &commands); // types "E" and "4"
QString FilterCommands798(const QString &commands); // "E"/"4" without reconciliation
QString FilterCommands20B(const QString &commands); // "E"/"4" without reconciliation, after 798
QString FilterCommands74B(const QString &commands); // "E"/"4" without Zorv sensors
QString FilterCommands751(const QString &commands); // "E"/"4" without QEXD line leak detectors

// The filters the request engine applies for a console type and the site's flags, in order.
QString FilterCommandsForSite(const QString &commands, const QString &equipmentType, bool hasDpx,
                              bool hasZorv, bool hasQEXD);

}
