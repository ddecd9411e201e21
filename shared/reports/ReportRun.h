#pragma once
#include "RunContext.h"

// A report request of the report window: the period check, the report database emptied and
// filled for every site in scope, the site copy, and the hand-off of the template to a viewer.
class ReportRun {
public:
    ReportRun(ReportState &state, ReportRunHost &host) : m_state(state), m_host(host) {}

    // One request for the chosen type; the compliance report runs its three to five reports.
    void runRequest(int type);
    // One run: report `index` (1 to count) of the request's `count`.
    void RunReport(int type, int count, int index);
    // Checks the period of the up-downs and sets the period variables; false when the end lies
    // before the start (after the notice for the day and later fields).
    bool SetReportPeriod();

    // The template file of a type for a site language code.
    QString templateFile(int type, int languageCode) const;
    // Whether the last run stopped on a failed statement.
    bool lastRunFailed() const { return m_lastFailed; }

private:
    // Opens the type's report database on the report connection, attaches the main database and
    // empties it; on failure the message names the file that could not be used.
    bool OpenReportDatabase(RunContext &run, int type);
    void ShowDateRangeError();
    void message(const QString &prompt, int style = 0);
    void runSitePass(RunContext &run, int type, qint32 siteId);
    QList<qint32> scope(RunContext &run, bool &ok);

    ReportState &m_state;
    ReportRunHost &m_host;
    bool m_lastFailed = false;
};
