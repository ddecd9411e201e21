/*
 * Decides which commands a manual collection sends to a site's console and starts that collection.
 * ManualCollectionList() works from the site's equipment type, software version, fitted devices
 * and collect flags, and returns set-up commands to send first, a sensor set-up flag and one
 * joined batch. CollectData() resets the shared collection state and the connection view, then
 * queues the set-up requests ahead of the batch. The order of the blocks in the list is the order
 * of the commands in the batch.
 */
#include "ConsoleSetupModel.h"
#include "EmailScreening.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteCollections.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "comm.h"
#include "dbutil.h"
#include "decoders/SystemSetupDecoders.h"
#include "decoders/TankChartDecoders.h"

namespace {
// The "&&"-joined list being built.
struct List {
    QString text;
    // The separator goes between entries only: "i20100" followed by "i20400" gives
    // "i20100&&i20400". Repeats are let through, so i20700 can stand in the batch twice when
    // compliance and tank test are both chosen.
    void add(const QString &command) { text = text.isEmpty() ? command : text + QStringLiteral("&&") + command; }
    // Searches the whole joined text, so a command is also found inside an entry that was added as
    // a group.
    void addOnce(const QString &command)
    {
        if (!text.contains(command)) add(command);
    }
};
bool in(const QString &type, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (type == QLatin1String(c)) return true;
    return false;
}
}

namespace SiteCollections {
ManualCollection ManualCollectionList(const SiteSetupRecord &site, bool emailServerConfigured)
{
    ManualCollection out;
    List L;
    const QString t = site.EquipmentType;
    const bool cf = site.IsComputerFormat;
    const bool m2 = t == QLatin1String("B");
    const int v = comm::VersionValue(site.SoftwareVersion);
    // The first character of the version as a digit: "327" gives 3. An empty version or a leading
    // letter gives 0, which matches none of the heads below.
    const int head = site.SoftwareVersion.isEmpty() ? 0 : site.SoftwareVersion.left(1).toInt();
    const bool m2Head = m2 && (head == 2 || head == 3 || head == 7 || head == 8);
    const bool m8 = in(t, {"E", "4"});
    const bool m1 = in(t, {"3", "D", "C"});
    auto atLeast = [&](const char *ver) {
        return decoders::system::CompareVersionString(site.SoftwareVersion, QLatin1String(ver), 3);
    };
    // Flags are integers and anything but 0 counts as set, -1 included.
    auto on = [](int flag) { return flag != 0; };

    // Goes in ahead of the opening commands below, so it leads the batch.
    if (on(site.CollectSensorTest) && m2Head) L.add("AD0");
    if (cf) {
        // The two conditions exclude each other through m8, so i5BF00 is queued once at most.
        // Types E and 4 get it whatever their version, and they alone ask for the sensor set-up
        // first.
        if (!m8 && atLeast("26")) out.setupFirst << QStringLiteral("i5BF00");
        if (m8) {
            out.setupFirst << QStringLiteral("i5BF00");
            out.sensorSetupFirst = true;
        }
        // Every path of this chain adds at least one command, so the batch is never empty, even
        // with no collect flag set.
        L.add(in(t, {"0", "1", "2"}) ? QStringLiteral("i10100") : QStringLiteral("i11300"));
    } else if (t == QLatin1String("5")) {
        L.add("1A0&&1E0");
    } else if (m2) {
        L.add("1A0");
        if (m2Head) L.add("1E0");
    } else {
        L.add("i11300");
    }
    if (on(site.CollectAdjustedDelivery)) L.add("i20B00");
    if (on(site.CollectDPX)) {
        // The line ending closes a whole group, not each command. For type C the batch holds
        // "iC070000&&iC070001", the ending, "&&", and then the iC03 group with its own ending.
        const QString ends = QStringLiteral("\n\r");
        if (in(t, {"0", "4", "E", "C"})) L.add(QStringLiteral("iC070000&&iC070001") + ends);
        if (t == QLatin1String("C")) L.add(QStringLiteral("iC030001&&iC030002&&iC030003&&iC030004") + ends);
    }
    if (on(site.CollectCompliance)) {
        if (cf && !m1) {
            // Version value 1 takes i20300 and higher ones i20700; a value of 0 gets no tank
            // command here.
            if (site.TankCount > 0 && v == 1) L.add("i20300");
            if (site.TankCount > 0 && v > 1) L.add("i20700");
            if (on(site.Liquid)) L.add("i30100");
            if (on(site.Vapor)) L.add("i30600");
            if (on(site.Groundwater)) L.add("i31100");
            if (v > 1 && on(site.TwoWire)) L.add("i34100");
            if (v > 1 && on(site.ThreeWire)) L.add("i34600");
            if (v > 3 && on(site.Universal)) L.add("i34B00");
            if (on(site.Smart)) L.add("i31500");
            if (on(site.Vac)) L.addOnce("iB3800");
            if (on(site.GEXD)) L.add("i35100");
            // The two QEXD lines split at 14: value 14 asks i37300, value 13 asks i38300, and
            // never both.
            if (v > 13 && on(site.QEXD)) L.add("i37300");
            if (v < 14 && on(site.QEXD)) L.add("i38300");
            if (on(site.WQEXD)) L.add("i38800");
            if (on(site.ZSLD)) L.add("i31900");
        } else if (cf) {
            if (site.TankCount > 0) L.add("i20700");
        } else {
            // Without computer format the version value plays no part. Type B gets no tank command
            // in this block but still gets the device commands below, and type 5 leaves out GEXD
            // and WQEXD.
            if (site.TankCount > 0 && t == QLatin1String("5")) L.add("i20800");
            else if (site.TankCount > 0 && !m2) L.add("i20700");
            if (on(site.Liquid)) L.add("i30100");
            if (on(site.Vapor)) L.add("i30600");
            if (on(site.Groundwater)) L.add("i31100");
            if (on(site.TwoWire)) L.add("i34100");
            if (on(site.ThreeWire)) L.add("i34600");
            if (on(site.Universal)) L.add("i34B00");
            if (t != QLatin1String("5") && on(site.GEXD)) L.add("i35100");
            if (on(site.QEXD)) L.add("i37300");
            if (t != QLatin1String("5") && on(site.WQEXD)) L.add("i38800");
        }
    }
    if (on(site.CollectDelivery)) {
        if (!m2) {
            L.add("i20200");
            // This check is not given the site, so its answer rests on what the tank decoders
            // hold, unlike atLeast(), which compares the site's own version.
            if (decoders::tank::ConsoleVersionAtLeast(QStringLiteral("26")))
                L.add(t == QLatin1String("D") ? QStringLiteral("i23500") : QStringLiteral("i21500"));
        } else {
            L.add("150");
        }
    }
    if (on(site.CollectInventory)) {
        if (!m2) {
            // Mass density adds one command for 1 or 2 and none for other values, placed before
            // the inventory command.
            if (site.MassDensity == 1) L.add("i21400");
            if (site.MassDensity == 2) L.add("i23400");
            L.add("i20100");
            if (cf) {
                L.add("i50201&&i50202&&i50203&&i50204");
                if (m8) L.add("i50205&&i50206&&i50207&&i50208");
                L.add("i20400");
            }
        } else {
            L.add("100");
        }
    }
    if (on(site.CollectLineLeakTest)) {
        if (cf) {
            if (on(site.GEXD)) L.add("i35100");
            if (on(site.QEXD)) L.add(v > 13 ? QStringLiteral("i37300") : QStringLiteral("i38300"));
            if (on(site.WQEXD)) L.add("i38800");
        } else {
            if (t != QLatin1String("5") && on(site.GEXD)) L.add("i35100");
            if (on(site.QEXD)) L.add("i37300");
            if (t != QLatin1String("5") && on(site.WQEXD)) L.add("i38800");
        }
    }
    if (on(site.CollectSensorTest)) {
        if (cf) {
            if (on(site.Liquid)) L.add("i30100");
            if (on(site.Vapor)) L.add("i30600");
            if (on(site.Groundwater)) L.add("i31100");
            if (v > 1 && on(site.TwoWire)) L.add("i34100");
            if (v > 1 && on(site.ThreeWire)) L.add("i34600");
            // The limit here is one higher than in the compliance block: at version value 4,
            // i34B00 is asked for compliance but not for the sensor test.
            if (v > 4 && on(site.Universal)) L.add("i34B00");
            if (on(site.Smart)) L.add("i31500");
            // Compliance may have added this command already, hence addOnce().
            if (on(site.Vac)) L.addOnce("iB3800");
        } else if (!m2) {
            if (on(site.Liquid)) L.add("i30100");
            if (on(site.Vapor)) L.add("i30600");
            if (on(site.Groundwater)) L.add("i31100");
            if (on(site.TwoWire)) L.add("i34100");
            if (on(site.ThreeWire)) L.add("i34600");
        } else if (m2Head) {
            L.add("1E0");
        }
    }
    if (on(site.CollectTankerLoad)) L.add(atLeast("26") ? QStringLiteral("i39200") : QStringLiteral("i39100"));
    if (on(site.CollectTankSetup)) {
        if (cf && !m1) {
            const QString base = QStringLiteral("i60100&&i60200&&i60300&&i60400&&i60700&&i61200&&i62100&&i62200&&i62300&&"
                                                "i62800&&i62900");
            if (v == 1) L.add(base + QStringLiteral("&&iL0500"));
            else if (v > 1) L.add(base);
            // The "m8 ||" tests here and below let types E and 4 through whatever their version
            // value.
            if (m8 || v > 15) L.add("i60900");
            if (v > 23) L.add("i61D00");
            if (site.MassDensity != 0) L.add("i61E00");
            if (m8 || atLeast("25B")) L.add("i21700");
            if (on(site.Liquid)) L.add("i70200");
            if (on(site.Vapor)) L.add("i70700");
            if (on(site.Groundwater)) L.add("i71200");
            if (on(site.TwoWire) && (m8 || v > 1)) L.add("i74200");
            if (on(site.ThreeWire) && (m8 || v > 1)) L.add("i74700");
            if (v > 4 && on(site.Universal)) L.add("i74C00");
            if (v != 1 && on(site.Smart)) L.add("i72200");
            if (v != 1 && on(site.GEXD)) L.add("i76000");
            if (on(site.QEXD) && (m8 || v > 6)) L.add("i78200");
            if (v > 9 && on(site.WQEXD)) L.add("i7A200");
            L.add(m8 || v > 14 ? QStringLiteral("i51700") : QStringLiteral("i50500"));
        } else if (m1) {
            L.add("i60100&&i60200&&i60400&&i60700&&i60900&&i61200&&i62100&&i62300&&i62800&&i62900");
        } else if (!m2) {
            L.add("i60100&&i60200");
            if (t != QLatin1String("5")) L.add("i60700");
        } else {
            L.add("A30&&A31&&A32&&A33&&A34&&A35&&A36&&A37&&A38");
        }
    }
    if (on(site.CollectTankTest)) {
        // The || binds before the ?:, so i20300 is left for version value 1 outside the four
        // listed types: type 0 with value 1 gets i20300, type E with value 1 gets i20700.
        if (cf) L.add(in(t, {"3", "C", "E", "4"}) || v != 1 ? QStringLiteral("i20700") : QStringLiteral("i20300"));
        else if (t == QLatin1String("5")) L.add("i20800");
        else if (!m2) L.add("i20700");
    }
    if (on(site.CollectZorvSumpTest) && v != 1 && on(site.ZSLD)) L.addOnce("i31900");
    if (cf && !m1 && !m8 && atLeast("25")) L.add("iV4900&&iV4A00");
    // A configured mail server is reason enough to fetch the alarm history, even when the site's
    // own flag is off; type B follows its flag alone.
    if (!m2 && (on(site.CollectAlarmHistory) || emailServerConfigured)) L.add("i11100&&i11200");
    if (m2 && on(site.CollectAlarmHistory)) {
        L.add("140");
        if (m2Head) L.add("1G0");
    }
    out.batch = L.text;
    return out;
}

// Works on the current site and returns once the requests are queued. The controls are disabled
// here and not enabled again in this function.
void CollectData(RequestEngine &engine)
{
    const SiteSetupRecord &site = CurrentSite();
    RequestEngineState &s = engine.state();
    SiteSEtupADOR::bSiteSetUpCollected() = true;
    s.BatchEndState = 2;
    consoleSetupModel().liveTanks.M2ActiveTankCount = 0;
    engine.host().clearConnectionList();
    engine.host().showConnectionView();
    engine.print(StringTable::text(3665));
    engine.host().enableControls(false);

    const ManualCollection list = ManualCollectionList(site, General::IsEmailServerConfigured());
    for (const QString &c : list.setupFirst) engine.addRequests(RequestType::Setup, c);
    if (list.sensorSetupFirst) dbutil::QueueSensorSetupRequests();
    if (site.CollectCompliance != 0 || site.CollectSensorTest != 0) {
        // Cleared before the set-up requests are queued, so that a mark left by an earlier
        // collection does not carry over into this one.
        dbutil::ZorvFollowUpQueued() = false;
        dbutil::QueueZorvSetupRequests();
    }
    engine.addRequests(RequestType::ManualCollect, list.batch + QStringLiteral("++"));
    s.RequestRetriesLeft = 2;
}
}
