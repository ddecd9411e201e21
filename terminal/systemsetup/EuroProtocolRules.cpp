/*
 * Carries four small settings between the model, the screen and the console. fromModel copies them
 * into Values, fill turns those into list positions and a check box, and saveBatch makes commands
 * from the controls. fill corrects only the copy it is given, so a correction reaches the model
 * when toModel is called.
 */
#include "EuroProtocolRules.h"
#include "ConsoleSetupModel.h"

namespace EuroProtocolRules {

namespace {
constexpr int kListEntries = 2;
int position(qint16 &value)
{
    // Works on the caller's value: 0 and 1 are kept, while -1 or 2 becomes 0 both in the list and
    // in Values.
    if (value < 0 || value >= kListEntries) value = 0;
    return value;
}
QString digit(int v) { return QString::number(v % 10); }
}

Values fromModel(const ConsoleSetupModel &m)
{
    const JQXM1Members &j = m.jqxm1;
    // The values are assigned by position, so their order must follow the fields of Values.
    return {j.HProtocolFormat, j.EuroProtocolPrefix, j.StickHeightOffset, j.LeakTestFormat};
}

void toModel(const Values &v, ConsoleSetupModel &m)
{
    JQXM1Members &j = m.jqxm1;
    j.HProtocolFormat = v.hProtocolFormat;
    j.EuroProtocolPrefix = v.euroProtocolPrefix;
    j.StickHeightOffset = v.stickHeightOffset;
    j.LeakTestFormat = v.leakTestFormat;
}

QStringList readBatch()
{
    return {QStringLiteral("i51400"), QStringLiteral("i51F00"), QStringLiteral("i63300"), QStringLiteral("i60B00")};
}

Controls fill(Values &v)
{
    Controls c;
    // Only 1 ticks the box; any other value shows it clear and, unlike the list settings, is left
    // unchanged.
    c.stickHeightOffset = v.stickHeightOffset == 1;
    c.hProtocolFormat = position(v.hProtocolFormat);
    c.euroProtocolPrefix = position(v.euroProtocolPrefix);
    c.leakTestFormat = position(v.leakTestFormat);
    return c;
}

QStringList saveBatch(const Controls &c)
{
    return {QStringLiteral("S51400") + digit(c.hProtocolFormat), QStringLiteral("S51F00") + digit(c.euroProtocolPrefix),
            QStringLiteral("S60B00") + digit(c.stickHeightOffset ? 1 : 0), QStringLiteral("S63300") + digit(c.leakTestFormat),
            QStringLiteral("i51400"), QStringLiteral("i51F00"), QStringLiteral("i60B00"), QStringLiteral("i63300")};
}

}
