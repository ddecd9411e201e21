#include "PollerItems.h"
#include "CaptureFiles.h"
#include "PollDB.h"
#include "PollFailures.h"
#include "PollerBoxLink.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "SiteCollections.h"
#include "SiteSEtupADOR.h"
#include "dbutil.h"
#include "SiteSetUp.h"
#include "SiteSetupRecord.h"
#include "decoders/TankConfigDecoders.h"

namespace {
bool in(const QString &type, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (type == QLatin1String(c)) return true;
    return false;
}

// No command list for the item: alarm 13, and the item starts its schedule again from now.
void failItem(RequestEngine &engine)
{
    PollingQueueItem &item = engine.state().CurrentPollingItem;
    engine.failures().recordAlarm(PollFailures::NoCommandList);
    PollDB::RescheduleFromNow(item.ID, item.Period, item.CollectionTypeId);
    engine.state().bPollingItemInProcess = false;
}

int storageRequester(const QString &storageType)
{
    const QString st = storageType.trimmed();
    if (st == QLatin1String("1")) return RequestType::PollTextFile;
    if (st == QLatin1String("2")) return RequestType::PollBoth;
    return RequestType::PollDatabase;
}
}

namespace PollerItems {
QString FirstRequestsText(const QString &t)
{
    if (in(t, {"3", "D", "C"})) return QStringLiteral("i11300&&i90200");
    if (in(t, {"4", "E"})) return QStringLiteral("i10100&&i90700");
    if (in(t, {"0", "1", "2"})) return QStringLiteral("i10100&&i90200");
    if (in(t, {"5", "B"})) return QStringLiteral("1A0&&1E0");
    return QStringLiteral("i11300");
}

void QueueFirstRequests(RequestEngine &engine)
{
    SiteSetupRecord &site = CurrentSite();
    engine.addRequests(RequestType::Setup, FirstRequestsText(site.EquipmentType));
    if (site.IsComputerFormat) return;
    // A console without computer format tells its set-up again in the replies of the run.
    parser::context().ParseSiteID = site.SiteID;
    consoleSetupModel().identification.ConsoleRevisionText1.clear();
    consoleSetupModel().identification.ConsoleRevisionText2.clear();
    site.SoftwareVersion = QStringLiteral("0");
    dbutil::SaveSoftwareVersion();
    SiteSEtupADOR::ResetSiteFeaturesForCollection();
}

Build BuildRequestsForItem(RequestEngine &engine, QSet<qint64> &built)
{
    RequestEngineState &s = engine.state();
    const SiteSetupRecord &site = CurrentSite();
    PollingQueueItem &item = s.CurrentPollingItem;
    item = PollDB::GetCurrentQueueItem(site.SiteID);
    // A row that could not be moved on stays due: the run ends rather than build it again.
    if (!item.Found || built.contains(item.ID)) return Build::NoItem;
    built.insert(item.ID);
    item.Status = QStringLiteral("2");
    PollDB::MarkItemCurrent(item.ID);

    const int requester = storageRequester(item.StorageType);
    bool numeric = false;
    const int d = item.DataType.trimmed().toInt(&numeric);
    // A capture file that cannot be emptied fails the item rather than the run.
    if (requester != RequestType::PollDatabase && numeric && d >= 0 && d <= 9
        && !CaptureFiles::EmptyForItem(d, site.EquipmentType, site.SiteID, true)) {
        failItem(engine);
        return Build::Handled;
    }

    // The site box's own kinds: no console commands.
    if (numeric && d >= 14 && d <= 16) {
        if (!site.IsKelmoSite) {
            failItem(engine);
            return Build::Handled;
        }
        PollerBoxData::Collect(d);
        SiteCollections::SkipPollingItem(engine);
        return Build::Handled;
    }

    using Plan = SiteCollections::PollingPlan;
    const Plan plan = SiteCollections::PollingItemPlan(site, item.DataType, item.StorageType, requester);
    switch (plan.outcome) {
    case Plan::Queue:
        s.bPollingItemInProcess = true;
        if (plan.clearTankSetupArray) decoders::tank::ClearTankSetupArray();
        for (const QString &c : plan.commands) engine.addRequests(requester, c);
        for (const auto &[command, search] : plan.ifNotQueued) engine.addRequestIfNotQueued(requester, command, search);
        return Build::Queued;
    case Plan::Finish:
    case Plan::BoxData: SiteCollections::SkipPollingItem(engine); return Build::Handled;
    case Plan::Fail: failItem(engine); return Build::Handled;
    case Plan::FinishThenFail:
        SiteCollections::SkipPollingItem(engine);
        failItem(engine);
        return Build::Handled;
    case Plan::SiteSetupFile:
        SiteSetUp::WriteSiteSetupFile();
        SiteCollections::SkipPollingItem(engine);
        return Build::Handled;
    case Plan::CustomCommand: break;
    }
    // A custom data kind: its command text, to its own capture file only.
    QStringList parts;
    for (const QString &p : SiteCollections::GetCustomCommandText(item.DataType).split(QStringLiteral("&&")))
        if (!p.trimmed().isEmpty()) parts << p.trimmed();
    const QString file = SiteCollections::CustomCommandFilePath(SiteCollections::GetCustomCommandName(d), site.SiteID);
    if (parts.isEmpty() || file.isEmpty()) {
        failItem(engine);
        return Build::Handled;
    }
    s.CustomCommandFile = file;
    const QString letter(QChar(65 + d));
    s.bPollingItemInProcess = true;
    engine.addRequests(requester, letter + parts.join(QStringLiteral("&&") + letter));
    return Build::Queued;
}
}
