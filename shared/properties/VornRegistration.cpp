/*
 * Tells the Vorn web application about a site and asks it whether the site is active. Each request
 * is a URL built by modURL and sent through the fetcher, and its answer is judged by words found
 * in the reply. A reply without the expected word, an empty one included, goes to report, which
 * logs it and shows a message. No result is kept between calls.
 */
#include "VornRegistration.h"
#include "GeneralText.h"
#include "ServletFetcher.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include "modURL.h"

namespace VornRegistration {
namespace {
QString withoutLineFeeds(QString text)
{
    return General::RemoveLineFeeds(text);
}

void report(const SiteSetupRecord &site, const QString &step, const QString &failure, const QString &reply)
{
    QString message = failure;
    const bool failed = modErrorLog::LogError(site.Label, step, failure, QStringLiteral("Returned: [") + reply + QLatin1Char(']'));
    // The log file is named in the message only when LogError returned false.
    if (!failed) message += QStringLiteral("\r\n") + StringTable::text(6153) + modErrorLog::GetLogFileName(site.Label);
    modModelessMsgBox::ModelessMsgBox(message, 0, StringTable::text(1006));
}
}

QString OpenURL(ServletFetcher &fetcher, const QString &url)
{
    return withoutLineFeeds(fetcher.OpenURL(url));
}

bool IsSuccessReply(const QString &reply)
{
    const QString upper = reply.toUpper();
    // "UNSUCCESS" contains "SUCCESS", so the first test alone would accept "Unsuccessful". A reply
    // with both words counts as a failure.
    return upper.contains(QLatin1String("SUCCESS")) && !upper.contains(QLatin1String("UNSUCCESS"));
}

QString PhoneOf(const SiteSetupRecord &site)
{
    if (site.ConnectionType != QLatin1String("2")) return QString();
    const QString prefix = site.DataDialPrefix.trimmed();
    // Prefix "9" and number "555" give "9,555"; without a prefix there is no leading comma.
    return (prefix.isEmpty() ? QString() : prefix + QLatin1Char(',')) + site.DataDialNumber.trimmed()
           + site.DataDialPostfix.trimmed();
}

void UpdateOrDeleteSiteFromVorn(ServletFetcher &fetcher, const SiteSetupRecord &site, const QString &nameBoxText)
{
    modURL::UrlArgs args;
    args.site(site.SiteID);
    QString url, failure, step;
    if (site.IsKelmoSite) {
        // The address goes out for connection type "3" and the phone text for type "2"; for other
        // types both are empty.
        const QString ip = site.ConnectionType == QLatin1String("3") ? site.TCPAddress.trimmed() : QString();
        // Cutting to 60 characters before trimming also removes a blank that the cut leaves at the
        // end.
        args.name(nameBoxText.left(60).trimmed()).dial(PhoneOf(site)).address(ip);
        url = modURL::GetURL(modURL::UpdateSite, args);
        failure = QStringLiteral("Error adding/updating site in Vorn.");
        step = QStringLiteral("UpdateOrDeleteSiteFromVorn - Updating");
    } else {
        url = modURL::GetURL(modURL::DelSite, args);
        failure = QStringLiteral("Error deleting site from Vorn.");
        step = QStringLiteral("UpdateOrDeleteSiteFromVorn - Deleting");
    }
    const QString reply = OpenURL(fetcher, url);
    if (!IsSuccessReply(reply)) report(site, step, failure, reply);
}

bool HasMACAddr(ServletFetcher &fetcher, qint32 siteId, const SiteSetupRecord &site)
{
    // Other sites get their answer without a request.
    if (!site.IsKelmoSite) return false;
    const QString reply = OpenURL(fetcher, modURL::GetURL(modURL::SiteIsActive, modURL::UrlArgs().site(siteId))).toUpper();
    // The reply is already in upper case, so the letter case sent does not matter. TRUE is looked
    // for first and wins if both words occur.
    if (reply.contains(QLatin1String("TRUE"))) return true;
    if (reply.contains(QLatin1String("FALSE"))) return false;
    // Neither word was found, so the question is open: it is reported, and the caller gets the
    // same false as for a clear no.
    report(site, QStringLiteral("HasMACAddr"), QStringLiteral("Error checking site's Vorn MAC Address."), reply);
    return false;
}
}
