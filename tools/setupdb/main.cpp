// Adds the data source "Ombrix" when missing and creates its database from the template.
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        std::fprintf(stderr, "ombrix: %s\n", qPrintable(error));
        return 1;
    }
    OmbrixADODB::CloseConnection();
    std::printf("Data source \"%s\" ready: %s\n", qPrintable(OmbrixADODB::kMainDsn),
                qPrintable(OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn)));
    return 0;
}
