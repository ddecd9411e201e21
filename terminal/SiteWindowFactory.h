#pragma once
#include <QByteArray>
#include <QString>

// The windows of the terminal program that the site window opens. Each open returns true when a
// window was shown; the defaults open nothing, so the site window stays as it was.
class SiteWindowFactory {
public:
    virtual ~SiteWindowFactory() = default;
    virtual bool openConsoleReports() { return false; }
    virtual bool openProperties() { return false; }
    virtual bool openTerminal() { return false; }
    virtual bool openFrontPanel() { return false; }
    virtual bool openSetupMenus() { return false; }
    // The database reports window for the node tag ("S" + site id) and name; false: refused.
    virtual bool openDatabaseReports(const QString &tag, const QString &name)
    {
        Q_UNUSED(tag);
        Q_UNUSED(name);
        return false;
    }
    virtual void openTankDetail(int tank) { Q_UNUSED(tank); }
    virtual void openTankPopup(int tank) { Q_UNUSED(tank); }
    // The properties window saved a change of the tank pictures.
    virtual bool tankGraphicsChanged() const { return false; }
    virtual void offerNew20PointChart() {}
    // A reply line of the console reports window's requests (requester 3).
    virtual void reportLine(const QString &line) { Q_UNUSED(line); }
    // The windows the request engine asks about (front panel, terminal, reports, tank detail).
    virtual bool isOpen(int engineWindow) const
    {
        Q_UNUSED(engineWindow);
        return false;
    }
    // The replies the request engine hands on: of the front panel (every requester-1 reply) and
    // the lines of the terminal.
    virtual void consoleResponse(const QByteArray &reply) { Q_UNUSED(reply); }
    virtual void terminalLine(const QString &line) { Q_UNUSED(line); }
};
