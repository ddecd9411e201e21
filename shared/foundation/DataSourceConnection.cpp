#include "DataSourceConnection.h"
#include "DataSourceFileLock.h"
#include "ODBC_DSN.h"
#include "Paths.h"
#include "SetupCommand.h"
#include "TemplateDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString kMainDsn = QStringLiteral("Ombrix");

bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A read-only look at an existing file before the driver opens it (the driver's JournalMode would
// switch a foreign file to WAL and leave its -wal and -shm files beside it): its tables and whether
// [Ombrix] is one of them. False when the file is no SQLite database it can look into.
bool lookAtTables(const QString &file, int &tables, bool &hasOmbrix)
{
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
            return false;
    }
    const QString name = QStringLiteral("ombrix.readonly.look");
    bool looked = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*), coalesce(sum(name = 'Ombrix' COLLATE NOCASE), 0) FROM sqlite_master "
                                      "WHERE type = 'table'"))
                && q.next()) {
                tables = q.value(0).toInt();
                hasOmbrix = q.value(1).toInt() > 0;
                looked = true;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return looked;
}

// An SQLite database with tables, none of them [Ombrix]. A file it cannot look into is left to the driver.
bool isForeignDatabase(const QString &file)
{
    int tables = 0;
    bool hasOmbrix = false;
    return lookAtTables(file, tables, hasOmbrix) && tables > 0 && !hasOmbrix;
}

bool hasOmbrixTable(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Ombrix' "
                                 "COLLATE NOCASE")) && q.next() && q.value(0).toInt() > 0;
}
}

namespace OmbrixADODB {
bool HoldsNoTables(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    if (info.size() == 0)
        return true;
    int tables = 0;
    bool hasOmbrix = false;
    return lookAtTables(file, tables, hasOmbrix) && tables == 0;
}

// Opens (or re-opens) a named connection on a data source, creating its file from the template.
// A file that exists is never replaced: an unreadable one fails the open and stays as it is.
bool openNamedConnection(const QString &dsn, const QString &connName, const QString &schema, QString *error,
                         bool pathGiven)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    auto notSetUp = [&]() {
        return fail(QStringLiteral("The data source \"%1\" is not set up in %2. To add it with a new database "
                                   "%3, run:\n    %4")
                        .arg(dsn, ODBC_DSN::userIniFile(), ODBC_DSN::defaultDatabaseFile(dsn), SetupCommand::line(false)));
    };
    const QString base = Paths::baseFolder();
    if (!QFileInfo(base).isDir())
        return fail(QStringLiteral("The base folder %1 cannot be created or is not a folder").arg(base));
    // Adding the entry, creating the database file and the driver's first look at both happen under
    // one lock, so that programs started together add one entry and create one database.
    // A program that never creates the data source, on an account with no data-source file: said
    // before the lock, whose file would otherwise be left behind for nothing.
    if (schema.isEmpty() && dsn == kMainDsn && !QFileInfo::exists(ODBC_DSN::userIniFile()))
        return notSetUp();
    ODBC_DSN::FileLock lock(ODBC_DSN::FileLock::Exclusive);
    if (!lock.isHeld())
        return fail(lock.error());
    ODBC_DSN::recoverInterruptedWrite();
    const QString defaultFile = ODBC_DSN::defaultDatabaseFile(dsn);
    std::optional<QString> file = ODBC_DSN::databaseFile(dsn);
    bool added = false;
    if (!file) {
        if (ODBC_DSN::entryExists(dsn))
            return fail(QStringLiteral("The data source %1 in %2 names no database file; "
                                       "correct or remove that entry").arg(dsn, ODBC_DSN::userIniFile()));
        if (schema.isEmpty() && dsn == kMainDsn)
            return notSetUp();
        if (!ODBC_DSN::CreateDSN(dsn, defaultFile))
            return fail(QStringLiteral("Cannot add the data source %1 to %2").arg(dsn, ODBC_DSN::userIniFile()));
        file = ODBC_DSN::databaseFile(dsn);
        if (!file)
            return fail(QStringLiteral("Cannot read the data source %1 from %2").arg(dsn, ODBC_DSN::userIniFile()));
        added = true;
    }
    const QFileInfo info(*file);
    if (file->size() > ODBC_DSN::kMaxDriverPath)
        return fail(QStringLiteral("The database path of the data source %1 in %2 is too long "
                                   "(at most %3 characters are read): %4")
                        .arg(dsn, ODBC_DSN::userIniFile()).arg(ODBC_DSN::kMaxDriverPath).arg(*file));
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("The database path %1 of the data source %2 is not a file").arg(*file, dsn));
    const bool isNew = !info.exists();
    if (isNew) {
        if (schema.isEmpty() && dsn == kMainDsn)
            return fail(QStringLiteral("The database file %1 of the data source \"%2\" (in %3) does not exist.")
                            .arg(*file, dsn, ODBC_DSN::userIniFile()) + SetupCommand::missingDatabaseHint(*file));
        if (schema.isEmpty())
            return fail(QStringLiteral("The database file %1 of the data source %2 does not exist").arg(*file, dsn));
        const QString folder = info.absolutePath();
        // The suite makes its own folders; a folder that a data source names elsewhere must exist.
        const bool ownFolder = added || pathGiven || QFileInfo(*file).absoluteFilePath() == QFileInfo(defaultFile).absoluteFilePath();
        if (!QFileInfo(folder).isDir()) {
            if (!ownFolder)
                return fail(QStringLiteral("The folder %1 of the database file of the data source %2 does not exist")
                                .arg(folder, dsn));
            if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
                return fail(QStringLiteral("Cannot create the folder %1").arg(folder));
        }
        if (!QFileInfo(folder).isWritable())
            return fail(QStringLiteral("Cannot create the database file %1: the folder is not writable").arg(*file));
        // Made here for the user only (it holds security codes); the driver's journals follow its mode.
        QFile created(*file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(QStringLiteral("Cannot create the database file %1: %2").arg(*file, created.errorString()));
    }

    ODBC_DSN::refreshCache();
    if (QSqlDatabase::contains(connName))
        QSqlDatabase::removeDatabase(connName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connName);
    db.setDatabaseName(dsn);
    auto closeAndFail = [&](const QString &why) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName);
        if (isNew && QFileInfo(*file).exists() && QFileInfo(*file).size() == 0)
            QFile::remove(*file);
        return fail(why);
    };
    // A place that cannot be written is named as such, not as a bad database.
    auto placeFault = [&]() {
        QString fault = Paths::writeFault(info.absolutePath(), QStringLiteral("its folder"));
        if (fault.isEmpty() && QFileInfo(*file).exists() && !QFileInfo(*file).isWritable())
            fault = QStringLiteral("the file is read-only");
        if (fault.isEmpty())
            return fault;
        const QString mend = fault.contains(QLatin1String(" is full "))
                                 ? QStringLiteral("Free some space there")
                                 : QStringLiteral("Make the file and its folder writable for this user");
        return QStringLiteral("The database file %1 of the data source %2 cannot be used: %3. %4, or point the data "
                              "source at another database:\n    %5")
            .arg(*file, dsn, fault, mend, SetupCommand::line(true));
    };
    // What mends a file that is not the suite's database: the data source pointed at the default
    // file, or, when it names that already, the file moved away and a new one made.
    auto replaceHint = [&]() {
        if (!sameFile(*file, defaultFile))
            return QStringLiteral("\nTo point the data source at the default database %1, run:\n    %2")
                .arg(defaultFile, SetupCommand::line(true));
        return QStringLiteral("\nMove that file away, then have a new Ombrix database created in its place:\n    %1")
            .arg(SetupCommand::line(false));
    };
    const QString foreignWhy = QStringLiteral("the database file %1 of the data source \"%2\" is an SQLite database but "
                                              "not an Ombrix database (it has no [Ombrix] table); it was left unchanged.")
                                   .arg(*file, dsn);
    // The driver's first look would write into a file without tables (a header, WAL mode): refused
    // before it.
    // (A file with a write-ahead log beside it is in use: its tables may be in the log.)
    if (schema.isEmpty() && dsn == kMainDsn && !isNew
        && (info.size() == 0 || !QFileInfo::exists(*file + QStringLiteral("-wal"))) && HoldsNoTables(*file))
        return closeAndFail(QStringLiteral("The database file %1 of the data source \"%2\" is empty (%3); it was "
                                           "left unchanged.")
                                .arg(*file, dsn, info.size() == 0 ? QStringLiteral("0 bytes") : QStringLiteral("no tables"))
                            + SetupCommand::missingDatabaseHint(*file));
    // A file with a write-ahead log beside it is in WAL mode and in use already: no look (a second
    // connection of this process closing on a live file disturbs the driver's own).
    if (dsn == kMainDsn && !isNew && info.size() > 0 && !QFileInfo::exists(*file + QStringLiteral("-wal"))
        && isForeignDatabase(*file))
        return closeAndFail(foreignWhy + replaceHint());
    if (!db.open()) {
        if (const QString fault = placeFault(); !fault.isEmpty())
            return closeAndFail(fault);
        return closeAndFail(QStringLiteral("Cannot open the data source %1 (database file %2): %3")
                                .arg(dsn, *file, db.lastError().text()));
    }
    int tables = 0;
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next()) {
            const QString why = probe.lastError().text();
            probe = QSqlQuery();
            if (const QString fault = placeFault(); !fault.isEmpty())
                return closeAndFail(fault);
            return closeAndFail(QStringLiteral("The file %1 of the data source %2 is not a readable SQLite "
                                               "database (%3); it was left unchanged.").arg(*file, dsn, why)
                                + (dsn == kMainDsn ? replaceHint() : QString()));
        }
        tables = probe.value(0).toInt();
    }
    if (schema.isEmpty() && dsn == kMainDsn && tables == 0)
        return closeAndFail(QStringLiteral("The database file %1 of the data source \"%2\" is empty; it was left "
                                           "unchanged.").arg(*file, dsn) + SetupCommand::missingDatabaseHint(*file));
    if (isNew || tables == 0) {
        const QString text = TemplateDatabase::script(schema);
        QString why;
        if (text.isEmpty() || !TemplateDatabase::apply(db, text, &why)) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connName);
            if (isNew)
                QFile::remove(*file);
            return fail(QStringLiteral("Cannot create %1 from the template %2: %3").arg(*file, schema, why));
        }
    }
    if (dsn == kMainDsn && !hasOmbrixTable(db))
        return closeAndFail(foreignWhy + replaceHint());
    // Every program writes the main database: one that opens but cannot be written is refused at
    // the door, in one sentence, rather than failing statement by statement later.
    if (dsn == kMainDsn) {
        if (const QString fault = placeFault(); !fault.isEmpty())
            return closeAndFail(fault);
    }
    return true;
}
}
