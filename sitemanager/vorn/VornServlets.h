#pragma once
#include "ServletFetcher.h"
#include <QObject>
#include <QString>

struct SiteManagerState;

// The main window's three HTTP controls of the web application's servlets, and the site updates
// sent through them. Each control serves one kind of request; a caller waits (at most 30 s) for
// its control's earlier request, which is then cancelled.
class VornServlets : public QObject {
    Q_OBJECT
public:
    explicit VornServlets(SiteManagerState &state, QObject *parent = nullptr);

    // The reply without line feeds; empty on any failure.
    QString InetCheckForAlarmsOpenURL(const QString &url) { return open(inetCheckForAlarms, url); }
    QString InetUpdateVornOpenURL(const QString &url) { return open(inetUpdateVorn, url); }
    QString InetParseOpenURL(const QString &url) { return open(inetParse, url); }

    // A site got a new label: UpdateSite with its id, name, phone text and address.
    void UpdateSiteInVorn(const QString &siteId, const QString &siteName, const QString &phone, const QString &ip);
    // A site was removed: DelSite with its id.
    void DeleteSiteFromVorn(const QString &siteId);

    // A reply counts as done when it holds "SUCCESS" in any letter case.
    static bool succeeded(const QString &reply);
    // The servlet URL of a code with SiteID (the host is the status link's local address).
    QString siteUrl(int code, qint32 siteId) const;

    ServletFetcher inetCheckForAlarms, inetUpdateVorn, inetParse;

private:
    QString open(ServletFetcher &control, const QString &url);
    void useLocalAddress() const;
    void reportFailure(const QString &logName, const QString &place, QString message, const QString &reply);

    SiteManagerState &m_state;
};
