/*
 * Runs a report request from the chosen period to the open viewer. runRequest calls RunReport once
 * per report type, which checks the period, opens and empties the report database, runs the type's
 * steps for each site, commits, closes the connection and only then opens the viewer. RunContext
 * carries the transaction and a failed flag through all of this: once failed is set, the remaining
 * site steps are skipped and the refill is rolled back.
 */
#include "ReportRun.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "ReportFills.h"
#include "ReportIdLists.h"
#include "ReportList.h"
#include "ReportTypes.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>

Q_LOGGING_CATEGORY(lcReports, "ombrix.reports")

QString &strReportDbSuffix()
{
    // One suffix for the whole program, returned by reference so that a caller can set it;
    // OpenReportDatabase adds it to the database name of the type.
    static QString suffix;
    return suffix;
}

using ReportTypes::Step;

bool RunContext::beginTransaction()
{
    inTransaction = OmbrixADODB::NewDBConnection().transaction();
    if (!inTransaction)
        failed = true;
    return inTransaction;
}

// An open transaction is committed even when failed is already set, so the caller has to test
// failed first, as RunReport does. With no transaction open the flag alone gives the answer.
bool RunContext::commitTransaction()
{
    if (!inTransaction)
        return !failed;
    inTransaction = false;
    if (!OmbrixADODB::NewDBConnection().commit())
        failed = true;
    return !failed;
}

// Marks the run as failed even when no transaction is open.
void RunContext::rollbackTransaction()
{
    if (inTransaction)
        OmbrixADODB::NewDBConnection().rollback();
    inTransaction = false;
    failed = true;
}

void ReportRun::message(const QString &prompt, int style)
{
    modModelessMsgBox::ModelessMsgBox(prompt, style, LoadResString(1006));
}

// A compliance request is a series of three to five reports: 6, 7 and 9, then 22 and 23 when the
// state has their sensors. Each run is told the length of the series and its place in it, and a
// failed one does not stop those after it.
void ReportRun::runRequest(int type)
{
    if (type == ReportTypes::kCompliance) {
        QList<int> types{6, 7, 9};
        if (m_state.bVacSensors)
            types << 22;
        if (m_state.bZsldSensors)
            types << 23;
        int index = 1;
        for (int t : types) {
            m_state.nReportType = qint16(t);
            RunReport(t, int(types.size()), index++);
        }
        return;
    }
    m_state.nReportType = qint16(type);
    RunReport(type, 1, 1);
}

void ReportRun::ShowDateRangeError()
{
    m_host.setBusy(false);
    message(LoadResString(3002), 16);
    m_host.setProgressVisible(false);
}

// The hours and dates in m_state change only when the check accepts the period; a refused one
// leaves the earlier values.
bool ReportRun::SetReportPeriod()
{
    switch (ReportPeriod::check(m_state.start, m_state.end)) {
    case ReportPeriod::Check::Refused:
        return false;
    case ReportPeriod::Check::RefusedWithNotice:
        ShowDateRangeError();
        return false;
    case ReportPeriod::Check::Accepted:
        break;
    }
    m_host.setProgressVisible(true);
    m_host.BumpProgress();
    m_state.nStartHour24 = qint16(ReportPeriod::hour24(m_state.start.hour, m_state.start.ampm));
    m_state.nEndHour24 = qint16(ReportPeriod::hour24(m_state.end.hour, m_state.end.ampm));
    m_state.dtStartDate = ReportPeriod::moment(m_state.start);
    m_state.dtEndDate = ReportPeriod::moment(m_state.end);
    m_host.BumpProgress();
    return true;
}

// On success the connection stays open with the main database attached, a transaction begun and
// the type's tables passed to Empty. Each false return goes through cannotUse, which closes the
// connection and tells the user. RunReport still tests run.failed afterwards, as the result of
// Empty is not part of the return value.
bool ReportRun::OpenReportDatabase(RunContext &run, int type)
{
    const ReportTypes::TypeInfo *info = ReportTypes::info(type);
    m_state.strReportDbName = info ? info->dbBase + strReportDbSuffix() : QString();
    const QString file = OmbrixADODB::GetDSNDatabasePath(m_state.strReportDbName);
    auto cannotUse = [&](const QString &path) {
        OmbrixADODB::CloseNewDBConnection();
        message(path + QLatin1Char(' ') + LoadResString(4763) + QLatin1Char('\n') + LoadResString(4765));
        return false;
    };
    if (!info)
        return cannotUse(file);
    // A data source whose file is gone is pointed at the file of the data folder again.
    if (!QFileInfo::exists(file))
        ODBC_DSN::RemoveDSN(m_state.strReportDbName);
    if (!OmbrixADODB::OpenNewDBConnection(m_state.strReportDbName))
        return cannotUse(OmbrixADODB::GetDSNDatabasePath(m_state.strReportDbName));
    // Attaching a missing file would create an empty one.
    if (!QFileInfo(m_state.strMainDbPath).isFile()
        || !OmbrixADODB::ExecuteSqlNoRetNewDB(QStringLiteral("ATTACH DATABASE ? AS ") + RunContext::kMain,
                                              {m_state.strMainDbPath}))
        return cannotUse(m_state.strMainDbPath);
    // The whole refill is one transaction: a run that fails leaves the previous report whole.
    if (!run.beginTransaction())
        return cannotUse(file);
    ReportFills(run).Empty(info->emptyTables);
    return true;
}

QString ReportRun::templateFile(int type, int languageCode) const
{
    const ReportTypes::TypeInfo *info = ReportTypes::info(type);
    return m_state.strBasePath + QStringLiteral("/reports/") + (info ? info->templateBase : QString())
         + ReportTypes::languageSuffix(languageCode) + QStringLiteral(".rpt");
}

// A single site needs no query. A group whose query finds no site gives an empty list with `ok`
// true, which does not fail the run.
QList<qint32> ReportRun::scope(RunContext &run, bool &ok)
{
    ok = true;
    if (m_state.strNodeKind == QLatin1String("S"))
        return {m_state.lNodeId};
    QList<qint32> sites = ReportList::scopeSites(m_state.lNodeId, &ok);
    if (!ok)
        run.failed = true;
    return sites;
}

// Works through the steps in the order the type's entry lists them and stops before the next one
// once the run has failed. info is not null here because OpenReportDatabase refuses a type without
// an entry. A new Step needs a case below, or the loop passes over it silently.
void ReportRun::runSitePass(RunContext &run, int type, qint32 site)
{
    ReportIdLists lists(run);
    ReportFills fills(run);
    const ReportTypes::TypeInfo *info = ReportTypes::info(type);
    for (Step step : info->steps) {
        if (run.failed)
            return;
        switch (step) {
        case Step::LoadTankIdList: lists.LoadTankIdList(site); break;
        case Step::LoadProductIdList: lists.LoadProductIdList(site); break;
        case Step::LoadLineIdList: lists.LoadLineIdList(site); break;
        case Step::LoadSensorIdList: lists.LoadSensorIdList(site); break;
        case Step::LoadZorvSensorIdList: lists.LoadSensorIdListByType(site, 28, 8); break;
        case Step::LoadPumpIdList: lists.LoadPumpIdList(site); break;
        case Step::LoadRelayIdList: lists.LoadRelayIdList(site); break;
        case Step::LoadInputIdList: lists.LoadInputIdList(site); break;
        case Step::LoadContactIdList: lists.LoadContactIdList(site); break;
        case Step::LoadCommIdList: lists.LoadCommIdList(site); break;
        case Step::CopyTankSetup: fills.CopyTankSetup(); break;
        case Step::CopyProductSetup: fills.CopyProductSetup(); break;
        case Step::CopySensorSetup: fills.CopySensorSetup(); break;
        case Step::CopyLineSetup: fills.CopyLineSetup(); break;
        case Step::CopyPumpSetup: fills.CopyPumpSetup(); break;
        case Step::CopyRelaySetup: fills.CopyRelaySetup(); break;
        case Step::CopyInputSetup: fills.CopyInputSetup(); break;
        case Step::CopyContactSetup: fills.CopyContactSetup(); break;
        case Step::CopyCommSetup: fills.CopyCommSetup(); break;
        case Step::CopyHoses: fills.CopyHoses(site); break;
        case Step::CopyCustomAlarms: fills.CopyCustomAlarms(site); break;
        case Step::Fill: fills.Fill(type, site); break;
        case Step::ConsoleSetupRow: fills.AddSiteIdReportRow(10, site); break;
        }
    }
}

void ReportRun::RunReport(int type, int count, int index)
{
    m_host.setProgress(0);
    m_host.setBusy(true);
    // The destructor clears the busy state on each way out of the function.
    struct Idle {
        ReportRunHost &host;
        ~Idle() { host.setBusy(false); }
    } idle{m_host};
    if (index > 1)
        m_host.waitSeconds(1);
    auto stopWithBar = [&](const QString &prompt) {
        m_host.setProgress(0);
        m_host.setProgressVisible(false);
        if (!prompt.isEmpty())
            message(prompt);
    };
    RunContext run{m_state, m_host};
    m_lastFailed = false;
    // A refused period does not count as a failed run: m_lastFailed stays false.
    if (!SetReportPeriod()) {
        stopWithBar(QStringLiteral("Bad Date Range"));
        return;
    }
    if (!OpenReportDatabase(run, type)) {
        // No prompt, because OpenReportDatabase has already shown its message.
        stopWithBar(QString());
        m_lastFailed = true;
        return;
    }
    bool scopeOk = true;
    // After a failure the list stays empty, so no site is filled and the run goes straight on to
    // the rollback.
    const QList<qint32> sites = run.failed ? QList<qint32>() : scope(run, scopeOk);
    const QString language = sites.isEmpty() ? QString() : SiteSEtupADOR::GetSiteLanguage(sites.first());
    for (qint32 site : sites) {
        runSitePass(run, type, site);
        m_host.BumpProgress();
        if (run.failed)
            break;
    }
    ReportFills(run).CopySiteSetup();
    // A run that has failed does not reach the commit, and a commit that fails marks the run as
    // failed too, so neither gets to the viewer.
    if (run.failed || !run.commitTransaction())
        run.rollbackTransaction();
    // The viewer is given the database by name further down, when the refill is committed and this
    // connection is closed.
    OmbrixADODB::CloseNewDBConnection();
    m_lastFailed = run.failed;
    if (run.failed) {
        // The access layer has reported the statement; a viewer would show partial rows.
        qCWarning(lcReports) << "report" << type << "not shown: a statement of its run failed";
        m_host.setProgressVisible(false);
        return;
    }
    // The first site's language picks the template for the whole report, even when a group holds
    // sites with other languages. A language that is no number counts as 0.
    const QString file = templateFile(type, language.trimmed().toInt());
    const bool dpxInScope = m_state.strNodeKind == QLatin1String("S") ? m_state.reportSiteDpx : m_state.bAnyDpx;
    // Type 0 without DPX in the scope ends here with no message and no viewer, although the
    // database has been refilled.
    if (type == 0 && !dpxInScope)
        return;
    // A missing template is reported to the user, but m_lastFailed stays false because the refill
    // itself succeeded.
    if (QFileInfo(file).isFile()) {
        m_host.OpenReportViewer(file, LoadResString(ReportTypes::info(type)->previewTitle), m_state.strReportDbName);
        m_host.ShowReportViewer(count, index);
    } else {
        message(file + QLatin1Char(' ') + LoadResString(4763) + QLatin1Char('\n') + LoadResString(4765));
    }
}
