/*
 * Converts between what the site properties dialog shows and what is stored, and builds its fixed
 * texts. List positions carry the meaning: the speed and lock tables share an index, and the
 * console types follow one order in the list rows and in both conversions. A change to one of
 * these orders must be made in its partners too. Apart from FilterPortKey, which corrects the text
 * it is given, the functions just return a result.
 */
#include "PropertiesTables.h"
#include "ombrixdbLookups.h"
#include "FormatDigitsValues.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QRegularExpression>
#include <cmath>

namespace PropertiesTables {
namespace {
const qint32 kSpeeds[] = {300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 33600, 38400, 57600};
// Paired with kSpeeds by position: 5 is 14400 there and "&N8" here. Both need eleven entries, as
// the range checks and the loop count on 0 to 10.
const char *const kLocks[] = {"&N1", "&N2", "&N3", "&N4", "&N6", "&N8", "&N10", "&N14", "&N16", "&N0", "&N0"};

}

int SpeedToListIndex(qint32 speed, int lastPosition)
{
    int position = 4;
    for (int i = 0; i < 11; ++i)
        if (kSpeeds[i] == speed) position = i;
    // The cut serves lists that end early: 57600 is position 10, but with lastPosition 9 it gives
    // 9. An unknown speed such as 7200 gives 4.
    return qMin(position, lastPosition);
}

QString ListIndexToSpeed(int position)
{
    return position >= 0 && position <= 10 ? QString::number(kSpeeds[position]) : QString();
}

QString SpeedLockCommand(int position)
{
    return QString::fromLatin1(position >= 0 && position <= 10 ? kLocks[position] : "&N0");
}

QString EtxEntryText(int code)
{
    if (code == 0) return QStringLiteral("Null");
    // Adding 64 leads to the letter typed with the control key: code 3 becomes 67, "C", so the
    // entry reads "ctrl C".
    if (code >= 1 && code <= 31) return QStringLiteral("ctrl ") + QChar(code + 64);
    if (code == 32) return QStringLiteral("SP");
    if (code >= 33 && code <= 126) return QString(QChar(code));
    if (code == 127) return QStringLiteral("DEL");
    return QString();
}

QString JqxM2Entry() { return QStringLiteral("JQX-M2/Zt ") + StringTable::text(4561); }

QStringList TankGaugeModels(bool withLongList)
{
    // The row order matches the code string "41B56789A" used below: the two short rows are types 4
    // and 1, and the seven long ones are B, 5, 6, 7, 8, 9 and A.
    QStringList rows{QStringLiteral("JQX-M8"), QStringLiteral("JQX-M1 / JQX-M5")};
    if (withLongList)
        rows << JqxM2Entry() << QStringLiteral("Varrow") << QStringLiteral("QV Series") << QStringLiteral("NRV 5000")
             << QStringLiteral("NRV 9000") << QStringLiteral("Halvix") << QStringLiteral("Halvix1000");
    return rows;
}

QString ConsoleTypeFixedText(const QString &code)
{
    // Type B takes the same text as its list row, so the two cannot differ.
    return code == QLatin1String("B") ? JqxM2Entry() : EquipmentTypeName(code);
}

int ConsoleTypeRow(const QString &code, int gaugeListBase)
{
    static const QString order = QStringLiteral("41B56789A");
    if (code == QLatin1String("Z")) return 0;
    // The length test is needed because indexOf would find "" at 0 and "41" as a part of the
    // string. Code "5" is at 3, so with base 1 its row is 4; an unknown code falls back to the
    // first gauge row.
    const int at = code.size() == 1 ? int(order.indexOf(code)) : -1;
    return gaugeListBase + qMax(at, 0);
}

QString ConsoleTypeForPosition(int position)
{
    // Must stay equal to the string in ConsoleTypeRow, or a saved type would come back as another
    // row. Position 3 gives "5", the reverse of the lookup there.
    static const QString order = QStringLiteral("41B56789A");
    if (position == -1) return QStringLiteral("Z");
    return position >= 0 && position < order.size() ? QString(order.at(position)) : QString();
}

QString DispenserTypeForPosition(int position)
{
    return position >= -1 && position <= 1 ? QString::number(position + 1) : QString();
}

QString DispenserTypeText(const QString &dispType)
{
    if (dispType == QLatin1String("0")) return QStringLiteral("None");
    if (dispType == QLatin1String("1")) return QStringLiteral("Talvis 500");
    if (dispType == QLatin1String("2")) return QStringLiteral("Brenlo");
    return QString();
}

QString Caption(qint32 siteId, const QString &label)
{
    // Label and last word are filled in by one call, so a label that itself contains "%3" is left
    // as it is.
    return QStringLiteral("Ombrix [ Site Id %1 ][ %2 ] [ %3 ]").arg(siteId).arg(label, StringTable::text(946));
}

QString SecurityCodeText(const QString &stored)
{
    bool ok = false;
    const qlonglong n = stored.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return stored; // shown as stored: the fill goes on
    // "42" becomes "000042"; a number longer than six digits is not cut.
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

int CodeRow(const QString &value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return -1;
    const int code = int(std::lround(v));
    // Code 1 is row 0 and code 2 is row 1, while 0 stays 0 and so shares the first row. "1.6" is
    // rounded to 2 first and gives row 1.
    return code > 0 ? code - 1 : code;
}

int HelpContextForPage(int page) { return page == 1 ? 20 : page == 4 ? 76 : 74; }

TankColours DefaultTankColours(int tank)
{
    const ombrixdb::TankColours c = ombrixdb::DefaultTankColours(tank);
    return {c.fill, c.empty, c.level, c.text, c.background};
}

int FilterPortKey(int keyAscii, QString &text)
{
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // Digits, backspace (8) and delete (127) pass; any other key becomes 0.
    if (!digit && keyAscii != 8 && keyAscii != 127) keyAscii = 0;
    // The number's leading part, rounded; errors ignored.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d+"));
    const auto m = lead.match(text);
    // The text is corrected whatever the key was: "70000" becomes "65535" and "-5" becomes "0". A
    // text in range, or one without a leading number, is left untouched, so "80x" stays.
    if (m.hasMatch()) {
        const double v = std::round(m.captured().toDouble());
        if (v < 0) text = QStringLiteral("0");
        else if (v > 65535) text = QStringLiteral("65535");
    }
    return keyAscii;
}

QString ValueLine(const QString &caption, int width, const QString &value)
{
    // Cutting and padding to one width lets the values start in the same column in a fixed-pitch
    // font: with width 8, "Volume" gets two blanks.
    return caption.left(width).leftJustified(width, QLatin1Char(' ')) + value;
}

QStringList PreviewValueLines(int tank, bool roundTank)
{
    using namespace FormatDigitsValues;
    auto t = [](int n) { return StringTable::text(n); };
    if (roundTank)
        return {ValueLine(t(1049), 8, FormatVolume(tank)), ValueLine(t(1051), 8, FormatUllage(tank)),
                ValueLine(t(1050), 8, FormatHeight(tank, 2)), ValueLine(t(1052), 8, FormatWaterHeight(tank))};
    return {ValueLine(t(1049), 21, FormatVolume(tank)),        ValueLine(t(1051), 21, FormatUllage(tank)),
            ValueLine(t(1053), 21, FormatTCVolume(tank)),      ValueLine(t(1050), 21, FormatHeight(tank, 2)),
            ValueLine(t(1054), 21, FormatWaterVolume(tank)),   ValueLine(t(1055), 21, FormatWaterHeight(tank)),
            ValueLine(t(1056), 21, FormatTemperature(tank)),   ValueLine(t(1057), 21, FormatMaxProduct(tank)),
            ValueLine(t(1061), 21, FormatHighProduct(tank)),   ValueLine(t(1059), 21, FormatOverfillLimit(tank)),
            ValueLine(t(755), 21, FormatDeliveryNeeded(tank)), ValueLine(t(1060), 21, FormatLowProduct(tank))};
}
}
