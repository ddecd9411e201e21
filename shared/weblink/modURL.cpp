/*
 * Builds the web application's addresses and tells whether an address belongs to it. GetURL joins
 * a host, a port, a path from ServletPath or a setting, and a query made of the filled parts of
 * UrlArgs. WebApplicationAddress gives the same host and port alone, and IsWebApplicationURL
 * compares against that. The host is looked up anew on each call, so a changed listener address
 * takes effect at the next one.
 */
#include "modURL.h"
#include "GeneralSettings.h"
#include "KelmoState.h"
#include "SettingsStore.h"
#include "modErrorLog.h"

namespace modURL {
namespace {
const QString kVorn = QStringLiteral("Vorn");
const QString kMainFrame = QStringLiteral("/vornOmbrixWebApp/main_frame.jsp");

QString setting(const char *key)
{
    return SettingsStore::GetSetting(SettingsStore::kApp, kVorn, QLatin1String(key)).trimmed();
}

// Codes 39 to 42 are ' ( ) * and 95 to 122 run from _ through z. Since % (37), & (38), + (43) and
// = (61) fall outside the ranges, an encoded value cannot end its own key or start another.
bool kept(uint c)
{
    return c == 33 || (c >= 39 && c <= 42) || c == 45 || c == 46 || (c >= 48 && c <= 57) || (c >= 65 && c <= 90)
           || (c >= 95 && c <= 122);
}

// The host of the addresses: the status listener's local address, empty when none is known.
QString ownHost() { return modKelmo::vars().LocalIPText; }

// The separator goes in only between parts, so the query never starts with one and GetURL can put
// the ? in front.
void add(QString &query, const QString &part)
{
    if (!query.isEmpty()) query += QLatin1Char('&');
    query += part;
}
}

QString ServletPath(int code, bool simulated)
{
    // These servlets have a simulated twin: connectorOn gives /vornwebapp/connectorOn, or
    // /vornSimWebApp/connectorOn_s when simulated. The paths made by app ignore the flag.
    const auto box = [simulated](const char *name) {
        return simulated ? QStringLiteral("/vornSimWebApp/") + QLatin1String(name) + QStringLiteral("_s")
                         : QStringLiteral("/vornwebapp/") + QLatin1String(name);
    };
    const auto app = [](const char *name) { return QStringLiteral("/vornOmbrixWebApp/") + QLatin1String(name); };
    switch (code) {
    // The three pages share one path; GetURL sets the main page apart from the other two by the
    // Command in the query.
    case AlarmsPage:
    case ReportsPage:
    case MainPage: return kMainFrame;
    case UpdateSite: return app("UpdateSite");
    case DelSite: return app("DelSite");
    case ConnectorOn: return box("connectorOn");
    case ConnectorOff: return box("connectorOff");
    case ParseAlarmData: return app("ParseAlarmData");
    case ParseRegulatoryData: return app("ParseRegulatoryData");
    case ParseTransactionData: return app("ParseTransactionData");
    case PurgeAlarmData: return app("PurgeAlarmData");
    case PurgeRegulatoryData: return app("PurgeRegulatoryData");
    case PurgeFlowData: return app("PurgeFlowData");
    case ConfigurationTrigger: return box("KL_cfg_trigger");
    case EventLogTrigger: return box("KL_ev_trigger");
    case TransactionLogTrigger: return box("KL_tr_trigger");
    case UnviewedAlarmsExist: return app("UnviewedAlarmsExist");
    case SiteIsActive: return app("SiteIsActive");
    default: return QString();
    }
}

QString GetHTTPPortText()
{
    const QString port = setting("HTTPPort");
    // Both 8080 and :8080 in the setting give :8080. An empty setting stays empty, so the address
    // then has no port part at all.
    if (port.isEmpty() || port.startsWith(QLatin1Char(':'))) return port;
    return QLatin1Char(':') + port;
}

QString URLEncode(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        const uint c = ch.unicode();
        if (kept(c)) {
            out += ch;
        } else {
            // The padding keeps two digits for codes below 16: a line feed (10) gives A, then 0A,
            // and is written as %0A.
            const QString hex = QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            out += QLatin1Char('%') + hex.right(2);
        }
    }
    return out;
}

QString GetURL(int code, const UrlArgs &a)
{
    QString path = ServletPath(code, General::IsKelmoSimulated());
    QString query;
    if (code == AlarmsPage || code == ReportsPage || code == MainPage) {
        // The page code is the index here, so AlarmsPage, ReportsPage and MainPage must stay 0, 1
        // and 2 in this order.
        static const char *const keys[] = {"AlarmsURL", "ReportsURL", "MainURL"};
        const QString own = setting(keys[code]);
        // A path from the settings replaces the shared frame, and no default Command is added to
        // it.
        if (own.isEmpty()) query = code == MainPage ? QStringLiteral("Command=main") : QStringLiteral("Command=alarm");
        else path = own;
    }
    if (a.hasSiteId) add(query, QStringLiteral("SiteID=") + QString::number(a.siteId));
    if (a.hasStoreId) add(query, QStringLiteral("StoreId=") + QString::number(a.storeId));
    if (a.hasSiteName) add(query, QStringLiteral("SiteName=") + URLEncode(a.siteName));
    if (a.hasPhone) add(query, QStringLiteral("Phone=") + URLEncode(a.phone));
    if (a.hasIp) add(query, QStringLiteral("IP=") + URLEncode(a.ip));
    // Commands start at 1 and the array at 0, so 2 picks cmd_PurgeAll; a value outside 1 to 3 adds
    // nothing.
    if (a.command >= 1 && a.command <= 3) {
        static const char *const commands[] = {"cmd_PurgeOne", "cmd_PurgeAll", "Abort"};
        add(query, QStringLiteral("Command=") + QLatin1String(commands[a.command - 1]));
    }
    if (a.listenerPort != 0) add(query, QStringLiteral("OmbrixPort=") + QString::number(a.listenerPort));
    if (a.hasModem) add(query, QStringLiteral("Modem=") + URLEncode(a.modem));
    if (!query.isEmpty()) path += QLatin1Char('?') + query;

    const QString host = ownHost();
    if (!host.isEmpty()) return QStringLiteral("HTTP://") + host + GetHTTPPortText() + path;
    // Nothing is shown to the user here: the note is for the log only.
    modErrorLog::LogError(QStringLiteral("General Errors"), QStringLiteral("GetURL"),
                          QStringLiteral("tLocalIP not set, using LOCALHOST"), QString());
    return QStringLiteral("HTTP://LOCALHOST") + GetHTTPPortText() + path;
}

QUrl WebApplicationAddress()
{
    const QString host = ownHost();
    return QUrl(QStringLiteral("HTTP://") + (host.isEmpty() ? QStringLiteral("LOCALHOST") : host) + GetHTTPPortText());
}

bool IsWebApplicationURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    if (!secure && scheme != QLatin1String("http") && scheme != QLatin1String("ws")) return false;
    const QUrl own = WebApplicationAddress();
    // An address of our own that does not parse, for example because of a bad port setting,
    // matches nothing.
    if (!own.isValid() || own.host().isEmpty() || url.host().compare(own.host(), Qt::CaseInsensitive) != 0) return false;
    // A missing port counts as the default of the scheme. With no HTTPPort set our own port is 80,
    // so http without a port matches while https without one (443) does not.
    return url.port(secure ? 443 : 80) == own.port(80);
}

QString GetSiteURLPrefix(int code)
{
    // The site is the last key of a query that has no other arguments.
    return GetURL(code, UrlArgs().site(0)).chopped(1);
}
}
