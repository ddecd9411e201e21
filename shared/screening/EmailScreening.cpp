/*
 * Decides after an alarm report whether a site's unsent alarm rows stay eligible for e-mail or are
 * marked as never to be sent. ScreenAlarmsForEmail asks configuredForEmail, which climbs the group
 * tree through ancestorIds and looks for an assignment to the site or a group above it, and then
 * setUpNotCollected. These helpers answer yes, no or unknown, so that a failed query is not
 * mistaken for a "no". The public yes/no functions fold unknown into false, which is why the
 * screening uses the helpers directly.
 */
#include "EmailScreening.h"
#include "SentToEmailEngine.h"
#include "ErrorReport.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "modModelessMsgBox.h"
#include <QSet>
#include <QStringList>

namespace General {
namespace {
// Yes or no, or unknown when the database could not answer.
enum class Answer { No, Yes, Unknown };

// The routine's own report: shown in the message box, not logged.
void show(const ErrorReport::Failure &f, const char *function)
{
    modModelessMsgBox::ModelessMsgBox(ErrorReport::ErrorReportText(f, QStringLiteral("General"), QString::fromLatin1(function)),
                                      0, QString());
}

// One query on the main connection; false (reported under `function`) when it failed.
bool query(const QString &sql, const QVariantList &params, Recordset &rs, const char *function)
{
    // The failure is shown to the user here, so callers only have to pass on the unknown answer
    // without a second message.
    ErrorReport::Failure f;
    if (OmbrixADODB::ExecuteStep(sql, params, f, &rs)) return true;
    show(f, function);
    return false;
}

// The ancestor list, or nullopt-like Unknown when a query failed.
Answer ancestorIds(qint32 groupId, QString &list)
{
    QStringList ids;
    QSet<qint32> seen;
    qint32 g = groupId;
    // Group 2 is the root and ends the climb without a query. With 17 under 5 and 5 under 2, the
    // loop collects 17 and 5, and the root added at the end gives "17,5,2".
    while (g != 2) {
        Recordset rs;
        if (!query(QStringLiteral("SELECT [Parent Group ID] FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] = 0"), {g}, rs,
                   "getAncestorGroupIds")) {
            // The list is closed with the root even after a failure, because getAncestorGroupIds
            // returns it whatever the answer is.
            ids << QStringLiteral("2");
            list = ids.join(QLatin1Char(','));
            return Answer::Unknown;
        }
        if (rs.eof() || seen.contains(g)) {
            // A missing group row, or a group that is its own ancestor: the tree is broken.
            ErrorReport::Failure f;
            f.source = Paths::programName();
            f.number = kBrokenTreeError;
            f.description = QStringLiteral("Error In Ancestor Group ID List - Verify [Group Data] Table");
            show(f, "getAncestorGroupIds");
            // A broken tree still counts as answered: the groups found so far and the root are
            // used. If 17 and 5 are each other's parents the list is "17,5,2"; if 17 has no row it
            // is just "2".
            break;
        }
        seen.insert(g);
        ids << QString::number(g);
        // Should a group have several rows, the parent is taken from the last one.
        rs.moveLast();
        g = qint32(rs.integer(QStringLiteral("Parent Group ID")));
    }
    ids << QStringLiteral("2");
    list = ids.join(QLatin1Char(','));
    return Answer::Yes;
}

Answer configuredForEmail(qint32 siteId)
{
    // Tested first, so that without a server the database is not asked and cannot turn the answer
    // into unknown.
    if (!IsEmailServerConfigured()) return Answer::No;
    Recordset rs;
    if (!query(QStringLiteral("SELECT [Group Data].[Group ID] FROM [Group Data] WHERE [Group Data].[Site ID] = ?"), {siteId}, rs,
               "areSiteAndAncestorsConfiguredForEmail"))
        return Answer::Unknown;
    if (rs.eof()) return Answer::No; // a site outside the tree is never e-mailed
    const qint32 group = qint32(rs.integer(QStringLiteral("Group ID")));
    QString list;
    if (ancestorIds(group, list) == Answer::Unknown) return Answer::Unknown;

    // The parameters follow the order of the question marks: the site first, then one for each
    // group. For "17,5,2" the marks are "?,?,?" and the values are the site id, 17, 5 and 2. The
    // type letters in the query keep a site and a group with the same number apart.
    QVariantList params{siteId};
    QStringList marks;
    for (const QString &id : list.split(QLatin1Char(','))) {
        marks << QStringLiteral("?");
        params << id.toLongLong();
    }
    Recordset assignments;
    if (!query(QStringLiteral("SELECT SiteOrGroupID FROM SiteToAlarmGroupToEmailGroupAssociation "
                              "WHERE ((SiteOrGroupID = ?) AND (SiteOrGroupType = 'S')) OR ((SiteOrGroupID IN (")
                   + marks.join(QLatin1Char(',')) + QStringLiteral(")) AND (SiteOrGroupType = 'G'))"),
               params, assignments, "areSiteAndAncestorsConfiguredForEmail"))
        return Answer::Unknown;
    return assignments.eof() ? Answer::No : Answer::Yes;
}

Answer setUpNotCollected(qint32 siteId)
{
    Recordset rs;
    if (!query(QStringLiteral("SELECT [Site Setup].[Site Set Up Collected] FROM [Site Setup] "
                              "WHERE (([Site Setup].[Site Set Up Collected] = -1) AND ([Site Setup].[Site Id] = ?))"),
               {siteId}, rs, "SiteFirstManualDataCollect"))
        return Answer::Unknown;
    // The query looks for the row marked as collected (-1), so finding none means "not collected".
    // A site without a set-up row therefore also answers yes.
    return rs.eof() ? Answer::Yes : Answer::No;
}
} // namespace

bool IsEmailServerConfigured()
{
    return !SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Email"), QStringLiteral("ServerName")).isEmpty();
}

bool areSiteAndAncestorsConfiguredForEmail(qint32 siteId)
{
    // Unknown becomes false here, so a caller cannot tell a failed query from a site without an
    // assignment.
    return configuredForEmail(siteId) == Answer::Yes;
}

QString getAncestorGroupIds(qint32 groupId)
{
    QString list;
    ancestorIds(groupId, list);
    return list;
}

bool SiteFirstManualDataCollect(qint32 siteId)
{
    return setUpNotCollected(siteId) == Answer::Yes;
}

void MarkAllMessagesNotYetSentToEmailAsNeverToBeSent(qint32 siteId)
{
    // The condition on the old value leaves rows that already have another state untouched, so
    // repeating the call changes nothing more.
    OmbrixADODB::ExecuteSQL(QStringLiteral("UPDATE [Alarm Data] SET [Sent To Email Engine] = ? "
                                           "WHERE (([Alarm Data].[Site ID] = ?) AND ([Alarm Data].[Sent To Email Engine] = ?))"),
                            OmbrixADODB::MainConnection(), nullptr,
                            {int(SentToEmailEngine::kNever), siteId, int(SentToEmailEngine::kNotYet)});
}

void ScreenAlarmsForEmail(qint32 siteId)
{
    const Answer configured = configuredForEmail(siteId);
    const bool server = IsEmailServerConfigured();
    // A database that could not answer decides nothing: the rows stay new and are screened again.
    if (configured == Answer::Unknown) return;
    if (configured == Answer::Yes && server) {
        const Answer first = setUpNotCollected(siteId);
        // Keeps the rows both when the set-up has been collected and when that could not be read.
        // Only a definite "not collected" goes on to the marking, as does a site that is not
        // configured.
        if (first != Answer::Yes) return;
    }
    MarkAllMessagesNotYetSentToEmailAsNeverToBeSent(siteId);
}
}
