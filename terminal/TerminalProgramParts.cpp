/*
 * Creates the six window parts of the terminal and hands them to the TerminalWindows factory,
 * which owns them; the raw pointers kept here are valid only while that factory lives.
 */
#include "TerminalProgramParts.h"
#include "ConsoleReportsPart.h"
#include "ConsoleWindowsFactory.h"
#include "DatabaseReportsPart.h"
#include "PropertiesWindowPart.h"
#include "SetupMenusPart.h"
#include "TankChartsFactory.h"
#include "TerminalWindows.h"
#include "frmAdjust.h"
#include "frmTankGraphics.h"

// Members initialise in the order the header declares them, and that is the order in which an open
// request reaches the parts.
TerminalProgramParts::TerminalProgramParts(TerminalWindows &w)
    : windows(w),
      charts(w.add(std::make_unique<TankChartsFactory>())),
      setupMenus(w.add(std::make_unique<SetupMenusPart>())),
      consoleReports(w.add(std::make_unique<ConsoleReportsPart>())),
      databaseReports(w.add(std::make_unique<DatabaseReportsPart>())),
      properties(w.add(std::make_unique<PropertiesWindowPart>())),
      consoleWindows(w.add(std::make_unique<ConsoleWindowsFactory>()))
{
}

void TerminalProgramParts::attach(frmTankGraphics &siteWindow)
{
    windows.setSiteWindow(&siteWindow);
    // The callbacks below capture plain pointers, so the site window must still exist whenever
    // openAdjust runs.
    frmTankGraphics *site = &siteWindow;
    TankChartsFactory *density = charts;
    consoleReports->openAdjust = [site](QWidget *over) { showAdjustWindow(*site, over); };
    consoleReports->openDensity = [density](QWidget *over) { density->openDensity(over); };
}
