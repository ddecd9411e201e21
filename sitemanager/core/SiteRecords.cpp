/*
 * Adds, relabels, marks as removed and looks up rows of [Site Setup]. AddNewSiteSetup runs its
 * insert directly and hands a failure back, which lets a caller place it in a larger transaction,
 * whereas ModifySiteLabel and DeleteSiteSetup first check that the table opens and then run their
 * statement as a unit of their own. The lookups tell failure only through a special result or
 * through outputs left untouched.
 */
#include "SiteRecords.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "TableEdit.h"

namespace {
// Both writers cut to this width, but the lookups compare the text as given. A 70-character label
// is stored as 60 characters and is then not found by its full text.
constexpr int kLabelWidth = 60;
const QString kModule = TableEdit::kSiteSetupADOR;

// The columns a new row copies from the record, in the order they are written.
QVariantList copiedValues(const SiteSetupRecord &r, const QString &label)
{
    // Values are bound by position, so this list must keep the order of the first 49 columns in
    // kInsertSite. A new column needs its name, its placeholder and its value at the same place;
    // swapping two entries would store them in each other's column without an error.
    return {r.CollectionTypeId, label.left(kLabelWidth), r.EquipmentType, r.DispType, r.Units, r.SoftwareVersion,
            r.Language, r.DateFormat, r.TimeFormat, qint16(r.SecurityEnabled), r.SecurityCode, r.ConnectionType,
            r.COMPort, r.ModemCOMPort, r.DataSpeed, r.ModemSpeed, r.DataBits, r.DataParity, r.DataStopBits,
            qint16(r.DialTone), r.DataDialPrefix, r.DataDialNumber, r.DataDialPostfix, r.InactivityTimeout,
            qint16(r.InactivityTimeLimit), r.SessionTimeout, qint16(r.SessionTimeLimit),
            qint16(r.CollectAdjustedDelivery), qint16(r.CollectAlarmHistory), qint16(r.CollectDPX),
            qint16(r.CollectCompliance), qint16(r.CollectDelivery), qint16(r.CollectInventory),
            qint16(r.CollectLineLeakTest), qint16(r.CollectSensorTest), qint16(r.CollectTankerLoad),
            qint16(r.CollectTankSetup), qint16(r.CollectTankTest), qint16(r.CollectZorvSumpTest),
            qint16(r.CollectDCAlarmHistory), qint16(r.CollectDCRegulatory), qint16(r.CollectDCFlow),
            qint16(r.StartupView), r.TCPAddress, r.TCPPort, r.ModemName, r.DataDialSwitch, r.ModemInit,
            r.MassDensity};
}

// The last seven columns are not copied from the record but get the constants at the end, in
// order: [Remove] 0, [SiteETXEnabled] 0, then 3, 0, 3, 0 for the two computer and two display
// columns, and [Site Set Up Collected] 0.
const char *const kInsertSite =
    "INSERT INTO [Site Setup] ([Collection Type Id], [Label], [Type], [DispType], [Units], [Software Version],"
    " [Language], [Date Format], [Time Format], [Security Enabled], [Security Code], [Connection Type], [COM Port],"
    " [Modem COM Port], [Data Speed], [Modem Speed], [Data Bits], [Data Parity], [Data Stop Bits], [Dial Tone],"
    " [Data Dial Prefix], [Data Dial Number], [Data Dial Postfix], [Inactivity Timeout], [Inactivity Time Limit],"
    " [Session Timeout], [Session Time Limit], [Collect Adjusted Delivery], [Collect Alarm History], [Collect DPX],"
    " [Collect Compliance], [Collect Delivery], [Collect Inventory], [Collect Line Leak Test],"
    " [Collect Sensor Test], [Collect Tanker Load], [Collect Tank Setup], [Collect Tank Test],"
    " [Collect Zorv Sump Test], [Collect DC Alarm History], [Collect DC Regulatory], [Collect DC Flow],"
    " [StartupView], [TCPAddress], [TCPPort], [Modem Name], [Data Dial Switch], [Modem Init], [MassDensity],"
    " [Remove], [SiteETXEnabled], [SiteETXComputer1], [SiteETXComputer2], [SiteETXDisplay1], [SiteETXDisplay2],"
    " [Site Set Up Collected])"
    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
    " 0, 0, 3, 0, 3, 0, 0)";

// A box site: the number its [DispType] begins with is not 0.
bool dispTypeIsBox(const QVariant &dispType) { return dispType.isValid() && !dispType.isNull() && PollDB::IsBoxSite(dispType); }

// The whole trimmed text must be a number: " 12 " gives 12, "12a" fails. `id` is meaningful only
// when this returns true.
bool siteIdOf(const QString &text, qint32 &id)
{
    bool ok = false;
    id = text.trimmed().toInt(&ok);
    return ok;
}
}

namespace SiteSEtupADOR {
namespace Steps {
// Only the statement, without the table check or a unit, so that the caller decides which
// transaction it belongs to.
bool DeleteSiteSetup(qint32 siteId, ErrorReport::Failure &f)
{
    return TableEdit::Exec(QStringLiteral("UPDATE [Site Setup] SET [Collection Type Id] = 0, [Remove] = 1"
                                          " WHERE [Site ID] = ?"),
                           {siteId}, f);
}
}

qint32 AddNewSiteSetup(const SiteSetupRecord &record, const QString &label, ErrorReport::Failure *failure)
{
    ErrorReport::Failure f;
    if (!OmbrixADODB::IsOpen() && !OmbrixADODB::OpenConnection()) {
        f = {QStringLiteral("Ombrix"), -2147467259, QStringLiteral("The database is not open")};
    } else if (TableEdit::Exec(QString::fromLatin1(kInsertSite), copiedValues(record, label), f)) {
        // Has to follow the insert directly, since another insert on the connection would replace
        // the id.
        const qint64 id = OmbrixADODB::LastInsertId();
        if (id > 0)
            return qint32(id);
        f = {QStringLiteral("Ombrix"), -2147467259, QStringLiteral("The new site row has no id")};
    }
    // Written only on the failing paths; after success the caller's `failure` keeps its earlier
    // content.
    if (failure)
        *failure = f;
    return 0;
}

void ModifySiteLabel(qint32 siteId, const QString &label)
{
    if (!TableEdit::TableOpens(QStringLiteral("[Site Setup]")))
        return;
    TableEdit::Run(kModule, QStringLiteral("ModifySiteLabel"), [&](ErrorReport::Failure &f) {
        return TableEdit::Exec(QStringLiteral("UPDATE [Site Setup] SET [Label] = ? WHERE [Site ID] = ?"),
                               {label.left(kLabelWidth), siteId}, f)
            ? TableEdit::Unit::Done : TableEdit::Unit::Failed;
    });
}

void DeleteSiteSetup(qint32 siteId)
{
    if (!TableEdit::TableOpens(QStringLiteral("[Site Setup]")))
        return;
    TableEdit::Run(kModule, QStringLiteral("DeleteSiteSetup"), [&](ErrorReport::Failure &f) {
        return Steps::DeleteSiteSetup(siteId, f) ? TableEdit::Unit::Done : TableEdit::Unit::Failed;
    });
}

qint32 GetSiteIdFromLabel(const QString &label)
{
    Recordset rs;
    // No order is requested, so among sites sharing a label the row the database returns first
    // decides.
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Site Id] FROM [Site Setup] WHERE [Label] = ?"), rs, {label})
        || rs.eof())
        return -99;
    return qint32(rs.integer(QStringLiteral("Site Id"), -99));
}

void GetSiteConnectInfo(const QString &siteId, QString &label, QString &phone, QString &tcpAddress, bool &boxSite)
{
    qint32 id = 0;
    // An id that is no number leaves every output as it was, so callers must set them beforehand.
    if (!siteIdOf(siteId, id))
        return;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Label], [Connection Type], [Data Dial Prefix],"
                                                    " [Data Dial Number], [TCPAddress], [DispType]"
                                                    " FROM [Site Setup] WHERE [Site Id] = ?"),
                                     rs, {id})
        || rs.eof())
        return;
    if (!rs.value(QStringLiteral("Label")).isNull())
        label = rs.text(QStringLiteral("Label")).trimmed();
    // Blanks are removed throughout before the comparison, so a padded "2 " still counts as a
    // modem site.
    const QString connection = rs.text(QStringLiteral("Connection Type")).remove(QLatin1Char(' '));
    if (connection == QLatin1String("2")) {
        const QString prefix = rs.text(QStringLiteral("Data Dial Prefix")).trimmed();
        // The comma appears only with a prefix: prefix "9" and number "123" give "9,123", no
        // prefix gives "123".
        phone = (prefix.isEmpty() ? QString() : prefix + QLatin1Char(','))
            + rs.text(QStringLiteral("Data Dial Number")).trimmed();
    } else if (connection == QLatin1String("3") && !rs.value(QStringLiteral("TCPAddress")).isNull()) {
        tcpAddress = rs.text(QStringLiteral("TCPAddress")).trimmed();
    }
    // There is no branch that sets false, so a caller that reuses its variable for several sites
    // has to reset it.
    if (dispTypeIsBox(rs.value(QStringLiteral("DispType"))))
        boxSite = true;
}
}

namespace ombrixdb {
qint32 LookupSiteIdByLabel(const QString &label)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Site ID] FROM [Site Setup] WHERE [Label] = ? ORDER BY [Site ID]"),
                                     rs, {label}))
        return 0;
    qint32 id = 0;
    // Each row overwrites the last and ids ascend, so the highest id wins: sites 4 and 9 with one
    // label give 9.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        id = qint32(rs.integer(QStringLiteral("Site ID")));
    return id;
}
}
