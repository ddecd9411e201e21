// ombrix_t <site id>: the terminal program of one site.
#include "DemoBuild.h"
#include "modModelessMsgBox.h"
#include "NativeLinks.h"
#include "OmbrixADODB.h"
#include "PlatformNotices.h"
#include "ProgramApplication.h"
#include "ProgramArguments.h"
#include "ServerLink.h"
#include "StartFailure.h"
#include "StartFailureBox.h"
#include "StopSignal.h"
#include "TerminalProgramParts.h"
#include "TerminalWindows.h"
#include "frmTankGraphics.h"
#include <cstdio>

namespace {
const char *kUsage =
    "Usage: ombrix_t <site id>\n"
    "\n"
    "The terminal program of the Ombrix suite: opens the site with that id (a number of 1 or more)\n"
    "in its site window, links to its console and shows its tanks live, with the console's front\n"
    "panel, its set-up screens and the reports. The site manager starts it (Connect); each one has\n"
    "a link of its own to the console, so a second one for the same site is a second link. SIGTERM\n"
    "or SIGINT ends it in order whatever window or question is up: an open question is answered\n"
    "as No (or Cancel), then the window closes as its Close button does, without asking (the link\n"
    "closed, the port freed).\n"
    "\n"
    "  --help  show this text\n"
    "\n"
    "Exit status: 0 the window was closed; 1 the database cannot be used or the site does not exist\n"
    "(the reason is on standard error); 2 a usage error.\n";
}

int main(int argc, char *argv[])
{
    // Read before Qt takes its own; an empty, non-numeric or 0 site id ends at once, before any
    // window or database.
    const QStringList arguments = ProgramArguments::withoutQtOptions(ProgramArguments::of(argc, argv).mid(1));
    if (ProgramArguments::asksHelp(arguments)) return ProgramArguments::showHelp(kUsage);
    const QString program = QStringLiteral("ombrix_t");
    if (const QString why = ProgramArguments::siteIdRefusal(arguments, SiteWindow::siteIdFromArguments(arguments)); !why.isEmpty())
        return ProgramArguments::usageError(program, why, kUsage);
    PlatformNotices::quiet();
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and close the site window in order
    // Without a display it runs offscreen and says so; its boxes then go to standard error.
    ProgramApplication app(argc, argv, program);
    StartFailureBox::install();
    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        std::fprintf(stderr, "ombrix_t: %s\n", qPrintable(error));
        if (!app.offscreen()) StartFailure::show(error);
        return 1;
    }
    TerminalWindows windows; // each area of windows is one part
    TerminalProgramParts parts(windows);
    // Station-equipment sites through their communication server, every other site natively.
    frmTankGraphics window(windows, DemoBuild::links(ServerLink::over(NativeLinks::factory())));
    // In the demo build every request is answered from the stored replies (nothing otherwise).
    const std::unique_ptr<DemoRequestAnswerer> demo = DemoBuild::attach(window.logic().engine());
    parts.attach(window);
    StopSignal::onRequest(&window, [&window] { window.closeOnStop(); });
    if (!window.Form_Load(arguments)) return window.exitCode();
    return app.exec();
}
