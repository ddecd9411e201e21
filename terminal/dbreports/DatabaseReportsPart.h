#pragma once
#include "TerminalWindows.h"
#include "frmReports.h"
#include <QPointer>

// The database reports button's part of the site window's factory: the report window for the
// site, filling the terminal program's own report databases; the site window comes back when it
// unloads, and its caption flashes while the console reports a lamp or beeper alarm.
class DatabaseReportsPart : public TerminalWindowsPart {
public:
    bool openDatabaseReports(const QString &tag, const QString &name) override;

    frmReports *window() const { return m_window; }

private:
    QPointer<frmReports> m_window;
};
