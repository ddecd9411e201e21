/*
 * Builds the console command texts for the communication, relay, dial-out and adjustment screens,
 * with no state beyond two constant tables. Numbers go through two and free texts through padded,
 * which keeps the fields at fixed positions. The batch functions put the set commands first and
 * the read-backs last, so that, sent in list order, a read follows its write. For adjustments the
 * typed text passes through adjustmentNumber, then adjustmentValue, then one of the two command
 * builders.
 */
#include "CommSetupCommands.h"
#include <cmath>

namespace CommSetupCommands {
// The width is a minimum: 7 gives "07", while 100 keeps its three digits.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Cutting comes before filling, so the result has exactly `width` characters: "555" at 20 gets 17
// blanks.
QString padded(const QString &text, int width) { return text.left(width).leftJustified(width, QLatin1Char(' ')); }

QStringList advancedCommBatch(int port, const QString &dialIn, const QString &dialOut)
{
    const QString p = two(port);
    return {QStringLiteral("S886") + p + padded(dialIn, 20), QStringLiteral("S88C") + p + padded(dialOut, 20),
            QStringLiteral("i886") + p, QStringLiteral("i88C") + p};
}

QStringList autoDialBatch(int port, const QString &phoneNumber, int retries, int retryDelay)
{
    const QString p = two(port);
    return {QStringLiteral("S521") + p + QLatin1Char('1'), QStringLiteral("S523") + p + padded(phoneNumber, 20),
            QStringLiteral("S526") + p + two(retries),     QStringLiteral("S527") + p + two(retryDelay),
            QStringLiteral("i523") + p,                    QStringLiteral("i526") + p,
            QStringLiteral("i527") + p};
}

// A value that is too high also falls to the minimum, not to the maximum: 9 in the range 1 to 5
// gives 1.
int inRangeOrMinimum(int value, int minimum, int maximum) { return value < minimum || value > maximum ? minimum : value; }

int validRelayChoice(int choice) { return choice < 0 || choice > 2 ? 0 : choice; }

QStringList alarmRelayBatch(int choice)
{
    return {QStringLiteral("S55C00") + QString::number(validRelayChoice(choice)), QStringLiteral("i55C00")};
}

// Category 2, type 3, device 3 with dialsOut true gives S52C01 + 02 + 03 + 03 + 01.
QString dialOutAlarmCommand(int category, int type, int device, bool dialsOut)
{
    return QStringLiteral("S52C01") + two(category) + two(type) + two(device) + (dialsOut ? "01" : "00");
}

const std::array<DialOutBox, 12> &tankDialOutBoxes()
{
    // The row order is tied to the `ticked` array of tankDialOutBatch, which pairs row and tick by
    // index.
    static const std::array<DialOutBox, 12> boxes{{
        {"chkbxHighWater", "HIGH WATER", 4938, 2, 3},
        {"chkbxOverfillLimit", "OVERFILL LIMIT", 4939, 2, 4},
        {"chkbxLowProduct", "LOW PRODUCT", 4932, 2, 5},
        {"chkbxMaxProduct", "MAX VOLUME", 4933, 2, 12},
        {"chkbxInvalidFuelHeight", "INVALID FUEL HEIGHT", 4937, 2, 8},
        {"chkbxProbeOut", "PROBE OUT", 4942, 2, 9},
        {"chkbxDeliveryNeeded", "DELIVERY NEEDED", 4934, 2, 11},
        {"chkbxGrossTestFail", "GROSS TEST FAIL", 4935, 2, 13},
        {"chkbxPeriodicTestFail", "PERIODIC TEST FAIL", 4941, 2, 14},
        {"chkbxAnnualTestFail", "ANNUAL TEST FAIL", 4936, 2, 15},
        {"chkbxLowTemperature", "LOW TEMPERATURE", 4940, 2, 27},
        {"chkbxDPXVariance", "DPX VARIANCE ", 5200, 20, 2},
    }};
    return boxes;
}

const std::array<DialOutBox, 2> &moduleDialOutBoxes()
{
    static const std::array<DialOutBox, 2> boxes{{
        {"chkbxHVBComm", "HVB COMMUNICATION", 5207, 19, 3},
        {"chkbxDisabledHVB", "DISABLED HVB", 5206, 19, 2},
    }};
    return boxes;
}

QStringList tankDialOutBatch(int tank, const std::array<bool, 12> &ticked)
{
    QStringList out;
    for (size_t i = 0; i < ticked.size(); ++i) {
        const DialOutBox &b = tankDialOutBoxes()[i];
        out << dialOutAlarmCommand(b.category, b.type, tank, ticked[i]);
    }
    return out << QStringLiteral("i52C01");
}

QStringList moduleDialOutBatch(const std::array<bool, 2> &ticked)
{
    QStringList out;
    for (size_t i = 0; i < ticked.size(); ++i) {
        const DialOutBox &b = moduleDialOutBoxes()[i];
        out << dialOutAlarmCommand(b.category, b.type, 1, ticked[i]);
    }
    return out << QStringLiteral("i52C01");
}

double adjustmentNumber(const QString &text, QChar decimalSeparator)
{
    QString number;
    int i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-')) number += text.at(i++);
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // isDigit also accepts the digits of other scripts, so the ASCII limit keeps those out.
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (!point && (c == QLatin1Char('.') || c == decimalSeparator)) {
            number += QLatin1Char('.');
            point = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

// -12.5 rounds to -13 and gives "-000013"; -0.4 rounds to negative zero, which is not below 0, so
// it gives "000000" without a sign.
QString adjustmentValue(double value)
{
    const double whole = std::round(value); // halves away from zero
    const QString digits = QString::number(std::fabs(whole), 'f', 0).rightJustified(6, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

// Tank 3, month 2, day 9 and "12.5" give S79C030209000013 plus the line end.
QString dailyAdjustmentCommand(int tank, int month, int day, const QString &valueText, QChar decimalSeparator)
{
    return QStringLiteral("S79C") + two(tank) + two(month) + two(day)
           + adjustmentValue(adjustmentNumber(valueText, decimalSeparator)) + QStringLiteral("\r\n");
}

QString shiftAdjustmentCommand(int tank, bool previousShift, const QString &valueText, QChar decimalSeparator)
{
    return QStringLiteral("S79B") + two(tank) + (previousShift ? "02" : "01")
           + adjustmentValue(adjustmentNumber(valueText, decimalSeparator)) + QStringLiteral("\r\n");
}
}
