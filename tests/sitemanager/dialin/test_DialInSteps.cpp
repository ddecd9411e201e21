// The dial-in session's request table: which requests a site's flags, type and version ask for.
#include "DialInSteps.h"
#include "SiteSetupRecord.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>

namespace {
// Builds a record in a fixed order: the type first, since deriveFromEquipmentType() works from it,
// and set last, so that a case's own values win over derived ones.
SiteSetupRecord site(const char *type, const char *version, const std::function<void(SiteSetupRecord &)> &set = {})
{
    SiteSetupRecord s;
    s.SiteID = 7;
    s.EquipmentType = QString::fromLatin1(type);
    s.deriveFromEquipmentType();
    s.SoftwareVersion = QString::fromLatin1(version);
    // Calling an empty std::function throws, and the default argument is empty.
    if (set)
        set(s);
    return s;
}

// The requests of steps 6..79 as the session sends them (filtered by the console type).
QString sequence(const SiteSetupRecord &s, bool emailSet = false)
{
    QStringList out;
    // Starts after the header steps, so their i5030x requests are not in the result. A step that
    // asks nothing, or whose request is filtered out, leaves no gap in the string.
    for (int step = 6; step <= DialInSteps::kLastRequest; ++step) {
        // The filter depends on the type: with smart sensors and vac set, type 1 keeps seven
        // sensor requests where type 2 keeps none.
        const QString r = DialInSteps::filtered(DialInSteps::request(step, s, emailSet), s.EquipmentType);
        if (!r.isEmpty())
            out << r;
    }
    return out.join(QLatin1Char(' '));
}
}

TEST(DialInSteps, HeaderStepsAndVersionNumbers)
{
    const SiteSetupRecord s = site("1", "25B");
    for (int step = 1; step <= 4; ++step)
        EXPECT_EQ(DialInSteps::request(step, s, false), QStringLiteral("i5030%1").arg(step));
    // The number is read from the leading digits and the letter after them is dropped. Text that
    // is empty or starts with a letter gives 0, which ranks below version 1.
    EXPECT_EQ(DialInSteps::versionNumber("25B"), 25);
    EXPECT_EQ(DialInSteps::versionNumber("B25"), 0);
    EXPECT_EQ(DialInSteps::versionNumber(""), 0);
}

TEST(DialInSteps, RequestsByFlagsTypeAndVersion)
{
    // With the collection flags off a site still asks for a base: i10100, or i11300 on types 3 and
    // D, with i5BF00 in front for type 1 at 25B. What a row has beyond that comes from its flags,
    // which are on at -1, or from emailSet. Neighbouring rows change one value to pin a limit:
    // QEXD compliance asks i37300 at version 14 but i38300 at 13, and alarm history on type 0
    // needs version 2. Mass density 1 and 2 pick different delivery requests, while 3 leaves only
    // i20200.
    struct Case {
        const char *name;
        SiteSetupRecord site;
        bool emailSet;
        const char *want;
    } cases[] = {
        {"all off, computer format at 25B", site("1", "25B"), false, "i5BF00 i10100"},
        {"all off, JQX-M1", site("3", "20"), false, "i11300"},
        {"all off, version below 25B", site("1", "25A"), false, "i10100"},
        {"alarm history, type 0 version 2", site("0", "2", [](auto &s) { s.CollectAlarmHistory = -1; }), false,
         "i10100 i11100 i11200"},
        {"alarm history, type 0 version 1", site("0", "1", [](auto &s) { s.CollectAlarmHistory = -1; }), false, "i10100"},
        {"alarm e-mail set without history", site("3", "20"), true, "i11300 i11100 i11200"},
        {"delivery, mass density 1", site("1", "20", [](auto &s) { s.CollectDelivery = -1; s.MassDensity = 1; }), false,
         "i10100 i21500 i20200 i21400"},
        {"delivery, mass density 2", site("1", "20", [](auto &s) { s.CollectDelivery = -1; s.MassDensity = 2; }), false,
         "i10100 i23500 i20200 i23400"},
        {"delivery, mass density 3", site("1", "20", [](auto &s) { s.CollectDelivery = -1; s.MassDensity = 3; }), false,
         "i10100 i20200"},
        {"QEXD compliance, version 14", site("1", "14", [](auto &s) { s.CollectCompliance = -1; s.QEXD = -1; }), false,
         "i10100 i37300"},
        {"QEXD compliance, version 13", site("1", "13", [](auto &s) { s.CollectCompliance = -1; s.QEXD = -1; }), false,
         "i10100 i38300"},
        {"QEXD compliance on JQX-M1", site("D", "14", [](auto &s) { s.CollectCompliance = -1; s.QEXD = -1; }), false,
         "i11300"},
        {"tank test with tanks, type C", site("C", "20", [](auto &s) { s.CollectTankTest = -1; s.TankCount = 2; }), false,
         "i10100 i20700"},
        {"tank test with tanks, type 1", site("1", "20", [](auto &s) { s.CollectTankTest = -1; s.TankCount = 2; }), false,
         "i10100 i20300"},
        {"tank test without tanks", site("1", "20", [](auto &s) { s.CollectTankTest = -1; }), false, "i10100"},
        {"inventory", site("1", "20", [](auto &s) { s.CollectInventory = -1; }), false,
         "i10100 i20100 i50201 i50202 i50203 i50204 i20400"},
        {"tank set-up, version 1", site("1", "1", [](auto &s) { s.CollectTankSetup = -1; }), false, "i10100"},
        {"tank set-up with mass density", site("1", "2", [](auto &s) { s.CollectTankSetup = -1; s.MassDensity = 1; }), false,
         "i10100 i60100 i60200 i60300 i60400 i60700 i61200 i62100 i62200 i62300 i62800 i62900 i61E00 i60900"},
        {"DPX on type 0", site("0", "20", [](auto &s) { s.CollectDPX = -1; }), false, "i10100 iC070000&&iC070001\n\r"},
        {"smart sensors, type 4 filtered", site("4", "20", [](auto &s) { s.CollectSensorTest = -1; s.Smart = -1; }), false,
         "i10100 i31B00"},
        {"smart sensors and vac, type 2 filtered",
         site("2", "20", [](auto &s) { s.CollectSensorTest = -1; s.Smart = -1; s.Vac = -1; }), false, "i10100"},
        {"smart sensors and vac, type 1 unfiltered",
         site("1", "20", [](auto &s) { s.CollectSensorTest = -1; s.Smart = -1; s.Vac = -1; }), false,
         "i10100 i31500 i72900 i72A00 i72B00 i72C00 iB3800 iB3900"},
        {"universal sensors, version 4", site("1", "4", [](auto &s) { s.CollectSensorTest = -1; s.CollectCompliance = -1; s.Universal = -1; }),
         false, "i10100 i34B00"},
        {"ZSLD sump test", site("1", "20", [](auto &s) { s.CollectZorvSumpTest = -1; s.ZSLD = -1; }), false, "i10100 i31900"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole string is compared, so an extra request or a changed order fails just as a
        // missing one does.
        EXPECT_EQ(sequence(c.site, c.emailSet).toStdString(), c.want);
    }
}

TEST(DialInSteps, TankerLoadNameFollowsTheVersion)
{
    auto tanker = [](const char *type, const char *version) {
        SiteSetupRecord s = site(type, version, [](auto &r) { r.CollectTankerLoad = -1; });
        // The last two digits are the step less 49: step 50 gives 01 and step 65 gives 16.
        // request() is called here without filtered(), so the empty result for type 3 comes from
        // the table itself.
        return std::make_pair(DialInSteps::request(50, s, false), DialInSteps::request(65, s, false));
    };
    EXPECT_EQ(tanker("1", "25B"), std::make_pair(QStringLiteral("i39201"), QStringLiteral("i39216")));
    EXPECT_EQ(tanker("1", "25A"), std::make_pair(QStringLiteral("i39101"), QStringLiteral("i39116")));
    // QString compares null and empty as equal, so an empty request of either kind passes.
    EXPECT_EQ(tanker("3", "25B"), std::make_pair(QString(), QString()));
}
