#include "SiteManagerProgram.h"
#include "SiteManagerAssembly.h"
#include "Paths.h"
#include "SiteManagerLock.h"
#include "PlatformNotices.h"
#include "SiteManagerController.h"
#include "StartFailureBox.h"
#include "StopSignal.h"
#include "StringTable.h"
#include "frmSiteSelection.h"
#include "ProgramApplication.h"
#include "ProgramArguments.h"
#include "modModelessMsgBox.h"
#include <QDir>
#include <QLockFile>
#include <cstdio>

namespace {
const char *kUsage =
    "Usage: ombrix_s [--help]\n"
    "\n"
    "The site manager of the Ombrix suite: shows the sites of the data source \"Ombrix\", keeps their\n"
    "polling queue and starts a poller (ombrix_p) for each site that is due. The database must exist:\n"
    "ombrix_setupdb creates it. One site manager runs per base folder ($OMBRIX_HOME, else\n"
    "$XDG_DATA_HOME/Ombrix, else ~/.local/share/Ombrix). SIGTERM or SIGINT closes it in order.\n"
    "\n"
    "  --help  show this text\n"
    "\n"
    "Exit status: 0 closed in order; 1 it cannot start (the database, the base folder, another site\n"
    "manager of the same base folder; the reason is on standard error or in its box); 2 a usage error.\n";

void say(const char *text)
{
    std::printf("ombrix_s: %s\n", text);
    std::fflush(stdout);
}
}

namespace SiteManagerProgram {
int run(int argc, char **argv)
{
    if (const int status = ProgramArguments::noArgumentsDoor(QStringLiteral("ombrix_s"), argc, argv, kUsage); status >= 0)
        return status;
    PlatformNotices::quiet();
    // Without a display it runs offscreen and says so; its boxes then go to standard error.
    ProgramApplication app(argc, argv, QStringLiteral("ombrix_s"));
    QApplication::setQuitOnLastWindowClosed(false);
    StopSignal::install(); // from here a signal is kept until the event loop closes the window
    StartFailureBox::install();

    // One instance per base folder.
    const QString base = Paths::baseFolder();
    QLockFile lock(SiteManagerLock::file());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        // Only a lock held by another site manager means one is running; else the folder is at fault.
        const QString fault = lock.error() == QLockFile::LockFailedError
            ? QString() : Paths::writeFault(base, QStringLiteral("The base folder"));
        const QString text = fault.isEmpty() && lock.error() != QLockFile::LockFailedError
            ? QStringLiteral("The lock file %1 cannot be made.").arg(SiteManagerLock::file())
            : fault.isEmpty() ? StringTable::text(4764) : fault + QLatin1Char('.');
        modModelessMsgBox::ModelessMsgBox(text, 0, StringTable::text(1006));
        return 1;
    }

    SiteManagerAssembly parts;
    frmSiteSelection &window = parts.window;
    SiteManagerController &controller = *parts.controller;
    controller.endProcess = [](int code) { QCoreApplication::exit(code); };
    QObject::connect(&controller, &SiteManagerController::lifeState, [](const QString &s) {
        if (s == QLatin1String("waiting"))
            say("waiting for the web application");
        else if (s == QLatin1String("running"))
            say("running");
        else
            say("closing");
    });

    // A signal closes the window without the question: nobody may be there to answer it.
    StopSignal::onRequest(&window, [&window] { window.unloadWindow(); });

    if (!window.Load())
        return 0;
    return app.exec();
}
}
