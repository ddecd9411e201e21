/*
 * Keeps a page's navigations inside the web application and denies the feature permissions it asks
 * for.
 */
#include "LocalWebPage.h"
#include "modURL.h"
#include <QUrl>

LocalWebPage::LocalWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

bool LocalWebPage::isWebApplicationPage(const QUrl &url) { return modURL::IsWebApplicationURL(url); }

bool LocalWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    // setHtml loads its text through a data address, which the host check below would refuse. The
    // flag lets one such load pass and is used up by it.
    if (url.scheme() == QLatin1String("data") && m_ownContent && isMainFrame) {
        m_ownContent = false;
        return true;
    }
    if (isWebApplicationPage(url)) return true;
    // A frame's refused address leaves the page shown around it.
    if (refused && isMainFrame) refused(url);
    return false;
}
