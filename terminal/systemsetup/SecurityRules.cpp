/*
 * Carries the on/off switch and code of two ports between the model, the screen and the console.
 * firstUnprintable checks the codes, saved gives the values as they are kept, and saveBatch makes
 * a command for each port, followed by the inquiries.
 */
#include "SecurityRules.h"
#include "ConsoleSetupModel.h"
#include "SiteSetUp.h"

namespace SecurityRules {

Values fromModel(const ConsoleSetupModel &m)
{
    const JQXM1Members &j = m.jqxm1;
    return {{j.Comm1SecurityEnabled, j.Comm1SecurityCode}, {j.Comm2SecurityEnabled, j.Comm2SecurityCode}};
}

void toModel(const Values &v, ConsoleSetupModel &m)
{
    JQXM1Members &j = m.jqxm1;
    j.Comm1SecurityEnabled = v.comm1.enabled;
    j.Comm1SecurityCode = v.comm1.code;
    j.Comm2SecurityEnabled = v.comm2.enabled;
    j.Comm2SecurityCode = v.comm2.code;
}

QStringList readBatch() { return {QStringLiteral("i53601"), QStringLiteral("i53602")}; }

// Gives the port number, not an index, and 0 when both codes pass. A port's code is checked even
// while its switch is off.
int firstUnprintable(const Values &c)
{
    if (!SiteSetUp::IsPrintableText(c.comm1.code)) return 1;
    if (!SiteSetUp::IsPrintableText(c.comm2.code)) return 2;
    return 0;
}

Values saved(const Values &c)
{
    // A port that is switched off loses its code, which matches saveBatch: it then sends "0" with
    // no code.
    const auto port = [](const Port &p) { return p.enabled ? Port{true, p.code} : Port{false, QString()}; };
    return {port(c.comm1), port(c.comm2)};
}

QStringList saveBatch(const Values &c)
{
    const auto command = [](const char *prefix, const Port &p) {
        return QLatin1String(prefix) + (p.enabled ? QStringLiteral("1") + p.code.left(kCodeLength) : QStringLiteral("0"));
    };
    return QStringList{command("S53601", c.comm1), command("S53602", c.comm2)} + readBatch();
}

}
