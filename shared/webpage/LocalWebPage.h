#pragma once
#include <QWebEnginePage>
#include <functional>

// A page that opens only the web application's own addresses (its host and HTTP port, as the
// programs' addresses name them). Pages open no windows, downloads or permissions; a refused
// address is not opened, and reported when it was the page's own (not a frame's). What a page asks
// for besides is held to the same by the profile's WebApplicationOnly.
class LocalWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit LocalWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    static bool isWebApplicationPage(const QUrl &url);
    // Called with the address of every refused navigation of the page itself.
    std::function<void(const QUrl &)> refused;
    // The next navigation to a data address is the window's own text.
    void allowOwnContent() { m_ownContent = true; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    bool m_ownContent = false;
};
