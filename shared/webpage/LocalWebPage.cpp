#include "LocalWebPage.h"
#include "KelmoState.h"
#include <QHostAddress>
#include <QUrl>

LocalWebPage::LocalWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

bool LocalWebPage::isLocalAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    if (!address.isNull() && address.isLoopback()) return true;
    const QString own = modKelmo::vars().LocalIPText.trimmed().toLower();
    return !own.isEmpty() && host == own;
}

bool LocalWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    if (url.scheme() == QLatin1String("data") && m_ownContent && isMainFrame) {
        m_ownContent = false;
        return true;
    }
    if (isLocalAddress(url)) return true;
    if (refused) refused(url);
    return false;
}
