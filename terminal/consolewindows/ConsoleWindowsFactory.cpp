/*
 * Creates the front panel and the terminal window on first opening, keeps them for reuse, and
 * routes the engine's replies to them. Opening needs a site window, whose engine both use, and
 * returns false without one. A hidden window still exists, so isOpen tests visibility while
 * replies go to it regardless.
 */
#include "ConsoleWindowsFactory.h"
#include "WindowPlacement.h"
#include "frmConsole.h"
#include "frmTankGraphics.h"
#include "frmTerminal.h"
#include <QListWidget>

ConsoleWindowsFactory::~ConsoleWindowsFactory()
{
    // The guarded pointer is null if the window is already gone, and deleting null does nothing.
    delete m_panel.data();
    delete m_terminal.data();
}

frmConsole *ConsoleWindowsFactory::frontPanel() const { return m_panel; }
frmTerminal *ConsoleWindowsFactory::terminal() const { return m_terminal; }

void ConsoleWindowsFactory::showCommWindow()
{
    if (!m_siteWindow) return;
    m_siteWindow->logic().engine().showCommWindow();
    m_siteWindow->show();
    m_siteWindow->raise();
}

bool ConsoleWindowsFactory::openFrontPanel()
{
    if (!m_siteWindow) return false;
    if (!m_panel) {
        m_panel = new frmConsole(m_siteWindow->logic().engine());
        m_panel->showCommWindow = [this] { showCommWindow(); };
        m_panel->Form_Load();
    }
    // Clears only the minimised bit, so a maximised panel stays maximised.
    m_panel->setWindowState(m_panel->windowState() & ~Qt::WindowMinimized);
    m_panel->placeAt(WindowPlacement::framePosition(m_siteWindow));
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    return true;
}

bool ConsoleWindowsFactory::openTerminal()
{
    if (!m_siteWindow) return false;
    if (!m_terminal) {
        m_terminal = new frmTerminal(m_siteWindow->logic().engine());
        m_terminal->showCommWindow = [this] { showCommWindow(); };
        // Placed only on creation, so a reopened terminal keeps its position, whereas the panel is
        // moved to the site window each time.
        WindowPlacement::moveTo(m_terminal, WindowPlacement::framePosition(m_siteWindow));
        m_terminal->Form_Load();
    }
    m_terminal->setWindowState(Qt::WindowNoState);
    // Each opening starts with an empty list, also when the window is reused.
    m_terminal->lstTerminal->clear();
    m_terminal->show();
    m_terminal->raise();
    m_terminal->activateWindow();
    return true;
}

bool ConsoleWindowsFactory::isOpen(int engineWindow) const
{
    if (engineWindow == int(EngineWindow::FrontPanel)) return m_panel && m_panel->isVisible();
    if (engineWindow == int(EngineWindow::Terminal)) return m_terminal && m_terminal->isVisible();
    return false;
}

void ConsoleWindowsFactory::consoleResponse(const QByteArray &reply)
{
    if (m_panel) m_panel->ProcessResponse(reply);
}

void ConsoleWindowsFactory::terminalLine(const QString &line)
{
    if (m_terminal) m_terminal->AddLine(line);
}
