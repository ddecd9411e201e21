#pragma once
#include "KelmoOwner.h"
#include "KelmoState.h"
#include <QObject>
#include <QString>
#include <QTimer>

// The site-box link: the servlet calls that turn the web application's connector to the box on and
// off, fetch its logs and parse them, and the status words the web application sends back.
namespace modKelmo {
// The reply body of a servlet call through the program's HTTP control ("" when it failed or
// there is no control).
QString OpenServletURL(const QString &url);

bool TurnConnectorOn(qint32 siteId, const QString &modemName = QString());
bool TurnConnectorOff(qint32 siteId);
// Codes 13, 14, 15: the result comes later as a status word (or the watchdog ends the wait).
bool CallTriggerServlet(int code, qint32 siteId);
// Codes 7, 8: the servlet answers when its work is done.
bool CallParseServlet(int code, qint32 siteId);
// Code 9; `command` 0 none, 1 cmd_PurgeOne, 2 cmd_PurgeAll, 3 Abort.
bool CallParseTransactionServlet(int code, qint32 siteId, int command);

// One status line of the web application.
void ProcessStatusMessage(const QString &text);
// The text of a dial-up result code of the web application's modem link to the box (and its
// error-log entry).
QString MapDUNS_RCtoStr(const QString &code);

// The box-data steps for the current site (the polling pass, "Refresh Data").
bool GetEventLogFromBox();
bool GetTransactionLogFromBox();
bool ParseAlarmDataInVorn();
bool ParseRegulatoryDataInVorn();
bool ParseFlowDataInVorn();

// One tick of the owner's always-on one-second timer: counts the wait of the current step.
void WatchdogTick();
// The pause after a log is fetched, while the web application updates its database (5 s; tests
// shorten it).
void setDatabaseUpdatePause(int ms);
int databaseUpdatePause();
}

// The always-on one-second timer of an owner: the watchdog of the box steps.
class BoxWatchdog : public QObject {
    Q_OBJECT
public:
    explicit BoxWatchdog(QObject *parent = nullptr);
    void setInterval(int ms) { m_timer.setInterval(ms); }

signals:
    // After each watchdog tick.
    void ticked();

private:
    QTimer m_timer;
};
