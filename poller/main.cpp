// ombrix_p <site id>: polls the site once and ends.
#include "OmbrixADODB.h"
#include "PollerRun.h"
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ombrix_p"));
    const qint32 siteId = PollerRun::siteIdFromArguments(app.arguments().mid(1));
    if (siteId == 0 || !OmbrixADODB::OpenConnection()) return 0;
    PollerRun run(siteId);
    QObject::connect(&run, &PollerRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!run.start()) return 0;
    app.exec();
    OmbrixADODB::CloseConnection();
    return 0;
}
