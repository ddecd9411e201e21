#pragma once
#include <QString>
#include <QUrl>

// The addresses of the web application's pages and servlets.
namespace modURL {
// The pages and servlets, by their codes.
enum ServletCode : int {
    AlarmsPage = 0,
    ReportsPage = 1,
    MainPage = 2,
    UpdateSite = 3,
    DelSite = 4,
    ConnectorOn = 5,
    ConnectorOff = 6,
    ParseAlarmData = 7,
    ParseRegulatoryData = 8,
    ParseTransactionData = 9,
    PurgeAlarmData = 10,
    PurgeRegulatoryData = 11,
    PurgeFlowData = 12,
    ConfigurationTrigger = 13,
    EventLogTrigger = 14,
    TransactionLogTrigger = 15,
    UnviewedAlarmsExist = 16,
    SiteIsActive = 17,
};

// The optional parts of a URL's query; a missing one adds nothing. `command` and `listenerPort`
// add nothing when 0.
struct UrlArgs {
    qint32 siteId = 0;
    bool hasSiteId = false;
    qint32 storeId = 0;
    bool hasStoreId = false;
    QString siteName, phone, ip, modem;
    bool hasSiteName = false, hasPhone = false, hasIp = false, hasModem = false;
    int command = 0;
    int listenerPort = 0;

    UrlArgs &site(qint32 id) { siteId = id; hasSiteId = true; return *this; }
    UrlArgs &store(qint32 id) { storeId = id; hasStoreId = true; return *this; }
    UrlArgs &name(const QString &v) { siteName = v; hasSiteName = true; return *this; }
    UrlArgs &dial(const QString &v) { phone = v; hasPhone = true; return *this; }
    UrlArgs &address(const QString &v) { ip = v; hasIp = true; return *this; }
    UrlArgs &modemName(const QString &v) { modem = v; hasModem = true; return *this; }
    UrlArgs &withCommand(int c) { command = c; return *this; }
    UrlArgs &port(int p) { listenerPort = p; return *this; }
};

// "HTTP://" + the status listener's local address (LOCALHOST when none is known, with an error-log
// entry) + the HTTP port + the path and query of the code.
QString GetURL(int code, const UrlArgs &args = {});
// Where GetURL's addresses point: the web application's host and HTTP port (no log entry).
QUrl WebApplicationAddress();
// True when `url` is of the web application itself: http, https, ws or wss to its host and port.
bool IsWebApplicationURL(const QUrl &url);
// The setting Vorn\HTTPPort with a leading ":" (empty when the setting is empty).
QString GetHTTPPortText();
// Keeps letters, digits and ! ' ( ) * - . _ `; every other character, control characters included,
// becomes "%" and two upper-case hex digits of its Latin-1 code (the last two of a larger code).
QString URLEncode(const QString &value);
// The path of a code ("" for an unknown one), the simulation paths when `simulated`.
QString ServletPath(int code, bool simulated);
}
