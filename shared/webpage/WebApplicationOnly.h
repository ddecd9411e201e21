#pragma once
#include <QWebEngineUrlRequestInterceptor>

// Every request a page makes (the page itself, its frames, scripts, images, fetches, beacons,
// sockets) goes out only to the web application's own host and port; a page's own data and blob
// addresses stay inside the engine. Anything else is blocked before it leaves.
class WebApplicationOnly : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    static bool allowed(const QUrl &url);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    // The requests blocked so far.
    int blocked() const { return m_blocked; }

private:
    int m_blocked = 0;
};
