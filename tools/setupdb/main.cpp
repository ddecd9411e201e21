// Prepares the shared database: adds the user data source "Ombrix" when it is missing, creates its
// database file from the template when the file does not exist yet, and says where both are.
// An existing database is opened and kept as it is.
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dsn = OmbrixADODB::kMainDsn;
    const bool hadEntry = ODBC_DSN::entryExists(dsn);
    const QString before = OmbrixADODB::GetDSNDatabasePath(dsn);
    const bool hadFile = QFileInfo(before).isFile();

    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        std::fprintf(stderr, "ombrix_setupdb: %s\n", qPrintable(error));
        return 1;
    }
    OmbrixADODB::CloseConnection();
    const QString file = OmbrixADODB::GetDSNDatabasePath(dsn);
    std::printf("Base folder:  %s\n", qPrintable(Paths::baseFolder()));
    std::printf("Data source:  \"%s\" (user DSN in %s)%s\n", qPrintable(dsn), qPrintable(ODBC_DSN::userIniFile()),
                hadEntry ? "" : ", added");
    std::printf("Database:     %s (%s)\n", qPrintable(file),
                hadFile && file == before ? "existing, kept" : "created from the template");
    return 0;
}
