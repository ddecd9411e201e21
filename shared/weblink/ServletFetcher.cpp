/*
 * Makes an asynchronous GET look like a plain call: OpenURL() sends the request, then runs an
 * event loop until the reply finishes, and m_busy marks the request under way.
 */
#include "ServletFetcher.h"
#include "KelmoWait.h"
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

ServletFetcher::ServletFetcher(QObject *parent) : QObject(parent)
{
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

ServletFetcher::~ServletFetcher()
{
    if (m_busy) m_busy->abort();
}

QString ServletFetcher::OpenURL(const QString &url)
{
    // An earlier request still running (a wait of a servlet call let this one start).
    for (int i = 0; m_busy && i < m_busyWaits; ++i) {
        KelmoWait::pause(m_busyWaitMs);
        if (i + 1 == m_busyWaits && m_busy) {
            // With the default values the older request is aborted after 31 waits of 1000 ms,
            // followed by one shorter pause of 900 ms.
            m_busy->abort();
            KelmoWait::pause(m_busyWaitMs * 9 / 10);
        }
    }
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_manager.get(request);
    m_busy = reply;
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec(m_blocksInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    QString body;
    if (reply->error() == QNetworkReply::NoError) body = QString::fromLatin1(reply->readAll());
    // Events run during the wait can start another OpenURL() that puts its own reply here, so only
    // this call's mark is cleared.
    if (m_busy == reply) m_busy.clear();
    reply->deleteLater();
    return body;
}
