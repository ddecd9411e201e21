#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct JQXM1Members;

// The fill and command rules of the reconciliation set-up screens.
namespace ReconSetupRules {
// The reads of the report set-up screen.
QStringList reportReads();
// Days of a rolling period as shown: 0 is 31, and so is a value above the up-down's 31.
int shownDays(int days);
// A threshold or offset as the console's single holds it: the shortest general number text that
// reads back as the same single ("12.5", "0.1", "1e-05").
QString singleText(double value);
// A threshold or offset text: a number, with "." as decimal separator.
bool isNumber(const QString &text, double *value = nullptr);
// SAVE's set commands of the report set-up (threshold and offset checked before).
QStringList reportSetCommands(int periodIndex, int days, bool alarmOn, double threshold, double offset);

struct MeterRow {
    QString fuelPos, meter, tank;
};
// The map's entries by fueling position, then meter (at most `limit`).
QList<MeterRow> meterRows(const JQXM1Members &model, int limit);
// "0", each tank 1..6 whose meter data is enabled, "99".
QStringList tankList(const std::array<bool, 7> &meterDataEnabled);
// One set command per row whose three cells are filled.
QStringList meterSetCommands(const QList<MeterRow> &rows);
// A character the position and meter editor accepts (digits, "?", backspace).
bool meterKeyAccepted(QChar c);

// Time, status, fueling position, meter, dispenser and volume of an event line; empty when the
// line has fewer than ten blank-separated pieces (then the row keeps its texts). Pieces past the
// line's last non-empty one are null.
QStringList meterEventColumns(const QString &line);
}
