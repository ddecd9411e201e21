#include "PollerItems.h"
#include "CaptureFiles.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "PollDB.h"
#include "PollFailures.h"
#include "PollerBoxLink.h"
#include "PollerCommandLists.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteCollections.h"
#include "SiteSEtupADOR.h"
#include "SiteSetUp.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "dbutil.h"
#include "decoders/TankConfigDecoders.h"
#include "modErrorLog.h"
#include <QFile>

namespace {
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

// The texts stripped of the blanks around each command, every command behind the letter.
QString customText(const QString &commands, QChar letter)
{
    QStringList parts;
    for (const QString &p : commands.split(QStringLiteral("&&")))
        if (!p.trimmed().isEmpty()) parts << p.trimmed();
    if (parts.isEmpty()) return QString();
    return letter + parts.join(QStringLiteral("&&") + letter);
}
}

namespace PollerItems {
void QueueFirstRequests(RequestEngine &engine)
{
    SiteSetupRecord &site = CurrentSite();
    engine.addRequests(RequestType::Setup, PollerCommandLists::FirstRequestsText(site.EquipmentType));
    if (site.IsComputerFormat) return;
    // A console without computer format tells its set-up again in the replies of the run.
    parser::context().ParseSiteID = site.SiteID;
    consoleSetupModel().identification.ConsoleRevisionText1.clear();
    consoleSetupModel().identification.ConsoleRevisionText2.clear();
    site.SoftwareVersion = QStringLiteral("0");
    dbutil::SaveSoftwareVersion();
    SiteSEtupADOR::ResetSiteFeaturesForCollection();
}

Build BuildRequestsForItem(RequestEngine &engine, QSet<qint64> &built,
                           const std::function<void(const QString &)> &setStepLabel)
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
    using Plan = PollerCommandLists::Plan;
    const Plan plan = PollerCommandLists::ItemPlan(site, item.DataType, requester,
                                                   [&engine](const QString &c) { return engine.wasCommandSent(c); });
    if (plan.label != 0) setStepLabel(plan.labelPrefix + StringTable::text(plan.label));
    // A capture file that cannot be emptied fails the item rather than the run.
    if (requester != RequestType::PollDatabase && numeric && d >= 0 && d <= 9
        && !CaptureFiles::EmptyForItem(d, site.EquipmentType, site.SiteID, true)) {
        failItem(engine);
        return Build::Handled;
    }
    if (plan.clearTankSetupArray) decoders::tank::ClearTankSetupArray();

    switch (plan.outcome) {
    case Plan::Queue:
        s.bPollingItemInProcess = true;
        for (const QString &text : plan.texts) engine.addRequests(requester, text);
        return Build::Queued;
    case Plan::Skip: SiteCollections::SkipPollingItem(engine); return Build::Handled;
    case Plan::NoList: failItem(engine); return Build::Handled;
    case Plan::SiteSetupFile:
        SiteSetUp::WriteSiteSetupFile();
        SiteCollections::SkipPollingItem(engine);
        return Build::Handled;
    case Plan::BoxData:
        if (!site.IsKelmoSite) {
            failItem(engine);
            return Build::Handled;
        }
        PollerBoxData::Collect(d);
        SiteCollections::SkipPollingItem(engine);
        return Build::Handled;
    case Plan::Custom: break;
    }
    // A custom data kind: its command text, to its own capture file only.
    const QString name = SiteCollections::GetCustomCommandName(d);
    setStepLabel(name);
    const QString text = customText(SiteCollections::GetCustomCommandText(item.DataType), QChar(65 + d));
    const QString file = SiteCollections::CustomCommandFilePath(name, site.SiteID);
    if (text.isEmpty() || file.isEmpty()) {
        failItem(engine);
        return Build::Handled;
    }
    // The item's file starts empty: its replies are appended to it one by one.
    QFile emptied(file);
    if (!emptied.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        modErrorLog::LogError(site.Label, QStringLiteral("PollerItems:CustomCommand"),
                              QStringLiteral("Err: 0 Desc: The capture file %1 cannot be emptied: %2").arg(file, emptied.errorString()),
                              QStringLiteral("The item fails."));
        failItem(engine);
        return Build::Handled;
    }
    emptied.close();
    s.CustomCommandFile = file;
    s.bPollingItemInProcess = true;
    engine.addRequests(requester, text);
    return Build::Queued;
}
}
