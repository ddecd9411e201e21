// ombrix_p <site id>: polls the site once and ends.
#include "OmbrixADODB.h"
#include "PlatformNotices.h"
#include "PollerRun.h"
#include "ProgramApplication.h"
#include "SiteSEtupADOR.h"
#include "StopSignal.h"
#include "frmPoll.h"
#include "modErrorLog.h"
#include <QPushButton>
#include <cstdio>

int main(int argc, char *argv[])
{
    PlatformNotices::quiet();
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and end the run in order
    // The window is shown where there is a display; without one, or when the display cannot be
    // reached, it lives offscreen and the poll goes on. Its boxes go to standard error.
    ProgramApplication app(argc, argv, QStringLiteral("ombrix_p"), ProgramApplication::StandardErrorBoxes);
    const qint32 siteId = PollerRun::siteIdFromArguments(app.arguments().mid(1));
    if (siteId == 0) {
        std::fputs("Usage: ombrix_p <site id>  (the number of a site, 1 or more)\n", stderr);
        return 0;
    }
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
