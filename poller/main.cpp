// ombrix_p <site id>: polls the site once and ends.
#include "OmbrixADODB.h"
#include "PlatformNotices.h"
#include "PollerRun.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    PlatformNotices::quiet();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ombrix_p"));
    const qint32 siteId = PollerRun::siteIdFromArguments(app.arguments().mid(1));
    if (siteId == 0) {
        std::fputs("Usage: ombrix_p <site id>  (the number of a site, 1 or more)\n", stderr);
        return 0;
    }
    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        std::fprintf(stderr, "ombrix_p: %s\n", qPrintable(error));
        return 1;
    }
    PollerRun run(siteId);
    QObject::connect(&run, &PollerRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!run.start()) return 0;
    app.exec();
    OmbrixADODB::CloseConnection();
    return 0;
}
