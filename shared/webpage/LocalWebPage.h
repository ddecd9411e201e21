#pragma once
#include <QWebEnginePage>
#include <functional>

// A page that opens only the local web application's addresses (http or https on a loopback
// address, "localhost" or the address the programs reach the web application at). Pages open no
// windows, downloads or permissions; a refused address is reported, not opened.
class LocalWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit LocalWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    static bool isLocalAddress(const QUrl &url);
    // Called with the address of every refused navigation.
    std::function<void(const QUrl &)> refused;
    // The next navigation to a data address is the window's own text.
    void allowOwnContent() { m_ownContent = true; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    bool m_ownContent = false;
};
