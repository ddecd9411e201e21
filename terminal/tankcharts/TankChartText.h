#pragma once
#include "model/TankMembers.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the chart windows show, worked out without widgets.
namespace TankChartText {
// "Ombrix [ label ] [ title ]"
QString Caption(const QString &siteLabel, const QString &title);

// The read of a tank's 50-point chart: "i63B" and the tank in two digits.
QString FiftyPointReadCommand(int tank);
// The reply answers that read (SOH, then the command).
bool IsFiftyPointReplyFor(const QByteArray &reply, int tank);

struct ChartRow {
    int point = 0;
    QString height, volume;
};
// The decoded points 1..PointCount, as the grid shows them (system number format, 2 decimals).
QList<ChartRow> FiftyPointRows(const FiftyPointChartEntry &entry);
QString Number(double value);

// The calibration processor's result files of a site: the txtfiles folder + the site id in six
// digits + "_*.OUT".
QString TwentyPointPattern(qint32 siteId);
// The newest of them (by creation time), as a full path; empty when there is none.
QString NewestTwentyPointFile(qint32 siteId);

struct FileText {
    bool readable = false;
    QStringList lines;
};
// The file's lines as they stand (8-bit text); not readable: no lines.
FileText ReadResultFile(const QString &path);
}
