#pragma once

class ConsoleReportsPart;
class ConsoleWindowsFactory;
class DatabaseReportsPart;
class PropertiesWindowPart;
class SetupMenusPart;
class TankChartsFactory;
class TerminalWindows;
class frmTankGraphics;

// The window parts of the terminal program, added to its factory in the program's order, and
// their wiring to the site window once it exists.
struct TerminalProgramParts {
    explicit TerminalProgramParts(TerminalWindows &windows);
    // Gives every part the site window; the console reports window's manual adjustment and
    // delivery density buttons open their windows over it.
    void attach(frmTankGraphics &siteWindow);

    TerminalWindows &windows;
    TankChartsFactory *charts;
    SetupMenusPart *setupMenus;
    ConsoleReportsPart *consoleReports;
    DatabaseReportsPart *databaseReports;
    PropertiesWindowPart *properties;
    ConsoleWindowsFactory *consoleWindows;
};
