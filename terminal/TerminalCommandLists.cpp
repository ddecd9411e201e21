/*
 * Turns a site's set-up into the entries of a command list, and a chosen entry back into the
 * commands to send. OfferedLabels picks string numbers from the site's type, version, tanks and
 * sensors. LookupCommand compares the chosen text with the built-in names, has ruleOf build the
 * command string for a match, and otherwise asks the custom store. Several commands stand in one
 * string, joined by "&&".
 */
#include "TerminalCommandLists.h"
#include "CustomCommandStore.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "decoders/SystemSetupDecoders.h"

namespace TerminalCommandLists {
namespace {
// What the rules test, normalised from the site record. V is the leading number of the software
// version and 0 when there is none, so a rule such as V > 1 also shuts out a site with no version.
struct Facts {
    QString type;
    int V = 0;
    bool atLeast25B = false;
    int T = 0;
    int mass = 0;
    bool m1 = false, m6m8 = false;
    bool anySensor = false, anyLineLeak = false;
};

Facts factsOf(const SiteSetupRecord &s)
{
    Facts f;
    f.type = s.EquipmentType.trimmed().toUpper();
    f.V = VersionNumber(s.SoftwareVersion);
    // A version whose comparison throws counts as older than 25B, so the list is still built.
    try {
        f.atLeast25B = decoders::system::CompareVersionString(s.SoftwareVersion.trimmed(), QStringLiteral("25B"), 3);
    } catch (...) {
        f.atLeast25B = false;
    }
    f.T = s.TankCount;
    f.mass = s.MassDensity;
    f.m1 = f.type == QLatin1String("3") || f.type == QLatin1String("D") || f.type == QLatin1String("C");
    f.m6m8 = f.type == QLatin1String("E") || f.type == QLatin1String("4");
    f.anySensor = s.Liquid || s.Vapor || s.Groundwater || s.TwoWire || s.ThreeWire || s.Universal || s.Smart;
    f.anyLineLeak = s.QEXD || s.WQEXD || s.GEXD;
    return f;
}

void add(QString &text, bool when, const char *command)
{
    // The separator goes in front even of the first command, so a rule that starts empty may
    // return "&&I30100"; LookupCommand takes the leading one off.
    if (when)
        text += QStringLiteral("&&") + QLatin1String(command);
}

const char *kSpecial[] = {"I10100", "I61400", "I60900", "I25100", "IA5200", "I37400", "I38400", "I38800",
                          "I38900", "I@81005", "I@8100E", "I@71005", "I@7100E", "I30200", "I30700", "I31200",
                          "I34200", "I34700", "I38200", "I38700", "I20600", "I20700", "IA5100"};

// The rule of one label (its string number; 0 for "Special Commands").
QString ruleOf(int label, const SiteSetupRecord &s, const Facts &f)
{
    const QString crlf = QStringLiteral("\n\r");
    QString t;
    switch (label) {
    case 752:
        // OfferedLabels has the same condition for 752; change both together, or the list offers
        // an entry with no command.
        return (f.m6m8 || f.V > 1 || f.m1) ? QStringLiteral("I11100&&I11200") : QString();
    case 3304:
        return QStringLiteral("I50301&&I50302&&I50303&&I50304");
    case 761:
        // The type tests come before the version tests. A site of none of these types gets I51700
        // from version 15, I50500 with I50F00 from 10 to 14, and I50500 without I50F00 below 10.
        if (f.m6m8)
            return QStringLiteral("I51700&&I50J0000&&IN0300");
        if (f.type == QLatin1String("1"))
            return f.V > 14 ? QStringLiteral("I51700&&I50F00&&I10200") : QStringLiteral("I50500&&I50F00&&I10200");
        if (f.m1)
            return QStringLiteral("I51700&&I50F00");
        if (f.V > 14)
            return QStringLiteral("I50301&&I50302&&I50303&&I50304&&I51700&&I50F00&&I10200");
        if (f.V >= 10)
            return QStringLiteral("I50301&&I50302&&I50303&&I50304&&I50500&&I50F00&&I10200");
        return QStringLiteral("I50301&&I50302&&I50303&&I50304&&I50500&&I10200");
    case 759:
        if (f.m1)
            return QStringLiteral("I60100&&I60200&&I60400&&I60700&&I60900&&I61200&&I62100&&I62300&&I62800&&I62900");
        if (f.V >= 1)
            t = QStringLiteral("I60100&&I60200&&I60300&&I60400&&I60700&&I60900&&I61200&&I62100&&I62200&&I62300&&I62800&&I62900");
        add(t, f.atLeast25B && f.mass != 0, "I61E00");
        return t;
    case 756:
        t = QStringLiteral("I20100");
        add(t, f.mass == 1, "I21400");
        add(t, f.mass == 2, "I23400");
        return t;
    case 760:
        if (f.m6m8 || f.m1)
            return QStringLiteral("I20800");
        return f.V == 1 ? QStringLiteral("I20300") : f.V > 1 ? QStringLiteral("I20800") : QString();
    case 755:
        t = QStringLiteral("I20200");
        add(t, f.mass == 1, "I21500");
        add(t, f.mass == 2, "I23500");
        return t;
    case 751:
        return (f.type == QLatin1String("D") || f.type == QLatin1String("3")) ? QString() : QStringLiteral("I20B00");
    case 753:
        return QStringList{QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("4"), QStringLiteral("E")}.contains(f.type)
                   ? QStringLiteral("IC070000&&IC070001") + crlf
                   : QString();
    case 5231:
        return f.type == QLatin1String("C") ? QStringLiteral("IC030001&&IC030002&&IC030003&&IC030004") + crlf : QString();
    case 758:
        add(t, s.Liquid, "I30100");
        add(t, s.Vapor, "I30600");
        add(t, s.Groundwater, "I31100");
        // The version limits are strict: at version 3, liquid, two-wire and universal sensors give
        // I30100 and I34100, while I34B00 starts at 4.
        add(t, f.V > 1 && s.TwoWire, "I34100");
        add(t, f.V > 1 && s.ThreeWire, "I34600");
        add(t, f.V > 3 && s.Universal, "I34B00");
        add(t, s.Smart, "I31500");
        return t;
    case 754:
        if (f.m1)
            return f.T > 0 ? QStringLiteral("I20700") : QString();
        // At most one tank command is added: I20700 for the m6m8 types or from version 2, I20300
        // at version 1, none at version 0.
        if (f.T > 0) {
            add(t, f.m6m8, "I20700");
            add(t, !f.m6m8 && f.V == 1, "I20300");
            add(t, !f.m6m8 && f.V > 1, "I20700");
        }
        add(t, s.Liquid, "I30100");
        add(t, s.Vapor, "I30600");
        add(t, f.V >= 1 && s.Groundwater, "I31100");
        add(t, f.V >= 1 && s.TwoWire, "I34100");
        add(t, f.V >= 1 && s.ThreeWire, "I34600");
        add(t, f.V > 3 && s.Universal, "I34B00");
        add(t, s.Smart, "I31500");
        add(t, s.GEXD, "I35100");
        add(t, s.QEXD, (f.m6m8 || f.V > 13) ? "I37400" : "I38400");
        add(t, f.V > 9 && s.WQEXD, "I38900");
        add(t, s.ZSLD, "I31900");
        return t;
    case 757:
        add(t, s.GEXD, "I35100");
        // The two QEXD tests are independent: type "4" at version 2 gets both I37300 and I38300.
        add(t, f.type == QLatin1String("4") && s.QEXD, "I37300");
        add(t, f.V > 1 && s.QEXD, "I38300");
        add(t, f.V > 9 && s.WQEXD, "I38800");
        return t;
    case 5083:
        return f.atLeast25B ? QStringLiteral("I39200") : QStringLiteral("I39100");
    case 6174:
        return QStringLiteral("IV0700030");
    case 6175:
        return QStringLiteral("IV0200");
    case 6173:
        return QStringLiteral("I31900");
    case 3728:
        return f.m6m8 ? QStringLiteral("I22500&&IC1000&&IC2000") : QString();
    case 0:
        if (f.type == QLatin1String("D") || f.type == QLatin1String("3"))
            return {};
        for (const char *c : kSpecial)
            add(t, true, c);
        return t;
    }
    return {};
}
}

int VersionNumber(const QString &version)
{
    const QString v = version.trimmed();
    int i = 0;
    // isDigit() also accepts digits of other scripts, which the 128 limit keeps out. "25B" gives
    // 25; "B2", an empty text and a number too large for int give 0.
    while (i < v.size() && v[i].isDigit() && v[i].unicode() < 128)
        ++i;
    return v.left(i).toInt();
}

QList<int> OfferedLabels(const SiteSetupRecord &s)
{
    const Facts f = factsOf(s);
    const bool dpx = s.dpx != 0;
    QList<int> labels;
    auto offer = [&](int label, bool when) {
        if (when)
            labels << label;
    };
    // The order of these calls is the order of the list. Type "3" with two tanks and the option
    // flags off gets 752, 3304, 761, 759, 756, 760, 755, 754.
    offer(752, f.m6m8 || f.V > 1 || f.m1);
    offer(3304, true);
    offer(761, true);
    for (int l : {759, 756, 760, 755})
        offer(l, f.T > 0);
    for (int l : {751, 753, 5231})
        offer(l, dpx);
    offer(758, !f.m1 && f.anySensor);
    offer(754, f.T >= 1 || f.anySensor || f.anyLineLeak);
    offer(757, !f.m1 && f.anyLineLeak);
    offer(5083, !f.m1 && s.TankerLoad != 0);
    offer(6174, s.ISD);
    offer(6175, s.ISD);
    offer(6173, s.ZSLD != 0);
    return labels;
}

QStringList OfferedLabelTexts(const SiteSetupRecord &site)
{
    QStringList texts;
    for (int l : OfferedLabels(site))
        texts << LoadResString(l);
    return texts;
}

bool BuiltInCommand(const QString &text, const SiteSetupRecord &site, QString &command)
{
    // Also holds 3728 and 0, which OfferedLabels does not give, so their names are recognised when
    // passed in. If two names were equal, the earlier label would win.
    static const int order[] = {751, 752, 3728, 753, 5231, 754, 755, 756, 757, 758, 3304,
                                759, 760, 761, 6174, 6175, 6173, 0, 5083};
    for (int label : order) {
        const QString name = label ? LoadResString(label) : kSpecialCommands;
        if (text == name) {
            // True means the name is built in, even when its rule yields an empty command;
            // LookupCommand then does not turn to the custom store, so a built-in name hides a
            // custom one.
            command = ruleOf(label, site, factsOf(site));
            return true;
        }
    }
    return false;
}

QString LookupCommand(const QString &text, const SiteSetupRecord &site)
{
    QString command;
    if (!BuiltInCommand(text, site, command))
        command = CustomCommandStore::CommandOfName(text);
    if (command.startsWith(QLatin1String("&&")))
        command.remove(0, 2);
    return command;
}
}
