#include "AlarmWebQuery.h"
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

AlarmWebQuery::AlarmWebQuery(QObject *parent) : QObject(parent)
{
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

AlarmWebQuery::~AlarmWebQuery()
{
    m_waiting.clear();
    for (QNetworkReply *r : m_manager.findChildren<QNetworkReply *>())
        r->disconnect(this);
}

void AlarmWebQuery::get(const QString &url, Done done)
{
    get([url] { return url; }, std::move(done));
}

void AlarmWebQuery::get(std::function<QString()> url, Done done)
{
    m_waiting.append({std::move(url), std::move(done)});
    startNext();
}

void AlarmWebQuery::cancelAll()
{
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto &w : waiting)
        if (w.second)
            w.second(QString());
    for (QNetworkReply *r : m_manager.findChildren<QNetworkReply *>())
        r->abort();
}

void AlarmWebQuery::startNext()
{
    while (m_inFlight < m_maxInFlight && !m_waiting.isEmpty()) {
        auto [url, done] = m_waiting.takeFirst();
        QNetworkRequest request{QUrl(url())};
        request.setTransferTimeout(m_timeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = m_manager.get(request);
        ++m_inFlight;
        connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
            QString body;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
                body = QString::fromLatin1(reply->readAll()).remove(QLatin1Char('\n'));
            reply->deleteLater();
            --m_inFlight;
            if (done)
                done(body);
            startNext();
        });
    }
}
