#pragma once
#include "TerminalWindows.h"
#include <QPointer>

class frmConsole;
class frmTerminal;

// The front panel's and the raw terminal's part of the site window's factory: the site window's
// Console and Terminal buttons open them, the request engine asks whether they are visible and
// hands them their replies.
class ConsoleWindowsFactory : public TerminalWindowsPart {
public:
    ~ConsoleWindowsFactory() override;
    bool openTerminal() override;
    bool openFrontPanel() override;
    bool isOpen(int engineWindow) const override;
    void consoleResponse(const QByteArray &reply) override;
    void terminalLine(const QString &line) override;

    frmConsole *frontPanel() const;
    frmTerminal *terminal() const;

private:
    void showCommWindow();
    QPointer<frmConsole> m_panel;
    QPointer<frmTerminal> m_terminal;
};
