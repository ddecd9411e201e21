#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;
class frmReports;

// The site manager's report window flashes its caption while the last dial-in reported alarms that
// light the console's lamp or sound its beeper (the decoders' live alarm state). Returns `reports`.
frmReports *FlashOnDialInAlarms(frmReports *reports);

// The windows of other areas that the main window's commands open: the site properties, the report
// window, the web application's page, the inbound connections dialog, the e-mail overview and the
// custom command editor. This base class records every request and opens nothing; a program wires a
// subclass that opens the real windows.
class SiteManagerWindows {
public:
    struct Request {
        QString window;      // "frmProperties", "frmReports", "frmBrowser", "frmDialIn", "frmEmailOverview", "frmCustomCommands"
        qint32 siteId = 0;   // properties and browser
        QString tag, text;   // reports: the node
        QString url;         // browser
        QRect placement;     // twips: properties (left and top), e-mail overview (left, top, width, height)
        bool maximised = false;
    };
    virtual ~SiteManagerWindows() = default;

    // The properties of a site (1: the defaults for new sites), not from a connected site window, at
    // `topLeft` (twips); the main window is hidden while it is open.
    virtual void OpenProperties(qint32 siteId, const QPoint &topLeft) { record({QStringLiteral("frmProperties"), siteId, {}, {}, {}, QRect(topLeft, QSize())}); }
    // The report window for a node (its tag and text), once the caller found sites for it. True when
    // it opened.
    virtual bool OpenReports(const QString &tag, const QString &text)
    {
        record({QStringLiteral("frmReports"), 0, tag, text});
        return false;
    }
    // The web page window for a site and address. Without `closed` it takes the main window's place;
    // with it, it opens modal over the window that called it, and `closed` runs when it closes.
    virtual void OpenBrowser(qint32 siteId, const QString &url, std::function<void()> closed = {})
    {
        Q_UNUSED(closed);
        record({QStringLiteral("frmBrowser"), siteId, {}, {}, url});
    }
    virtual void OpenDialIn() { record({QStringLiteral("frmDialIn")}); }
    // The main window's place (twips), or `maximised` when the overview opens maximised.
    virtual void OpenEmailOverview(const QRect &placement, bool maximised)
    {
        Request r{QStringLiteral("frmEmailOverview")};
        r.placement = placement;
        r.maximised = maximised;
        record(r);
    }
    virtual void OpenCustomCommands() { record({QStringLiteral("frmCustomCommands")}); }

    // Every request, in order.
    QList<Request> requests;

protected:
    void record(const Request &r) { requests << r; }
};

class SiteManagerPropertiesOpener;
class frmDialIn;

// The openers of the windows of the site manager: properties, reports, the web page, inbound
// connections, the e-mail overview and custom commands.
class MainWindowOpeners : public SiteManagerWindows {
public:
    // `mainWindow` is hidden while a window that takes its place is open; `restartDialIn` restarts
    // the dial-in paths after the inbound connections dialog saved (TCP too when true).
    MainWindowOpeners(QWidget &mainWindow, std::function<void(bool)> restartDialIn);

    // The properties dialog goes through this opener once it is set (not owned).
    void setPropertiesOpener(SiteManagerPropertiesOpener *opener) { m_properties = opener; }

    void OpenProperties(qint32 siteId, const QPoint &topLeft) override;
    bool OpenReports(const QString &tag, const QString &text) override;
    void OpenBrowser(qint32 siteId, const QString &url, std::function<void()> closed = {}) override;
    void OpenDialIn() override;
    void OpenEmailOverview(const QRect &placement, bool maximised) override;
    void OpenCustomCommands() override;

private:
    QWidget &m_main;
    std::function<void(bool)> m_restartDialIn;
    SiteManagerPropertiesOpener *m_properties = nullptr;
    QPointer<frmDialIn> m_dialIn; // the open Inbound Connections dialog
};
