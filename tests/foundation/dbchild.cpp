// A second program on the same data source, for the tests: opens "Ombrix" by its name.
//   dbchild path          prints the database file it opened
//   dbchild count TABLE   prints the number of rows of TABLE
//   dbchild hold          takes the write lock, adds a row to [Ombrix], prints "locked",
//                         commits when a line arrives on standard input, prints "released"
//   dbchild rewrite       prints "rewriting", then points "Ombrix" at data/a.db and data/b.db in
//                         turn until it is killed
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include <QDir>
#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const QString mode = args.value(0);
    if (mode == QLatin1String("path")) {
        std::printf("%s\n", qPrintable(OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn)));
    } else if (mode == QLatin1String("count")) {
        QSqlQuery q(OmbrixADODB::MainConnection());
        if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + args.value(1)) || !q.next())
            return 3;
        std::printf("%d\n", q.value(0).toInt());
    } else if (mode == QLatin1String("hold")) {
        QSqlQuery q(OmbrixADODB::MainConnection());
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return 3;
        q.exec(QStringLiteral("INSERT INTO [Ombrix] ([Version]) VALUES ('child')"));
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        if (!q.exec(QStringLiteral("COMMIT")))
            return 4;
        std::printf("released\n");
    } else if (mode == QLatin1String("rewrite")) {
        std::printf("rewriting\n");
        std::fflush(stdout);
        const QDir data(Paths::subFolder(QStringLiteral("data")));
        for (int i = 0;; ++i)
            ODBC_DSN::CreateDSN(OmbrixADODB::kMainDsn, data.filePath(i % 2 ? QStringLiteral("b.db") : QStringLiteral("a.db")));
    } else {
        return 1;
    }
    std::fflush(stdout);
    OmbrixADODB::CloseConnection();
    return 0;
}
