// Prepares the shared database: adds the user data source "Ombrix" when it is missing, creates its
// database file from the template when the file does not exist yet, and says where both are.
// An existing Ombrix database is opened and kept as it is; a database file that is no Ombrix
// database and a data source that points into a missing folder are reported, not changed.
#include "AlarmTypeImport.h"
#include "DefinitionImport.h"
#include "DataSourceConnection.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "ProgramArguments.h"
#include "SetupCommand.h"
#include "ShippedRows.h"
#include "TemplateDatabase.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

namespace {
// Every definition table of "Trellon"; an empty one gets the template's rows once.
const QStringList kDefinitionTables = {
    QStringLiteral("[ZtFieldDef]"), QStringLiteral("[ZtDataTypes]"), QStringLiteral("[ValueTypes]"),
    QStringLiteral("[ZtEnumTypeDef]"), QStringLiteral("[ZtParseTypes]"), QStringLiteral("[ZtGenericCodesLookup]"),
    QStringLiteral("[QVColumnsDef]"), QStringLiteral("[ArchiveDef]"), QStringLiteral("[ArchiveFieldDef]"),
    QStringLiteral("[ArchiveFormatDef]"), QStringLiteral("[ArchiveLookupDef]"), QStringLiteral("[LookupDef]"),
    QStringLiteral("[CodeDef]"), QStringLiteral("[ActionDef]"), QStringLiteral("[ModelDef]"), QStringLiteral("[CommandDef]"),
    QStringLiteral("[SimpleRespDef]"), QStringLiteral("[ConfigDef]"), QStringLiteral("[VersionDef]")};

// Printed by --help and handed to the usage error. It repeats the options that the loop in main
// accepts, so the two have to change together.
const char *kHelp =
    "Usage: ombrix_setupdb [--repoint] [--import-alarm-types FILE.csv] [--import-definitions FILE.sql] [--help]\n"
    "\n"
    "Prepares the shared database of the Ombrix suite. Adds the user data source \"Ombrix\" (in the\n"
    "file $ODBCINI names, else ~/.odbc.ini) when it is missing, pointing at data/Ombrix.db below the\n"
    "base folder ($OMBRIX_HOME, else $XDG_DATA_HOME/Ombrix, else ~/.local/share/Ombrix; created when\n"
    "missing), creates that database file from the template when it does not exist yet, and prints\n"
    "the base folder, the data source and the database file. An existing Ombrix database is kept as\n"
    "it is; its alarm catalogue, unit and smart sensor tables get the shipped rows when they are\n"
    "empty. The communication server's definition database \"Trellon\" is prepared the same way: its\n"
    "definition tables that are empty get the shipped console reply layouts and station definitions.\n"
    "\n"
    "  --repoint  point the data source \"Ombrix\" at the default database data/Ombrix.db below the\n"
    "             base folder (created from the template when missing), whatever file it named\n"
    "  --import-alarm-types FILE.csv\n"
    "             replace or extend the alarm catalogue [Alarm Type Information] from FILE.csv, whose\n"
    "             first line names the columns: Alarm Category, Alarm Type, Alarm Type Text, Alarm\n"
    "             Level, Alarm Text Code (ID, when given, is ignored); a bad line stores nothing\n"
    "  --import-definitions FILE.sql\n"
    "             load an installation's station definitions into \"Trellon\": statements \"DELETE FROM\n"
    "             [Table];\" and \"INSERT [OR REPLACE] INTO [Table] ([Column], ...) VALUES (...);\" on its\n"
    "             tables and columns, with numbers, 'texts' and NULL as values; a bad line stores nothing\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 the database is ready; 1 it cannot be used (the reason is on standard error);\n"
    "2 unknown arguments.\n";

// The command line that re-points the data source, with the settings this run depends on.
QString repointCommand() { return SetupCommand::line(true); }

// Returns the exit status, so that main can report a reason and leave in one statement.
int refuse(const QString &text)
{
    // The text is an argument and not the format, so a '%' in a path is printed as it stands.
    std::fprintf(stderr, "ombrix_setupdb: %s\n", qPrintable(text));
    return 1;
}

// Compares absolute paths as text. Neither file has to exist, relative paths count from the
// current folder, and a symbolic link is not taken as equal to its target.
bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}

// Handles the main database first and then "Trellon", each in the order open, fill empty tables,
// import, close. The reports come last, from what was noted before opening. The two databases have
// separate transactions: when the definitions are refused, alarm types imported in the same run
// stay stored.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool repoint = false;
    QString alarmTypesFile, definitionsImport;
    const QStringList args = app.arguments().mid(1);
    // Arguments are taken from left to right. --help ends the run at once, an unknown argument
    // before it is reported first, and for an option given twice the last file name counts.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == QLatin1String("--repoint")) {
            repoint = true;
        } else if (arg == QLatin1String("--import-alarm-types") && i + 1 < args.size()) {
            // `arg` still refers to the option itself; the increment takes the file name, so the
            // loop does not read it as an argument of its own.
            alarmTypesFile = args[++i];
        } else if (arg == QLatin1String("--import-definitions") && i + 1 < args.size()) {
            definitionsImport = args[++i];
        } else {
            // An import option in last place fails the test for a following argument and ends up
            // here, where the message asks for the file name.
            return ProgramArguments::usageError(
                QStringLiteral("ombrix_setupdb"),
                QStringLiteral("%1 \"%2\"").arg(arg.startsWith(QLatin1String("--import-")) ? QStringLiteral("a file name must follow")
                                                                                           : QStringLiteral("unknown argument"),
                                                 arg),
                kHelp);
        }
    }

    const QString dsn = OmbrixADODB::kMainDsn;
    const QString ini = ODBC_DSN::userIniFile();
    const QString defaultFile = ODBC_DSN::defaultDatabaseFile(dsn);
    // What exists is noted before the connection is opened, since opening may add the entry and
    // create the file. Read afterwards, these values could no longer tell "created" from
    // "existing, kept".
    const bool hadEntry = ODBC_DSN::entryExists(dsn);
    // Together with hadEntry this separates three cases: no entry, an entry that names no file,
    // and an entry with a file name.
    const std::optional<QString> named = ODBC_DSN::databaseFile(dsn);
    const QString before = named.value_or(defaultFile);
    // If the entry names /a/x.db, the target is /a/x.db, or the default file with --repoint.
    // Without a named file it is the default file either way.
    const QString target = repoint ? defaultFile : before;
    const bool hadFile = QFileInfo(target).isFile();
    // A file without tables holds no database: it is filled from the template, and said so.
    const bool hadEmptyFile = OmbrixADODB::HoldsNoTables(target);

    // Refuses only when the folder is missing too. If just the file is missing from an existing
    // folder the run goes on, and the default path is exempt from the test.
    if (!repoint && named && !sameFile(*named, defaultFile) && !QFileInfo::exists(*named)
        && !QFileInfo(QFileInfo(*named).absolutePath()).isDir()) {
        return refuse(QStringLiteral("the data source \"%1\" in %2 points at %3, but the folder %4 does not "
                                     "exist.\n"
                                     "To point it at the default database %5 (created from the template "
                                     "when missing), run:\n    %6")
                          .arg(dsn, ini, *named, QFileInfo(*named).absolutePath(), defaultFile, repointCommand()));
    }

    // Without this test `before` would quietly stand for the default file, although the entry
    // exists and says something else.
    if (!repoint && hadEntry && !named) {
        return refuse(QStringLiteral("the data source \"%1\" in %2 names no database file.\n"
                                     "To point it at the default database %3 (created from the template "
                                     "when missing), run:\n    %4")
                          .arg(dsn, ini, defaultFile, repointCommand()));
    }

    QString error;
    // Has to come before the open below, which is where a missing database file is created.
    OmbrixADODB::AllowDatabaseCreation(true);
    // Without --repoint an empty path is passed and not the name read above; the path really in
    // use is read back afterwards.
    if (!OmbrixADODB::OpenConnection(repoint ? defaultFile : QString(), &error))
        return refuse(error);
    const QString file = OmbrixADODB::GetDSNDatabasePath(dsn);
    QStringList filled;
    // Must run before the import. fillEmpty skips a table that has rows, so three alarm types
    // imported into an empty catalogue would keep the shipped ones out.
    if (!ShippedRows::fillEmpty(OmbrixADODB::MainConnection(), TemplateDatabase::script(dsn),
                                {QStringLiteral("[Alarm Type Information]"), QStringLiteral("[MasterAlarmList]"),
                                 QStringLiteral("[UnitsOfMeasurement]"), QStringLiteral("[Smart Device Type Information]")},
                                &filled, &error)) {
        OmbrixADODB::CloseConnection();
        return refuse(QStringLiteral("the database %1: %2").arg(file, error));
    }
    AlarmTypeImport::Result imported;
    // An empty name means that the option was not given; `imported` then keeps its defaults and is
    // not reported.
    if (!alarmTypesFile.isEmpty()) {
        imported = AlarmTypeImport::importFile(OmbrixADODB::MainConnection(), alarmTypesFile);
        if (!imported.ok) {
            // Closed on this path as well, because refuse only prints and returns the status.
            OmbrixADODB::CloseConnection();
            return refuse(QStringLiteral("%1 was not imported, nothing of it is stored: %2")
                              .arg(alarmTypesFile, imported.error));
        }
    }
    OmbrixADODB::CloseConnection();

    const QString definitions = QStringLiteral("Trellon");
    // Noted before OpenDataSource for the same reason as above. Without a named file both flags
    // are false, and the report says "created from the template".
    const std::optional<QString> definitionsNamed = ODBC_DSN::databaseFile(definitions);
    const bool hadDefinitions = definitionsNamed && QFileInfo(*definitionsNamed).isFile();
    const bool hadEmptyDefinitions = definitionsNamed && OmbrixADODB::HoldsNoTables(*definitionsNamed);
    // The second argument is the name under which Qt keeps this connection. The lookups and
    // removals below have to use the same string.
    if (!OmbrixADODB::OpenDataSource(definitions, QStringLiteral("setupdb.Trellon"), definitions, &error))
        return refuse(error);
    const QString definitionsFile = OmbrixADODB::GetDSNDatabasePath(definitions);
    QStringList definitionsFilled;
    // The false argument keeps Qt from trying to open the connection itself; OpenDataSource has
    // already done that.
    if (!ShippedRows::fillEmpty(QSqlDatabase::database(QStringLiteral("setupdb.Trellon"), false),
                                TemplateDatabase::script(definitions), kDefinitionTables, &definitionsFilled, &error)) {
        QSqlDatabase::removeDatabase(QStringLiteral("setupdb.Trellon"));
        return refuse(QStringLiteral("the definition database %1: %2").arg(definitionsFile, error));
    }
    // Starts with ok = false and stays so when no import is asked for, which is why the test
    // further down looks at the option first.
    DefinitionImport::Result loaded;
    if (!definitionsImport.isEmpty())
        loaded = DefinitionImport::importFile(QSqlDatabase::database(QStringLiteral("setupdb.Trellon"), false),
                                              definitionsImport);
    // Qt wants no handle or query left on a connection when it is removed. The handles above are
    // temporaries and the queries are local to the functions called, so they are gone by now. A
    // QSqlDatabase variable kept in main would break this.
    QSqlDatabase::removeDatabase(QStringLiteral("setupdb.Trellon"));
    if (!definitionsImport.isEmpty() && !loaded.ok)
        return refuse(QStringLiteral("%1 was not imported, nothing of it is stored: %2").arg(definitionsImport, loaded.error));

    QString how;
    // A new entry is reported as added even with --repoint. With an existing entry, "re-pointed"
    // appears only if the path really changed, so --repoint on the default file adds nothing.
    if (!hadEntry)
        how = QStringLiteral(", added");
    else if (repoint && !sameFile(before, file))
        how = QStringLiteral(", re-pointed from %1").arg(before);
    std::printf("Base folder:  %s\n", qPrintable(Paths::baseFolder()));
    std::printf("Data source:  \"%s\" (user DSN in %s)%s\n", qPrintable(dsn), qPrintable(ini), qPrintable(how));
    // The order of the tests matters: a file that was missing, or a path other than the expected
    // one, counts as created. Only then is a file that existed without tables told apart from one
    // that was kept.
    const char *made = !hadFile || !sameFile(file, target) ? "created from the template"
                       : hadEmptyFile ? "existing but empty (no tables): created in it from the template"
                                      : "existing, kept";
    std::printf("Database:     %s (%s)\n", qPrintable(file), made);
    if (!filled.isEmpty())
        std::printf("              shipped rows added to %s\n", qPrintable(filled.join(QStringLiteral(", "))));
    if (!alarmTypesFile.isEmpty())
        std::printf("Alarm types:  %d rows imported from %s\n", imported.imported, qPrintable(alarmTypesFile));
    // Here the flags alone decide; the opened path is not compared with the one named before.
    std::printf("Definitions:  \"%s\", %s (%s)\n", qPrintable(definitions), qPrintable(definitionsFile),
                !hadDefinitions     ? "created from the template"
                : hadEmptyDefinitions ? "existing but empty (no tables): created in it from the template"
                                      : "existing, kept");
    if (!definitionsFilled.isEmpty())
        std::printf("              shipped rows added to %s\n", qPrintable(definitionsFilled.join(QStringLiteral(", "))));
    if (!definitionsImport.isEmpty())
        std::printf("              %d rows imported from %s\n", loaded.rows, qPrintable(definitionsImport));
    // Reached only when both databases were opened and filled and every import asked for was
    // stored; the failures above have returned already.
    return 0;
}
