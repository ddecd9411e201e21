#pragma once
#include "TerminalWindows.h"
#include "frmJqxReports.h"
#include <QPointer>
#include <functional>

class QWidget;


// The console reports window's part of the site window's factory: the console report button
// opens frmJqxReports; the lines of requester 3 go to its list while it is open.
class ConsoleReportsPart : public TerminalWindowsPart {
public:
    bool openConsoleReports() override;
    bool isOpen(int engineWindow) const override;
    void reportLine(const QString &line) override;

    frmJqxReports *window() const { return m_window; }
    // The manual adjustment and delivery density windows, shown modally over the given window
    // (its right edge and top to align with); not set: the buttons open nothing.
    std::function<void(QWidget *)> openAdjust, openDensity;

private:
    QPointer<frmJqxReports> m_window;
};
