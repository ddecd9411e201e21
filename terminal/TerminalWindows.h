#pragma once
#include <memory>
#include <vector>
#include "SiteWindowFactory.h"

class frmTankGraphics;

// One part of the terminal program's windows (tank windows, terminal and panel, set-up menus,
// reports, ...). A part answers the calls it knows and leaves the others to the default.
class TerminalWindowsPart : public SiteWindowFactory {
public:
    virtual void setSiteWindow(frmTankGraphics *siteWindow) { m_siteWindow = siteWindow; }

protected:
    frmTankGraphics *m_siteWindow = nullptr;
};

// The site window's factory made of parts: an open goes to the parts in the order they were
// added until one shows a window; a question is true when any part says so; a notice goes to all.
class TerminalWindows : public SiteWindowFactory {
public:
    // Takes the part and returns it, so callers can keep a typed pointer.
    template <class Part> Part *add(std::unique_ptr<Part> part)
    {
        Part *raw = part.get();
        m_parts.push_back(std::move(part));
        return raw;
    }
    void setSiteWindow(frmTankGraphics *siteWindow);

    bool openConsoleReports() override;
    bool openProperties() override;
    bool openTerminal() override;
    bool openFrontPanel() override;
    bool openSetupMenus() override;
    bool openDatabaseReports(const QString &tag, const QString &name) override;
    void openTankDetail(int tank) override;
    void openTankPopup(int tank) override;
    bool tankGraphicsChanged() const override;
    void offerNew20PointChart() override;
    void reportLine(const QString &line) override;
    bool isOpen(int engineWindow) const override;
    void consoleResponse(const QByteArray &reply) override;
    void terminalLine(const QString &line) override;

private:
    template <class F> bool first(F f)
    {
        for (auto &p : m_parts)
            if (f(*p)) return true;
        return false;
    }
    template <class F> bool any(F f) const
    {
        for (const auto &p : m_parts)
            if (f(*p)) return true;
        return false;
    }
    std::vector<std::unique_ptr<TerminalWindowsPart>> m_parts;
};
