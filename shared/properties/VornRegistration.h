#pragma once
#include <QString>
#include <QtGlobal>

class ServletFetcher;
struct SiteSetupRecord;

// Keeps the web application's list of box sites in step with the database.
namespace VornRegistration {
// The reply of one request, without line feeds; empty when the request failed.
QString OpenURL(ServletFetcher &fetcher, const QString &url);
// "SUCCESS" in any letter case, and not as part of "UNSUCCESS".
bool IsSuccessReply(const QString &reply);
// The dial text sent for a box site: prefix and "," (when there is one), number, postfix; modem
// sites only.
QString PhoneOf(const SiteSetupRecord &site);
// UpdateSite for a box site (its name as typed in `nameBoxText`), DelSite for any other; a failure
// is logged and shown, nothing is retried.
void UpdateOrDeleteSiteFromVorn(ServletFetcher &fetcher, const SiteSetupRecord &site, const QString &nameBoxText);
// True when the web application knows the box of this site; false (and a report) on any other reply.
bool HasMACAddr(ServletFetcher &fetcher, qint32 siteId, const SiteSetupRecord &site);
}
