/*
 * Chooses the commands a console is asked when its set-up is collected, by equipment type,
 * computer format, quick connect and software version. QueueSetupCollectionRequests opens the
 * collection; on a first full run in computer format it queues only the opening part, and
 * SetupChainReply adds the family's remaining lists once the deciding reply has been handled. The
 * current site record and the engine state carry the choice from one call to the next.
 */
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "comm.h"
#include "dbutil.h"
#include "decoders/SystemSetupDecoders.h"
#include "GeneralSettings.h"

namespace {
bool isOneOf(const QString &type, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (type == QLatin1String(c)) return true;
    return false;
}
void queue(RequestEngine &engine, const QString &commands) { engine.addRequests(RequestType::Setup, commands); }
// Compares the version text itself, because VersionValue drops the letter: "25A" and "25B" both
// give 25.
bool versionAtLeast(const QString &version)
{
    return decoders::system::CompareVersionString(CurrentSite().SoftwareVersion, version, 3);
}

// The decoders and the site row made ready for a console without computer format.
void prepareNonComputerCollection()
{
    // Has to run before the first command is queued, because addRequests can send at once and the
    // reply is decoded against this context.
    SiteSetupRecord &site = CurrentSite();
    parser::context().ParseSiteID = site.SiteID;
    site.SoftwareVersion = QStringLiteral("0");
    dbutil::SaveSoftwareVersion();
    // Copied before the record's language becomes "1", so that collectionStartReset still gets the
    // language the site had.
    const QString languageBefore = site.Language;
    consoleSetupModel().collectionStartReset(site.Units, languageBefore);
    site.Language = QStringLiteral("1");
    dbutil::SaveUnits();
    SiteSEtupADOR::ResetSiteFeaturesForCollection();
}
}

namespace comm {
int VersionValue(const QString &softwareVersion) { return int(General::numericValue(softwareVersion)); }

void QueueSetupCollectionRequests(RequestEngine &engine)
{
    const SiteSetupRecord &site = CurrentSite();
    RequestEngineState &s = engine.state();
    const QString type = site.EquipmentType;
    const bool m2OrBox = type == QLatin1String("B") || type == QLatin1String("5");
    if (site.IsComputerFormat && !site.QuickConnect) {
        queue(engine, QStringLiteral("i90700"));
        if (isOneOf(type, {"4", "E"})) {
            queue(engine, QStringLiteral("i53100&&i87100&&i53700&&i53800&&i90700"));
            s.bModelCheckPending = true;
        } else if (isOneOf(type, {"0", "1", "2"})) {
            s.bModelCheckPending = true;
            queue(engine, QStringLiteral("i53100&&i53799&&i53899&&i90200"));
            // SetupChainReply returns early once the collection is marked done, so a repeated
            // collection queues the family's lists here; on a first run they wait for the i90200
            // reply.
            if (s.bSetupCollectionDone) QueueJQXM5SetupRequests(engine);
        } else if (isOneOf(type, {"3", "D", "C"})) {
            s.bModelCheckPending = false;
            queue(engine, QStringLiteral("i90200"));
            if (s.bSetupCollectionDone) QueueJQXM1SetupRequests(engine);
        }
        queue(engine, QStringLiteral("i50201&&i50202&&i50203&&i50204"));
        if (isOneOf(type, {"4", "E"})) {
            queue(engine, QStringLiteral("i50205&&i50206&&i50207&&i50208"));
            // SetupChainReply looks for this text in the head to know that the opening part is
            // through; it acts on it for types 4 and E only.
            s.SetupListLastCommand = QStringLiteral("i50208");
        } else {
            s.SetupListLastCommand = QStringLiteral("i50204");
        }
        return;
    }
    if (site.IsComputerFormat) {
        queue(engine, QStringLiteral("i11300&&&&"));
        return;
    }
    prepareNonComputerCollection();
    if (site.QuickConnect) {
        queue(engine, m2OrBox ? QStringLiteral("1E0&&&&") : QStringLiteral("i11300&&&&"));
        return;
    }
    // Type 5 shares only the closing list with B: it is asked the i503 commands, then i60100,
    // i20100 and i60200, skips i60700 and ends with 1A0 and 1E0.
    const bool m2 = type == QLatin1String("B");
    if (m2) {
        queue(engine, QStringLiteral("A80"));
        queue(engine, QStringLiteral("AD0"));
    }
    queue(engine, m2 ? QStringLiteral("A30") : QStringLiteral("i50301&&i50302&&i50303&&i50304"));
    queue(engine, m2 ? QStringLiteral("A31&&A32&&A33&&A34&&A35&&A36&&A37&&A38&&100")
                     : QStringLiteral("i60100&&i20100&&i60200"));
    if (!m2OrBox) queue(engine, QStringLiteral("i60700"));
    queue(engine, m2OrBox ? QStringLiteral("1A0&&1E0&&&&") : QStringLiteral("i11300&&&&"));
}

// The long list carries the end marker, so what is added after it stands behind the marker in the
// queue. Version "12" gives 12: i60900, the long list with i90500, i76000, i78200, the common
// block with i50500 and i50F00, then i7A200; i61D00 needs 23.
void QueueJQXM5SetupRequests(RequestEngine &engine)
{
    const int v = VersionValue(CurrentSite().SoftwareVersion);
    queue(engine, QStringLiteral("i60900"));
    // Versions 0 and 1 take the list without i90500, i62800 and i62900, but with i10100 at its
    // end.
    if (v > 1)
        queue(engine, QStringLiteral("i90500&&i60100&&i20100&&i60200&&i60300&&i60400&&i60700&&i62100&&i62200&&i62300&&"
                                     "i62400&&i62800&&i62900&&i*0100&&i70100&&i70600&&i71100&&i78100&&i79800&&i79900&&"
                                     "i75100&&i74100&&i74600&&i74B00&&i7A100&&&&"));
    else
        queue(engine, QStringLiteral("i60100&&i20100&&i60200&&i60300&&i60400&&i60700&&i62100&&i62200&&i62300&&i62400&&"
                                     "i*0100&&i70100&&i70600&&i71100&&i78100&&i79800&&i79900&&i75100&&i74100&&i74600&&"
                                     "i74B00&&i7A100&&i10100&&&&"));
    if (v >= 6) queue(engine, QStringLiteral("i76000"));
    if (v >= 7) queue(engine, QStringLiteral("i78200"));
    const QString common = QStringLiteral("i10200&&i70200&&i74700&&i70700&&i71200&&i61200&&i78400&&i75700&&");
    const QString tail = QStringLiteral("i74200&&i74C00&&i7A400&&i50301&&i50302&&i50303&&i50304");
    // The block differs only in its middle: up to 9 it holds i50500, from 10 to 14 i50500 and
    // i50F00, from 15 i51700 and i50F00.
    if (v > 14) {
        queue(engine, common + QStringLiteral("i51700&&i50F00&&") + tail);
        if (v >= 24) queue(engine, QStringLiteral("i72100&&i72200&&iB3500"));
    } else if (v > 9) {
        queue(engine, common + QStringLiteral("i50500&&i50F00&&") + tail);
    } else {
        queue(engine, common + QStringLiteral("i50500&&") + tail);
    }
    if (v >= 10) queue(engine, QStringLiteral("i7A200"));
    if (v >= 23) queue(engine, QStringLiteral("i61D00"));
    if (versionAtLeast(QStringLiteral("25B")))
        for (const char *c : {"i5BF00", "i21900", "i21700", "i56000", "i61E00"}) queue(engine, QLatin1String(c));
}

// The marker closes the list that starts with i60100, so the lists from i74100 on stand behind it.
void QueueJQXM8SetupRequests(RequestEngine &engine)
{
    for (const char *c : {"i60900", "iA0100", "iS5100&&iS5300"}) queue(engine, QLatin1String(c));
    dbutil::QueueZorvProbeRequest();
    for (const char *c :
         {"i80100&&i80200", "i80600&&i80700", "iP0100&&iP0200", "iL0100", "i5G100",
          "i60100&&i20100&&i60200&&i60300&&i60400&&i60700&&i62100&&i62200&&i62300&&i62400&&i62800&&i62900&&i70100&&"
          "i70600&&i71100&&i79800&&i79900&&&&",
          "i74100&&i74600", "iN0300&&i70200&&i74700&&i70700&&i71200&&i61200&&i51700&&i50301&&i50302&&i50303&&i50304",
          "i11100&&i11200", "i5BF00"})
        queue(engine, QLatin1String(c));
    // The type is read at this point, so a correction made by HandleModelCheckReply counts.
    if (CurrentSite().EquipmentType != QLatin1String("E"))
        for (const char *c : {"iL0500", "i78200&&i78100&&i78400", "i37300"}) queue(engine, QLatin1String(c));
    for (const char *c : {"i30100", "i79800&&i79900", "i54500"}) queue(engine, QLatin1String(c));
}

// Type 3 stops at the marker of the third list; C adds a list with a marker of its own, and D
// queues i54500 behind the marker.
void QueueJQXM1SetupRequests(RequestEngine &engine)
{
    const QString type = CurrentSite().EquipmentType;
    queue(engine, QStringLiteral("iA0100"));
    queue(engine, QStringLiteral("i60100&&i20100&&i60200&&i60400&&i60700&&i60900&&i62100&&i62300&&i62400&&i62800&&"
                                 "i62900&&i11300"));
    queue(engine, QStringLiteral("i61200&&i51700&&i50F00&&i50301&&i50302&&i50303&&i50304&&&&"));
    if (type == QLatin1String("C")) queue(engine, QStringLiteral("i79800&&i79900&&&&"));
    if (type == QLatin1String("D")) queue(engine, QStringLiteral("i54500"));
}

void SetupChainReply(RequestEngine &engine, const QString &head)
{
    // Without this return, an i902 reply after the collection would queue the whole family's lists
    // again.
    if (engine.state().bSetupCollectionDone) return;
    const QString type = CurrentSite().EquipmentType;
    // An empty text must not reach the contains test below: a string always contains the empty
    // one, so any reply from a type 4 or E console would start the lists.
    const QString last = engine.state().SetupListLastCommand;
    if (head.contains(QLatin1String("i902"))) {
        if (isOneOf(type, {"D", "3", "C"})) QueueJQXM1SetupRequests(engine);
        else QueueJQXM5SetupRequests(engine);
    } else if (((!last.isEmpty() && head.contains(last)) || head.contains(QLatin1String("i871")))
               && isOneOf(type, {"E", "4"})) {
        QueueJQXM8SetupRequests(engine);
    }
}
}
