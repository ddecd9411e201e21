/*
 * Forwards the site window's calls to the parts held in m_parts, in the order they were added.
 * Opens stop at the first part that returns true, notices run through the whole list, and the two
 * questions combine the parts' answers. The site window reaches only the parts already added when
 * setSiteWindow runs, so a part added later needs another call.
 */
#include "TerminalWindows.h"

void TerminalWindows::setSiteWindow(frmTankGraphics *siteWindow)
{
    for (auto &p : m_parts) p->setSiteWindow(siteWindow);
}

// False comes back when no part shows a window, which is also the result with no parts added.
bool TerminalWindows::openConsoleReports() { return first([](auto &p) { return p.openConsoleReports(); }); }
bool TerminalWindows::openProperties() { return first([](auto &p) { return p.openProperties(); }); }
bool TerminalWindows::openTerminal() { return first([](auto &p) { return p.openTerminal(); }); }
bool TerminalWindows::openFrontPanel() { return first([](auto &p) { return p.openFrontPanel(); }); }
bool TerminalWindows::openSetupMenus() { return first([](auto &p) { return p.openSetupMenus(); }); }

bool TerminalWindows::openDatabaseReports(const QString &tag, const QString &name)
{
    return first([&](auto &p) { return p.openDatabaseReports(tag, name); });
}

void TerminalWindows::openTankDetail(int tank)
{
    for (auto &p : m_parts) p->openTankDetail(tank);
}

void TerminalWindows::openTankPopup(int tank)
{
    for (auto &p : m_parts) p->openTankPopup(tank);
}

bool TerminalWindows::tankGraphicsChanged() const
{
    // Every part is asked: a part may clear its flag when asked.
    bool changed = false;
    // The call stands left of ||, because on the right it would be skipped once changed is true.
    for (const auto &p : m_parts) changed = p->tankGraphicsChanged() || changed;
    return changed;
}

void TerminalWindows::offerNew20PointChart()
{
    for (auto &p : m_parts) p->offerNew20PointChart();
}

bool TerminalWindows::isOpen(int engineWindow) const
{
    return any([&](const auto &p) { return p.isOpen(engineWindow); });
}

void TerminalWindows::reportLine(const QString &line)
{
    for (auto &p : m_parts) p->reportLine(line);
}

void TerminalWindows::consoleResponse(const QByteArray &reply)
{
    for (auto &p : m_parts) p->consoleResponse(reply);
}

void TerminalWindows::terminalLine(const QString &line)
{
    for (auto &p : m_parts) p->terminalLine(line);
}
