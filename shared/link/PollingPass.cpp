/*
 * Takes a site's next due polling item and turns it into console commands on the request queue.
 * ProcessPollingQueue marks the item, asks PollingItemPlan what to do and carries the plan out;
 * the plan itself queues nothing and touches no item. The item lives in the engine state as
 * CurrentPollingItem, which the skip and fail helpers read from there, so it must be loaded before
 * they are called. bPollingItemInProcess holds off the next item while the current one has
 * requests out.
 */
#include "CaptureFiles.h"
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "PollDB.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteCollections.h"
#include "SiteSetUp.h"
#include "SiteSetupRecord.h"
#include "comm.h"
#include "modErrorLog.h"
#include "modKelmo.h"
#include "decoders/SystemSetupDecoders.h"
#include "decoders/TankConfigDecoders.h"
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <unistd.h>

namespace {
bool in(const QString &type, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (type == QLatin1String(c)) return true;
    return false;
}
// The length test is needed because the comparison goes by text: "57" sorts between "5" and "9"
// and would otherwise pass as a station type.
bool stationType(const QString &t) { return t.size() == 1 && ((t >= "5" && t <= "9") || t == QLatin1String("A")); }

using Plan = SiteCollections::PollingPlan;

// A plan without a single command becomes Fail, so callers can collect commands by the site's
// flags and pass the list on unchecked. A site with nothing fitted then ends in failItem and does
// not stay in process with no reply to wait for.
Plan queued(QStringList commands, QList<std::pair<QString, QString>> ifNotQueued = {})
{
    Plan p;
    p.commands = std::move(commands);
    p.ifNotQueued = std::move(ifNotQueued);
    p.outcome = p.commands.isEmpty() && p.ifNotQueued.isEmpty() ? Plan::Fail : Plan::Queue;
    return p;
}
Plan outcome(Plan::Outcome o)
{
    Plan p;
    p.outcome = o;
    return p;
}
}

namespace SiteCollections {
// Every command starts with a letter for its data type, 0 giving A, 3 giving D and 10 giving K;
// type 23 departs from this and uses N. "&&" joins several commands in one string, each with its
// own letter. The order of the list is the order of queueing. Finish moves the item on without an
// alarm, Fail raises one, and FinishThenFail does both steps.
PollingPlan PollingItemPlan(const SiteSetupRecord &site, const QString &dataType, const QString &storageType,
                            int requester)
{
    const QString t = site.EquipmentType;
    const bool cf = site.IsComputerFormat;
    const bool m2 = t == QLatin1String("B");
    const bool m1 = in(t, {"3", "D", "C"});
    const bool m8 = in(t, {"E", "4"});
    const int v = comm::VersionValue(site.SoftwareVersion);
    const bool tanks = site.TankCount > 0;
    auto on = [](int flag) { return flag != 0; };
    auto atLeast = [&](const char *ver) {
        return decoders::system::CompareVersionString(site.SoftwareVersion, QLatin1String(ver), 3);
    };
    bool numeric = false;
    const int d = dataType.trimmed().toInt(&numeric);
    QStringList c;
    // Text that is no number becomes -1 and so reaches the default case; without this, toInt's 0
    // would select case 0.
    switch (numeric ? d : -1) {
    case 0:
        if (in(t, {"6", "5"})) return outcome(Plan::Finish);
        return queued({"Ai20B00"});
    case 1:
        if (!m2) return queued({"Bi11100&&Bi11200"});
        return queued({consoleSetupModel().identification.M2VersionGroupFlag ? QStringLiteral("B140")
                                                                            : QStringLiteral("B140&&B1G0")});
    case 2:
        if (in(t, {"0", "C", "4", "E"})) return queued({QStringLiteral("CiC070000&&CiC070001\n\r")});
        return outcome(Plan::Finish);
    case 3: {
        QList<std::pair<QString, QString>> once;
        if (cf && !m1) {
            if (tanks && v == 1) c << "Di20300";
            if (tanks && v > 1) c << "Di20700";
            if (on(site.Liquid)) c << "Di30100";
            if (on(site.Vapor)) c << "Di30600";
            if (on(site.Groundwater)) c << "Di31100";
            if (v > 1 && on(site.TwoWire)) c << "Di34100";
            if (v > 1 && on(site.ThreeWire)) c << "Di34600";
            if (v > 3 && on(site.Universal)) c << "Di34B00";
            if (on(site.Smart)) c << "Di31500";
            if (on(site.GEXD)) c << "Di35100";
            // The two QEXD tests split at the version value without a gap or an overlap: 13 asks
            // for 38300, 14 asks for 37300, and never both.
            if (v < 14 && on(site.QEXD)) c << "Di38300";
            if (v > 13 && on(site.QEXD)) c << "Di37300";
            if (on(site.WQEXD)) c << "Di38800";
            // The search text drops the leading "Di", so it is the same "B3800" that case 7 gives
            // for its HiB3800. These commands go in after the ones in c, whatever the order of the
            // flags.
            if (on(site.Vac)) once << std::pair{QStringLiteral("DiB3800"), QStringLiteral("B3800")};
            if (on(site.ZSLD)) once << std::pair{QStringLiteral("Di31900"), QStringLiteral("31900")};
        } else if (cf) {
            if (tanks) c << "Di20700";
        } else {
            if (tanks) c << (t == QLatin1String("5") ? "Di20800" : "Di20700");
            // Station types skip the sensor flags here and are asked about tanks, GEXD and WQEXD
            // alone, type "5" about tanks alone. A type "5" site without tanks therefore leaves c
            // empty, and queued() turns that into Fail.
            if (!stationType(t)) {
                if (on(site.Liquid)) c << "Di30100";
                if (on(site.Vapor)) c << "Di30600";
                if (on(site.Groundwater)) c << "Di31100";
                if (on(site.TwoWire)) c << "Di34100";
                if (on(site.ThreeWire)) c << "Di34600";
                if (on(site.Universal)) c << "Di34B00";
                if (on(site.QEXD)) c << "Di37300";
            }
            if (t != QLatin1String("5") && on(site.GEXD)) c << "Di35100";
            if (t != QLatin1String("5") && on(site.WQEXD)) c << "Di38800";
        }
        return queued(c, once);
    }
    case 4:
        if (m2) return queued({"E150"});
        c << "Ei20200";
        if (site.MassDensity == 1) c << "Ei21500";
        if (site.MassDensity == 2) c << "Ei23500";
        return queued(c);
    case 5:
        if (!m2) {
            if (site.MassDensity == 1) c << "Fi21400";
            if (site.MassDensity == 2) c << "Fi23400";
            c << "Fi20100";
        } else {
            c << "F100";
        }
        if (cf) {
            c << "Fi50201&&Fi50202&&Fi50203&&Fi50204";
            if (m8) c << "Fi50205&&Fi50206&&Fi50207&&Fi50208";
            c << "Fi20400";
        }
        return queued(c);
    case 6:
        // With nothing fitted, a computer-format site gives Fail through queued(), while the other
        // formats below give FinishThenFail.
        if (cf) {
            if (on(site.GEXD)) c << "Gi35100";
            if (v < 14 && on(site.QEXD)) c << "Gi38300";
            if (v > 13 && on(site.QEXD)) c << "Gi37300";
            if (on(site.WQEXD)) c << "Gi38800";
            return queued(c);
        }
        if (stationType(t)) return outcome(Plan::FinishThenFail);
        if (on(site.GEXD)) c << "Gi35100";
        if (on(site.QEXD)) c << "Gi37300";
        if (on(site.WQEXD)) c << "Gi38800";
        return c.isEmpty() ? outcome(Plan::FinishThenFail) : queued(c);
    case 7: {
        if (cf) {
            QList<std::pair<QString, QString>> once;
            if (on(site.Liquid)) c << "Hi30100";
            if (on(site.Vapor)) c << "Hi30600";
            if (on(site.Groundwater)) c << "Hi31100";
            if (v > 1 && on(site.TwoWire)) c << "Hi34100";
            if (v > 1 && on(site.ThreeWire)) c << "Hi34600";
            if (v > 3 && on(site.Universal)) c << "Hi34B00";
            if (on(site.Smart)) c << "Hi31500";
            if (on(site.Vac)) once << std::pair{QStringLiteral("HiB3800"), QStringLiteral("B3800")};
            return queued(c, once);
        }
        if (m2) return outcome(Plan::Finish);
        if (stationType(t)) return outcome(Plan::FinishThenFail);
        if (on(site.Liquid)) c << "Hi30100";
        if (on(site.Vapor)) c << "Hi30600";
        if (on(site.Groundwater)) c << "Hi31100";
        if (on(site.TwoWire)) c << "Hi34100";
        if (on(site.ThreeWire)) c << "Hi34600";
        return queued(c);
    }
    case 8: {
        if (cf && m1) {
            c << "Ii60100&&Ii60200&&Ii60400&&Ii60700&&Ii60900&&Ii61200&&Ii62100&&Ii62300&&Ii62800&&Ii62900";
        } else if (cf && v > 1) {
            c << "Ii60100&&Ii60200&&Ii60300&&Ii60400&&Ii60700&&Ii61200&&Ii62100&&Ii62200&&Ii62300&&Ii62800&&Ii62900";
            if (v > 15) c << (t == QLatin1String("4") ? "IiL0500" : "Ii61D00");
            if (site.MassDensity != 0) c << "Ii61E00" << "Ii60900";
        } else if (cf) {
            c << "Ii60100&&Ii60200&&Ii60300&&Ii60400&&Ii60700&&Ii61200&&Ii62100&&Ii62200&&Ii62300";
        } else if (!m2) {
            c << "Ii60100&&Ii60200";
            if (t != QLatin1String("5")) c << "Ii60700";
        } else {
            c << "IA30&&IA31&&IA32&&IA33&&IA34&&IA35&&IA36&&IA37&&IA38";
        }
        Plan p = queued(c);
        // "1" and "2" set the flag; "0", empty text or text that is no number leaves it off.
        // ProcessPollingQueue acts on it after the commands are queued.
        p.clearTankSetupArray = storageType.trimmed().toInt() != 0;
        return p;
    }
    case 9:
        if (cf) return queued({!m1 && v == 1 ? QStringLiteral("Ji20300") : QStringLiteral("Ji20700")});
        return queued({t == QLatin1String("5") ? QStringLiteral("Ji20800") : QStringLiteral("Ji20700")});
    case 10:
        if (cf && m1) return queued({"Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki51700&&Ki50F00"});
        if (cf && v > 14) return queued({"Ki10200&&Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki51700&&Ki50F00"});
        if (cf && v > 9) return queued({"Ki10200&&Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki50500&&Ki50F00"});
        if (cf) return queued({"Ki10200&&Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki50500"});
        return queued({m2 ? QStringLiteral("KA30") : QStringLiteral("Ki50301&&Ki50302&&Ki50303&&Ki50304")});
    case 11: return outcome(Plan::SiteSetupFile);
    case 12:
        if (stationType(t)) return outcome(Plan::FinishThenFail);
        if (cf && !in(t, {"D", "3"})) return queued({atLeast("26") ? QStringLiteral("Li39200") : QStringLiteral("Li39100")});
        return outcome(Plan::Fail);
    case 14:
    case 15:
    case 16: return cf && site.IsKelmoSite ? outcome(Plan::BoxData) : outcome(Plan::Fail);
    case 23:
        if (stationType(t)) return outcome(Plan::FinishThenFail);
        return on(site.ZSLD) ? queued({"Ni31900"}) : outcome(Plan::Finish);
    default:
        // Data types without a case of their own, such as 13 or 17, are custom commands, and these
        // are polled for a text file alone; with any other requester the item fails.
        return outcome(requester == RequestType::PollTextFile ? Plan::CustomCommand : Plan::Fail);
    }
}

// Moves the current item on without an alarm. Clearing the flag lets the next ProcessPollingQueue
// call take another item; status "3" is set here on the copy in the engine state.
void SkipPollingItem(RequestEngine &engine)
{
    PollingQueueItem &item = engine.state().CurrentPollingItem;
    item.Status = QStringLiteral("3");
    PollDB::ScheduleNextPoll(item.ID, item.Period, item.CollectionTypeId);
    engine.state().bPollingItemInProcess = false;
}

namespace {
// No command could be queued for the item: the site's communication alarm of type 13, and the
// item moved on from now.
void failItem(RequestEngine &engine)
{
    PollingQueueItem &item = engine.state().CurrentPollingItem;
    engine.failures().recordAlarm(13);
    PollDB::RescheduleFromNow(item.ID, item.Period, item.CollectionTypeId);
    engine.state().bPollingItemInProcess = false;
    // With Found false, RequestFailures::pollFailure returns at once, so a later failure does not
    // raise an alarm or reschedule for this item again.
    item.Found = false;
}

// A column name cannot be a bound value, so it is put into the statement text; the callers below
// pass fixed names, and a new caller must do the same. The data type is bound. A failed query and
// a missing row both give an empty string.
QString customValue(const char *column, int dataType)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(QStringLiteral("SELECT [%1] FROM [CustomCommands] WHERE [DataType] = ?").arg(QLatin1String(column)));
    q.addBindValue(dataType);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}
}

QString GetCustomCommandName(int dataType) { return customValue("Command_Name", dataType); }
QString GetCustomCommandText(const QString &dataType) { return customValue("Command", dataType.trimmed().toInt()); }

// Returns an empty string when the replies could not be captured; the reason is then logged and
// also copied to why, unless that is null. Callers must test for the empty path before they queue
// anything.
QString CustomCommandFilePath(const QString &commandName, qint32 siteId, QString *why)
{
    QString fault;
    const QString folder = Paths::subFolder(QStringLiteral("txtfiles"));
    const QString name = CaptureFiles::CustomCommandFileName(commandName, siteId, Clock::now());
    if (folder.isEmpty()) {
        // The folder's own write fault is asked for first as the more exact reason; the general
        // text stands in when there is none.
        fault = Paths::writeFault(QDir(Paths::baseFolder()).filePath(QStringLiteral("txtfiles")), QStringLiteral("the capture folder"));
        if (fault.isEmpty()) fault = QStringLiteral("the capture folder txtfiles cannot be created");
    } else {
        // The file system's limit counts bytes, not characters: 200 letters of two bytes each make
        // 400 and fail a limit of 255. pathconf gives -1 on an error or when there is no fixed
        // limit, and 255 is used then.
        const qsizetype bytes = QFile::encodeName(name).size();
        const long most = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        if (bytes > (most > 0 ? most : 255))
            fault = QStringLiteral("its file name %1 is %2 bytes long, and the file system takes at most %3")
                        .arg(name).arg(bytes).arg(most > 0 ? most : 255);
    }
    if (fault.isEmpty()) return QDir(folder).filePath(name);
    modErrorLog::LogError(QString(), QStringLiteral("SiteCollections:CustomCommandFilePath"),
                          QStringLiteral("The replies of the custom command \"%1\" cannot be captured.").arg(commandName), fault);
    if (why) *why = fault;
    return QString();
}

// Handles at most one item per call and returns at once while an earlier one is in process. Every
// path past the marking must queue requests, move the item on or fail it, or the item would stay
// marked as polling.
void ProcessPollingQueue(RequestEngine &engine)
{
    RequestEngineState &s = engine.state();
    if (s.bPollingItemInProcess) return;
    const SiteSetupRecord &site = CurrentSite();
    // A reference into the engine state: the assignments below replace the shared item that the
    // helpers and the failure handling read.
    PollingQueueItem &item = s.CurrentPollingItem;
    item = PollDB::GetNextDueItem(site.SiteID);
    if (!item.Found || item.DateTime > Clock::now()) return;
    PollDB::MarkDueItemsInProcess(site.SiteID);
    // Read again after the marking, so the storage type, data type and period used below come from
    // this row and not from the first lookup.
    item = PollDB::GetCurrentQueueItem(site.SiteID);
    if (!item.Found) return;
    item.Status = QStringLiteral("2");
    PollDB::MarkItemPolling(item.ID);

    const QString st = item.StorageType.trimmed();
    const int requester = st == QLatin1String("1") ? RequestType::PollTextFile
                          : st == QLatin1String("2") ? RequestType::PollBoth
                                                     : RequestType::PollDatabase;
    const int d = item.DataType.trimmed().toInt();
    // Emptied before anything is queued, so that no reply to this poll can be in the file yet.
    // Custom commands lie above 9 and get a file path of their own further down.
    if ((requester == RequestType::PollTextFile || requester == RequestType::PollBoth) && d >= 0 && d <= 9)
        CaptureFiles::EmptyForItem(d, site.EquipmentType, site.SiteID, false);

    const PollingPlan plan = PollingItemPlan(site, item.DataType, item.StorageType, requester);
    auto queueAll = [&] {
        // Set before the first request goes in, so the item already counts as in process while its
        // commands are being added.
        s.bPollingItemInProcess = true;
        for (const QString &c : plan.commands) engine.addRequests(requester, c);
        for (const auto &[command, search] : plan.ifNotQueued) engine.addRequestIfNotQueued(requester, command, search);
    };
    switch (plan.outcome) {
    case PollingPlan::Queue:
        queueAll();
        if (plan.clearTankSetupArray) decoders::tank::ClearTankSetupArray();
        break;
    case PollingPlan::Finish: SkipPollingItem(engine); break;
    case PollingPlan::BoxData:
        // The box's data, fetched and parsed by the web application; the item finishes either way.
        if (d == 16) {
            // Parsing runs only after a successful fetch. A failed one still reaches
            // SkipPollingItem and raises no alarm here.
            if (modKelmo::GetTransactionLogFromBox()) modKelmo::ParseFlowDataInVorn();
        } else if (modKelmo::GetEventLogFromBox()) {
            if (d == 14) modKelmo::ParseAlarmDataInVorn();
            else modKelmo::ParseRegulatoryDataInVorn();
        }
        SkipPollingItem(engine);
        break;
    case PollingPlan::Fail: failItem(engine); break;
    case PollingPlan::FinishThenFail:
        // The order matters: both calls schedule the item, failItem's reschedule from now comes
        // last, and it also leaves Found false.
        SkipPollingItem(engine);
        failItem(engine);
        break;
    case PollingPlan::SiteSetupFile:
        SiteSetUp::WriteSiteSetupFile();
        // The file is written on the spot and no request is queued, so bPollingItemInProcess is
        // never set and need not be cleared.
        PollDB::ScheduleNextPoll(item.ID, item.Period, item.CollectionTypeId);
        break;
    case PollingPlan::CustomCommand: {
        QStringList parts;
        // Blank parts are dropped, so a doubled or trailing "&&" does not produce a command made
        // of the letter alone.
        for (const QString &p : GetCustomCommandText(item.DataType).split(QStringLiteral("&&"), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) parts << p.trimmed();
        if (parts.isEmpty()) {
            failItem(engine);
            break;
        }
        // Set before queueing, because the replies need their file as soon as they come in.
        s.CustomCommandFile = CustomCommandFilePath(GetCustomCommandName(d), site.SiteID);
        if (s.CustomCommandFile.isEmpty()) { // its replies would be lost: the item fails, the reason logged
            failItem(engine);
            break;
        }
        const QString letter(QChar(65 + d));
        s.bPollingItemInProcess = true;
        // The first letter is put in front and the separator carries the others: data type 17
        // gives R, so parts X1 and X2 become "RX1&&RX2".
        engine.addRequests(requester, letter + parts.join(QStringLiteral("&&") + letter));
        break;
    }
    }
}
}
