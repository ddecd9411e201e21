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

int main(int argc, char *argv[])
{
    PlatformNotices::quiet();
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and close the site window in order
    const QStringList arguments = ProgramArguments::of(argc, argv).mid(1); // before Qt takes its own
    // Without a display it runs offscreen and says so; its boxes then go to standard error.
    ProgramApplication app(argc, argv, QStringLiteral("ombrix_t"));
    // An empty, non-numeric or 0 site id ends at once, before any window or database.
    if (SiteWindow::siteIdFromArguments(arguments) == 0) {
        std::fputs("Usage: ombrix_t <site id>  (the number of a site, 1 or more)\n", stderr);
        return 0;
    }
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
