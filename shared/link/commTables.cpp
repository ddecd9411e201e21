/*
 * Turns type codes, link error numbers and connect states into server numbers and display texts by
 * fixed tables. Each lookup has a fallback, so an unknown input yields a value and not a failure.
 */
#include "StringTable.h"
#include "comm.h"
#include <QHash>

namespace comm {
int GetServerEquipmentType(const QString &typeCode)
{
    static const QHash<QString, int> types = {{"0", 9}, {"1", 9}, {"2", 9}, {"4", 9}, {"E", 9}, {"3", 7},
                                              {"D", 7}, {"C", 7}, {"B", 8}, {"5", 1}, {"6", 0}, {"7", 2},
                                              {"8", 3}, {"9", 5}, {"A", 6}};
    // An unknown code gives 0, the same as type "6", so a caller cannot tell the two apart.
    return types.value(typeCode, 0);
}

QString GetConnectErrorText(int code)
{
    // Numbers from 2001 up are matched with either sign, the low ones only as positive: -102 ends
    // in the default text with "-102" appended.
    switch (code) {
    case 102: return StringTable::text(3691);
    case 104: return StringTable::text(3688);
    case 105: return StringTable::text(3690);
    case 108:
    case 109: return StringTable::text(3696);
    case 117: return QStringLiteral("Could not establish QV block mode protocol session");
    case 2001:
    case -2001: return QStringLiteral("Invalid Port");
    case 2008:
    case -2008: return StringTable::text(3670);
    case 10060:
    case -10060: return StringTable::text(6009);
    case 10061:
    case -10061: return StringTable::text(6008);
    default: return StringTable::text(4782) + QString::number(code);
    }
}

QString GetConnectStatusText(int status)
{
    static const char *const texts[] = {"Aborted", "Invalid Parameter", "Retrying", "Dialing", "Initializing Modem",
                                        "Connecting", "Carrier Detect", "Protocol Connect", "Connected", nullptr,
                                        nullptr, "No Answer", "Disconnected", "Socket Error", "Resource In Use",
                                        nullptr, "Invalid Resource", "Already Connected", "HeartBeat"};
    // These three have null entries in the table, which keep the later texts at their own index. A
    // number outside 0 to 18, such as 19, gives "Unexpected (19)".
    if (status == 9) return StringTable::text(3691);
    if (status == 10) return StringTable::text(3696);
    if (status == 15) return StringTable::text(3690);
    if (status >= 0 && status <= 18 && texts[status]) return QLatin1String(texts[status]);
    return QStringLiteral("Unexpected (") + QString::number(status) + QStringLiteral(")");
}
}
