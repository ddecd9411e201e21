// ombrix_p <site id>: polls the site once and ends.
#include "OmbrixADODB.h"
#include "PlatformNotices.h"
#include "PollerRun.h"
#include "ProgramArguments.h"
#include "ProgramApplication.h"
#include "SiteSEtupADOR.h"
#include "StopSignal.h"
#include "frmPoll.h"
#include "modErrorLog.h"
#include <QPushButton>
#include <cstdio>

namespace {
const char *kUsage =
    "Usage: ombrix_p <site id>\n"
    "\n"
    "The poller of the Ombrix suite: polls the site with that id (a number of 1 or more) once. It\n"
    "connects, collects the site's due data kinds, stores them, moves the site's rows of the polling\n"
    "queue on and ends. The site manager starts it for each site that is due; started by hand it\n"
    "polls what is due, and ends at once when nothing is. Its results are rows in the database and\n"
    "its logs in log/ below the base folder. SIGTERM or SIGINT ends a run in order.\n"
    "\n"
    "  --help  show this text\n"
    "\n"
    "Exit status: 0 the run ended (a poll that failed is recorded in the database); 1 the database\n"
    "cannot be used or the site does not exist (the reason is on standard error); 2 a usage error.\n";
}

int main(int argc, char *argv[])
{
    const QStringList arguments = ProgramArguments::withoutQtOptions(ProgramArguments::of(argc, argv).mid(1));
    if (ProgramArguments::asksHelp(arguments)) return ProgramArguments::showHelp(kUsage);
    const QString program = QStringLiteral("ombrix_p");
    const qint32 siteId = PollerRun::siteIdFromArguments(arguments);
    if (const QString why = ProgramArguments::siteIdRefusal(arguments, siteId); !why.isEmpty())
        return ProgramArguments::usageError(program, why, kUsage);
    PlatformNotices::quiet();
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and end the run in order
    // The window is shown where there is a display; without one, or when the display cannot be
    // reached, it lives offscreen and the poll goes on. Its boxes go to standard error.
    ProgramApplication app(argc, argv, program, ProgramApplication::StandardErrorBoxes);
    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        modErrorLog::LogError(QStringLiteral("ombrix_p"), QStringLiteral("Form_Load"),
                              QStringLiteral("Error #0 on component OmbrixADODB"), error);
        std::fprintf(stderr, "ombrix_p: %s\n", qPrintable(error));
        return 1;
    }
    if (SiteSEtupADOR::LoadSiteSetup(siteId).SiteID == -99) {
        const QString text = QStringLiteral("Site %1 does not exist.").arg(siteId);
        modErrorLog::LogError(QStringLiteral("ombrix_p"), QStringLiteral("Form_Load"), text, QString());
        std::fprintf(stderr, "ombrix_p: %s\n", qPrintable(text));
        OmbrixADODB::CloseConnection();
        return 1;
    }
    frmPoll window(siteId);
    QObject::connect(&window.run(), &PollerRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A stop ends the run as its Close button does, at whatever point it is.
    StopSignal::onRequest(&window, [&window] { window.cmdClose->click(); });
    if (window.start()) {
        window.showMinimized();
        app.exec();
    }
    OmbrixADODB::CloseConnection();
    return 0;
}
