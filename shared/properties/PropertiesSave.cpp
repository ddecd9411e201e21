/*
 * Writes the site properties to the database in separate steps: the site's row, the looks of its
 * tanks and its polling queue. The first two edit open recordsets, while the queue is deleted and
 * filled again inside a transaction. QueueRebuildWanted holds the rule for when that rebuild is
 * due; RebuildSiteQueue does not check it itself.
 */
#include "PropertiesSave.h"
#include "ErrorReport.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "SiteSEtupADOR.h"
#include "TankSetupArrays.h"

namespace PropertiesSave {
namespace {
const QString kModule = QStringLiteral("frmProperties");
const QString kFunction = QStringLiteral("SaveSiteProperties");

// Hands on the result of the report, so a caller can report and return in one statement.
bool reportFailure(const QString &what)
{
    return ErrorReport::report(ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259, what}, kModule, kFunction);
}
}

bool WriteSiteRow(qint32 siteId, const QList<Column> &columns)
{
    Recordset rs;
    if (!SiteSEtupADOR::OpenSiteSetupForEdit(siteId, rs))
        return false; // the access layer has reported it
    // Checked before any column is set, since without a current row there is nothing to edit.
    if (rs.eof())
        return reportFailure(QStringLiteral("The site %1 has no row in [Site Setup]").arg(siteId));
    for (const Column &c : columns)
        rs.setValue(c.name, c.value);
    if (!rs.update())
        return reportFailure(rs.lastError());
    rs.close();
    return true;
}

bool WriteTankLooks(qint32 siteId, const TankLooks &looks)
{
    Recordset rs;
    if (!SiteSEtupADOR::OpenTankSetupForEdit(siteId, rs))
        return false;
    auto &arrays = TankSetupArrays();
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 n = rs.integer(QStringLiteral("Tank Number"));
        // The range test must come before looks[n]: the array has 33 places, 0 to 32, and place 0
        // is not used. Rows of inactive tanks keep their stored looks.
        if (n < 1 || n > 32 || rs.integer(QStringLiteral("Active Flag")) <= 0)
            continue;
        const TankLook &l = looks[n];
        // The shared arrays get the same values as the row, so code that draws from them needs no
        // new read of the table.
        arrays.TankColorFill[n] = l.fill;
        arrays.TankColorEmpty[n] = l.empty;
        arrays.TankColorLevel[n] = l.level;
        arrays.TankColorText[n] = l.text;
        arrays.TankColorBackground[n] = l.back;
        arrays.TankGraphicsStyle[n] = l.style;
        rs.setValue(QStringLiteral("Color - Fill"), l.fill);
        rs.setValue(QStringLiteral("Color - Empty"), l.empty);
        rs.setValue(QStringLiteral("Color - Level"), l.level);
        rs.setValue(QStringLiteral("Color - Text"), l.text);
        rs.setValue(QStringLiteral("Color - Background"), l.back);
        rs.setValue(QStringLiteral("Graphics Style"), l.style);
        if (!rs.update()) {
            reportFailure(rs.lastError());
            break;
        }
    }
    rs.close();
    return true;
}

bool RebuildSiteQueue(qint32 siteId, qint32 collectionTypeId, const QString &consoleType, bool boxSite,
                      bool setUpCollected)
{
    return OmbrixADODB::InTransaction(kFunction, [&] {
        // Deleting first keeps a rebuild from doubling the site's rows. A false from this function
        // makes the transaction fail, which brings the deleted rows back.
        if (!OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Polling Queue] WHERE [Site ID] = ?"), {siteId}))
            return false;
        // Types 0 and 1 end here with success, so the deletion stands and the site has no queue
        // rows.
        if (collectionTypeId <= 1)
            return true;
        return PollDB::InsertPeriodicQueueItems(collectionTypeId, siteId, consoleType, boxSite, setUpCollected)
            && PollDB::InsertMonthlyQueueItems(collectionTypeId, siteId, consoleType, boxSite, setUpCollected);
    });
}

bool QueueRebuildWanted(qint32 siteId, bool rebuildQueue, bool setUpCollected, bool boxSite)
{
    // With boxSite true the other three values do not matter. Otherwise all three conditions must
    // hold: a changed type on site 5 whose set-up is not collected gives false.
    return (siteId != 1 && rebuildQueue && setUpCollected) || boxSite;
}
}
