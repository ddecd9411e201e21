/*
 * Works out the console-type fields of a site record, builds end strings, names type codes and
 * holds the one shared current site.
 */
#include "SiteSetupRecord.h"

// Writes each of its four fields on every call, so it can be repeated after a type change. "C"
// gives computer format and family true with IsNotJQXM1N false; "6" gives true for IsServerSite
// and IsNotJQXM1N only. An unknown or blank type counts as not computer format.
void SiteSetupRecord::deriveFromEquipmentType()
{
    const QString &t = EquipmentType;
    IsJQXM1Family = false;
    IsNotJQXM1N = true;
    if (t == QLatin1String("0") || t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("4")
        || t == QLatin1String("E")) {
        IsComputerFormat = true;
    } else if (t == QLatin1String("3") || t == QLatin1String("D")) {
        IsComputerFormat = true;
        IsJQXM1Family = true;
    } else if (t == QLatin1String("C")) {
        IsComputerFormat = true;
        IsJQXM1Family = true;
        IsNotJQXM1N = false;
    } else {
        IsComputerFormat = false;
    }
    IsServerSite = t == QLatin1String("7") || t == QLatin1String("8") || t == QLatin1String("9")
                || t == QLatin1String("A") || t == QLatin1String("6");
}

QString EndString(int code1, int code2)
{
    // Only the low eight bits are used: 259 gives the same character as 3.
    QString s(QChar(char16_t(code1 & 0xFF)));
    if (code2 != 0)
        s += QChar(char16_t(code2 & 0xFF));
    return s;
}

QString EquipmentTypeName(const QString &code)
{
    static const struct {
        const char *code;
        const char *name;
    } names[] = {{"Z", "None"}, {"0", "JQX-M5-R"}, {"1", "JQX-M5"}, {"2", "JQX-M3"}, {"3", "JQX-M1"},
                 {"D", "JQX-M1P"}, {"C", "JQX-M1N"}, {"B", "JQX-M2/Zt "}, {"4", "JQX-M8"}, {"E", "JQX-M6"},
                 {"5", "Varrow"}, {"6", "QV Series"}, {"7", "NRV 5000"}, {"8", "NRV 9000"}, {"9", "Halvix"},
                 {"A", "Halvix1000"}};
    for (const auto &n : names)
        if (code == QLatin1String(n.code))
            return QString::fromLatin1(n.name);
    return QString();
}

SiteSetupRecord &CurrentSite()
{
    static SiteSetupRecord site;
    return site;
}
