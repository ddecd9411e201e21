/*
 * Blocks and counts the requests that leave the web application; data, blob and about addresses
 * pass because they name no remote host.
 */
#include "WebApplicationOnly.h"
#include "modURL.h"

bool WebApplicationOnly::allowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("about")
           || modURL::IsWebApplicationURL(url);
}

void WebApplicationOnly::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (allowed(info.requestUrl()))
        return;
    info.block(true);
    ++m_blocked;
}
