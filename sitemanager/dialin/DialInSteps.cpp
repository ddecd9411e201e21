/*
 * Maps a step number and a site's settings to the text sent to its console, and passes that text
 * through a command filter for some console types. The request lookup tries the numbered ranges of
 * steps first and then a switch; an empty string means that the step has nothing to send. The
 * conditions rest on the collection flags, the equipment type and the leading number of the
 * software version. Nothing is stored between calls.
 */
#include "DialInSteps.h"
#include "CommandFilters.h"
#include "SiteManagerSettings.h"
#include "SiteSetupRecord.h"
#include "decoders/SystemSetupDecoders.h"
#include <QStringList>

namespace DialInSteps {

int versionNumber(const QString &softwareVersion)
{
    const auto n = General::leadingNumber(softwareVersion);
    return n ? int(*n) : 0;
}

namespace {
bool on(int flag) { return flag != 0; }

// Sites not in computer format give false without a comparison. A version text that makes the
// comparison throw also gives false, so step 6 sends nothing and steps 50 to 65 fall back to
// "i391".
bool atLeast25B(const SiteSetupRecord &s)
{
    if (!s.IsComputerFormat)
        return false;
    try {
        return decoders::system::CompareVersionString(s.SoftwareVersion, QStringLiteral("25B"), 3);
    } catch (...) {
        return false;
    }
}

bool typeIn(const QString &type, std::initializer_list<const char *> types)
{
    for (const char *t : types)
        if (type == QLatin1String(t))
            return true;
    return false;
}

// Indexed by step - 39, so order and count must match steps 39 to 49: step 39 takes "i60100", step
// 49 "i62900".
const char *const kTankSetup[] = {"i60100", "i60200", "i60300", "i60400", "i60700", "i61200",
                                  "i62100", "i62200", "i62300", "i62800", "i62900"};
const char *const kVac[] = {"i72900", "i72A00", "i72B00", "i72C00", "iB3800", "iB3900"};

// The request argument is evaluated even when the condition is false, so an index in it must
// already be in range.
QString when(bool condition, const char *request) { return condition ? QString::fromLatin1(request) : QString(); }
}

QString request(int step, const SiteSetupRecord &s, bool emailSet)
{
    const QString &type = s.EquipmentType;
    const bool m1 = typeIn(type, {"3", "D"});
    // A version without a leading number gives 0, which fails every "v >" test below but passes "v
    // < 14".
    const int v = versionNumber(s.SoftwareVersion);
    const bool compliance = on(s.CollectCompliance), sensor = on(s.CollectSensorTest), lineLeak = on(s.CollectLineLeakTest);
    const bool delivery = on(s.CollectDelivery), inventory = on(s.CollectInventory), tankSetup = on(s.CollectTankSetup);
    // Steps 24 and 26 choose by "is it 1"; this test leaves only 1 and 2, so the other choice
    // there means 2.
    const bool massDensity = s.MassDensity == 1 || s.MassDensity == 2;

    if (step >= 1 && step <= 4)
        return QStringLiteral("i5030") + QString::number(step);
    if (step >= 39 && step <= 49)
        return when(tankSetup && (m1 || v > 1), kTankSetup[step - 39]);
    if (step >= 50 && step <= 65) {
        if (m1 || !on(s.CollectTankerLoad))
            return {};
        // step - 49 runs from 1 to 16 and is padded to two digits: step 58 ends in "09", giving
        // "i39209" or "i39109".
        return (atLeast25B(s) ? QStringLiteral("i392") : QStringLiteral("i391")) + QString::number(step - 49).rightJustified(2, QLatin1Char('0'));
    }
    if (step >= 66 && step <= 69)
        return inventory ? QStringLiteral("i5020") + QString::number(step - 65) : QString();
    if (step >= 73 && step <= 78)
        return when((compliance || sensor) && on(s.Vac), kVac[step - 73]);

    switch (step) {
    case 6: return when(atLeast25B(s), "i5BF00");
    case 7: return m1 ? QStringLiteral("i11300") : QStringLiteral("i10100");
    case 8: return when(on(s.CollectAdjustedDelivery), "i20B00");
    case 9:
    case 10:
        return when((on(s.CollectAlarmHistory) || emailSet) && (m1 || (type == QLatin1String("0") && v > 1)),
                    step == 9 ? "i11100" : "i11200");
    case 11: return when(on(s.CollectDPX) && typeIn(type, {"0", "C", "4", "E"}), "iC070000&&iC070001\n\r");
    case 12:
        return when((compliance || on(s.CollectTankTest)) && s.TankCount > 0,
                    typeIn(type, {"3", "D", "C", "4", "E"}) ? "i20700" : "i20300");
    case 13: return when(!m1 && v > 1 && compliance && s.TankCount > 0, "i20700");
    case 14: return when(!m1 && compliance && on(s.Liquid), "i30100");
    case 15: return when(!m1 && compliance && on(s.Vapor), "i30600");
    case 16: return when(!m1 && compliance && on(s.Groundwater), "i31100");
    case 17: return when(!m1 && v > 1 && compliance && on(s.TwoWire), "i34100");
    case 18: return when(!m1 && v > 1 && compliance && on(s.ThreeWire), "i34600");
    case 19: return when(!m1 && v > 3 && compliance && on(s.Universal), "i34B00");
    case 20: return when(!m1 && compliance && on(s.GEXD), "i35100");
    case 21: return when(!m1 && v > 13 && compliance && on(s.QEXD), "i37300");
    // Steps 21 and 22 split at version 14, so at most one of them sends: 13 gives "i38300", 14
    // gives "i37300".
    case 22: return when(!m1 && v < 14 && compliance && on(s.QEXD), "i38300");
    case 23: return when(!m1 && compliance && on(s.WQEXD), "i38800");
    case 24: return when(delivery && massDensity, s.MassDensity == 1 ? "i21500" : "i23500");
    case 25: return when(delivery, "i20200");
    case 26: return when(delivery && massDensity, s.MassDensity == 1 ? "i21400" : "i23400");
    case 27: return when(inventory, "i20100");
    // Steps 28 to 31 carry the requests of 20 to 23 under the line leak flag, and 32 to 37 those
    // of 14 to 19 under the sensor flag, so a site with several flags on can be asked twice.
    case 28: return when(!m1 && lineLeak && on(s.GEXD), "i35100");
    case 29: return when(!m1 && v > 13 && lineLeak && on(s.QEXD), "i37300");
    case 30: return when(!m1 && v < 14 && lineLeak && on(s.QEXD), "i38300");
    case 31: return when(!m1 && lineLeak && on(s.WQEXD), "i38800");
    case 32: return when(!m1 && sensor && on(s.Liquid), "i30100");
    case 33: return when(!m1 && sensor && on(s.Vapor), "i30600");
    case 34: return when(!m1 && sensor && on(s.Groundwater), "i31100");
    case 35: return when(!m1 && v > 1 && sensor && on(s.TwoWire), "i34100");
    case 36: return when(!m1 && v > 1 && sensor && on(s.ThreeWire), "i34600");
    case 37: return when(!m1 && v > 4 && sensor && on(s.Universal), "i34B00");
    case 38: return when(!m1 && sensor && on(s.Smart), typeIn(type, {"4", "E"}) ? "i31B00" : "i31500");
    case 70: return when(inventory, "i20400");
    // Any nonzero value passes here and in step 72, while steps 24 and 26 need 1 or 2.
    case 71: return when(s.MassDensity != 0 && tankSetup, "i61E00");
    case 72: return when(s.MassDensity != 0 && tankSetup, "i60900");
    case 79: return when((compliance || on(s.CollectZorvSumpTest)) && on(s.ZSLD), "i31900");
    default: return {};
    }
}

QString filtered(const QString &request, const QString &consoleType)
{
    if (consoleType == QLatin1String("2"))
        return General::FilterCommands306(request);
    if (consoleType == QLatin1String("4") || consoleType == QLatin1String("E"))
        return General::FilterCommands74B(request);
    return request;
}

}
