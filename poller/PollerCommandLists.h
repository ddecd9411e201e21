#pragma once
#include <QString>
#include <QStringList>
#include <functional>

struct SiteSetupRecord;

// What the poller asks a console: the first commands of a run by console type, and the command
// lists of each data kind by console-type group, software version and feature flags. The lists
// are data (PollerCommandLists.cpp); this is the poller's own set, apart from the site window's.
namespace PollerCommandLists {

// The text queued with requester 4 when the link comes up.
QString FirstRequestsText(const QString &consoleType);

struct Plan {
    enum Outcome {
        Queue,         // queue `texts`, each by itself, with the item's requester
        Skip,          // the console type does not serve the kind: finished without console work
        NoList,        // no command list for the site: failure 13
        SiteSetupFile, // kind 11: the site set-up text file
        BoxData,       // kinds 14 to 16 of a site-box site: fetched through the web application
        Custom,        // a custom kind with capture-file storage: its CustomCommands text
    };
    Outcome outcome = NoList;
    int label = 0;       // string number of the step label; 0 leaves the label as it is
    QString labelPrefix; // written in front of the label text
    QStringList texts;
    bool clearTankSetupArray = false;
};

// Whether a text holding the command was queued earlier in the run.
using SentTest = std::function<bool(const QString &command)>;

// The plan of an item of that [Data Type] and storage requester (7, 8 or 9) for the site as it
// stands now.
Plan ItemPlan(const SiteSetupRecord &site, const QString &dataType, int requester, const SentTest &wasSent);
}
