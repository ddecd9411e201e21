#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class RequestEngine;
struct SiteSetupRecord;

// The site window's own collections while its link is up: "Collect Data" and the polling pass
// over the site's due [Polling Queue] rows. The command lists are pure functions of the site.
namespace SiteCollections {

// What "Collect Data" queues: requester-4 lists first, then one batch for requester 6.
struct ManualCollection {
    QStringList setupFirst;        // each queued by itself with requester 4
    bool sensorSetupFirst = false; // the sensor set-up follow-ups before the batch
    QString batch;                 // the commands joined by "&&" (without the closing "++")
};
ManualCollection ManualCollectionList(const SiteSetupRecord &site, bool emailServerConfigured);
// The button: queues the batch with its end marker and shows the connection view.
void CollectData(RequestEngine &engine);

// What a polling item of a data type asks for.
struct PollingPlan {
    enum Outcome { Queue, Finish, Fail, FinishThenFail, SiteSetupFile, CustomCommand, BoxData };
    Outcome outcome = Fail;
    QStringList commands;                             // each queued with the item's requester
    QList<std::pair<QString, QString>> ifNotQueued;   // command, search text
    bool clearTankSetupArray = false;
};
PollingPlan PollingItemPlan(const SiteSetupRecord &site, const QString &dataType, const QString &storageType,
                            int requester);

// One step of the site window's timer: takes the next due item when none is in process.
void ProcessPollingQueue(RequestEngine &engine);
// Finishes the current item without console work.
void SkipPollingItem(RequestEngine &engine);

// [Command_Name] and [Command] of the CustomCommands row of that data type (empty when none).
QString GetCustomCommandName(int dataType);
QString GetCustomCommandText(const QString &dataType);
// The capture file of a custom command item: txtfiles below the base folder, the name made valid
// for a file name (so it never leaves that folder), the site id, the time. Empty when that file
// cannot be made (the folder cannot be made or written, the name is too long for the file system):
// the reason is written to the program's error log and given in `why`.
QString CustomCommandFilePath(const QString &commandName, qint32 siteId, QString *why = nullptr);
}
