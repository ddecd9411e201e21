/*
 * Sends requests to the web application's servlets and judges each by the text of its reply. The
 * requests go through `open` on one of three separate controls, so an alarm check, a site update
 * and a parse do not wait for each other's control. A failed update or deletion is logged and
 * shown in a message; the parse replies are left to the caller to judge.
 */
#include "VornServlets.h"
#include "GeneralText.h"
#include "SiteManagerState.h"
#include "SiteRecords.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modKelmo.h"
#include "modModelessMsgBox.h"
#include "modURL.h"

VornServlets::VornServlets(SiteManagerState &state, QObject *parent)
    : QObject(parent)
    , inetCheckForAlarms(this)
    , inetUpdateVorn(this)
    , inetParse(this)
    , m_state(state)
{
    // An earlier request is waited for in 30-ms looks, 30 s at most, then cancelled.
    for (ServletFetcher *f : {&inetCheckForAlarms, &inetUpdateVorn, &inetParse})
        f->setBusyWait(30, 1000);
}

// An empty reply holds no such word, so a request that failed on the way is treated like one the
// servlet refused.
bool VornServlets::succeeded(const QString &reply) { return reply.toUpper().contains(QLatin1String("SUCCESS")); }

void VornServlets::useLocalAddress() const
{
    // The address goes into variables shared with modURL's callers, so this has to run before
    // GetURL builds an address. An empty local address leaves the earlier value in place.
    if (!m_state.tLocalIP.isEmpty())
        modKelmo::vars().LocalIPText = m_state.tLocalIP;
}

QString VornServlets::siteUrl(int code, qint32 siteId) const
{
    useLocalAddress();
    return modURL::GetURL(code, modURL::UrlArgs().site(siteId));
}

QString VornServlets::open(ServletFetcher &control, const QString &url)
{
    QString reply = control.OpenURL(url);
    return General::RemoveLineFeeds(reply);
}

// `message` is taken by value because the pointer to the log file is added to it, and only when
// there is an entry to look up.
void VornServlets::reportFailure(const QString &logName, const QString &place, QString message, const QString &reply)
{
    // LogError gives false when the entry was written.
    if (!modErrorLog::LogError(logName, place, message, reply))
        message += QStringLiteral("\r\nSee ") + modErrorLog::GetLogFileName(logName) + QStringLiteral(" for details.");
    modModelessMsgBox::ModelessMsgBox(message, 0, StringTable::text(1006));
}

void VornServlets::UpdateSiteInVorn(const QString &siteId, const QString &siteName, const QString &phone, const QString &ip)
{
    // The id goes into the address only as a whole number.
    const qint32 id = siteId.trimmed().toInt();
    useLocalAddress();
    const QString url = modURL::GetURL(modURL::UpdateSite, modURL::UrlArgs().site(id).name(siteName).dial(phone).address(ip));
    const QString reply = InetUpdateVornOpenURL(url);
    if (succeeded(reply))
        return;
    reportFailure(siteName, QStringLiteral("UpdateSiteInVorn"),
                  QStringLiteral("Error updating site [") + siteName + QStringLiteral("] in Vorn."), reply);
}

void VornServlets::DeleteSiteFromVorn(const QString &siteId)
{
    const QString reply = InetUpdateVornOpenURL(siteUrl(modURL::DelSite, siteId.trimmed().toInt()));
    if (succeeded(reply))
        return;
    // The caller gives only the id, so the label for the log and the message is looked up, and
    // only after a failure.
    QString label, phone, address;
    bool box = false;
    SiteSEtupADOR::GetSiteConnectInfo(siteId, label, phone, address, box);
    reportFailure(label, QStringLiteral("DeleteSiteFromVorn"),
                  QStringLiteral("Error deleting site [") + label + QStringLiteral("] from Vorn."), reply);
}
