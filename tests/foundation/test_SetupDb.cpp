// The run command's database set-up, run as a program.
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// The code starts at -1, which differs from the codes the tests expect (0, 1 and 2), so a program
// that did not end normally cannot pass for one that did.
struct Result {
    int code = -1;
    QString out, err;
};
}

class SetupDb : public OmbrixTest {
public:
    // The flag is set in the constructor because the test framework calls SetUp only after the
    // object is built. These tests need the set-up program itself to create the data source and
    // the database.
    SetupDb() { openDatabase = false; }

protected:
    // An empty environment list stands for the fixture's environment, so a caller that wants
    // another one must pass it whole. Both output streams are kept apart, because the tests check
    // which of them a message went to.
    Result run(const QStringList &args, const QStringList &environment = {})
    {
        QProcess p;
        p.setEnvironment(environment.isEmpty() ? env().processEnvironment() : environment);
        p.start(SETUPDB_PATH, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is reported
        // as -1 instead.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // The indented command line that a refusal tells the user to type.
    static QString suggestedCommand(const QString &err)
    {
        // The first line indented by four spaces or more is taken and trimmed. Without such a line
        // the result is a null string, which fails the callers' check for the ending "--repoint".
        for (const QString &line : err.split('\n')) {
            if (line.startsWith("    "))
                return line.trimmed();
        }
        return QString();
    }
    // The environment of the test without the variables that pick the base folder and DSN file.
    QStringList bareEnvironment()
    {
        // Entries have the form NAME=value, so the prefixes include the equals sign and a variable
        // whose name is merely longer is kept. All other variables stay, since the program may
        // need them to start.
        QStringList e;
        for (const QString &kv : env().processEnvironment()) {
            if (!kv.startsWith("OMBRIX_HOME=") && !kv.startsWith("ODBCINI="))
                e << kv;
        }
        return e;
    }
};

TEST_F(SetupDb, HelpAndUnknownArguments)
{
    // Code 2 marks a wrong command line, unlike the code 1 that the other tests expect when the
    // set-up refuses what it finds. In the last case "--repoint" is accepted and "extra" is the
    // argument reported.
    const struct {
        QStringList args;
        int code;
        bool onStdout;
        const char *text;
    } cases[] = {
        {{"--help"}, 0, true, "--repoint"},
        {{"-h"}, 0, true, "Usage: ombrix_setupdb"},
        {{"--bogus"}, 2, false, "unknown argument \"--bogus\""},
        {{"--repoint", "extra"}, 2, false, "unknown argument \"extra\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE((c.onStdout ? r.out : r.err).contains(c.text)) << r.out.toStdString() << r.err.toStdString();
        // The other stream must stay empty: help goes to standard output only, and an argument
        // error to standard error only.
        EXPECT_TRUE((c.onStdout ? r.err : r.out).isEmpty());
    }
    // Asking for help or mistyping an argument must end the program before it writes anything, so
    // neither the data source entry nor the database may exist after all four runs.
    EXPECT_FALSE(ODBC_DSN::entryExists("Ombrix"));
    EXPECT_FALSE(QFileInfo::exists(env().path("data/Ombrix.db")));
}

TEST_F(SetupDb, SQLiteFileThatIsNoOmbrixDatabaseIsRefusedAndLeftAlone)
{
    QDir().mkpath(env().path("data"));
    makeForeignDatabase(env().path("data/Ombrix.db"));
    // The size before the run is compared with the size after it, to show that the refusal added
    // no tables to the foreign file.
    const qint64 size = QFileInfo(env().path("data/Ombrix.db")).size();
    Result r = run({});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not an Ombrix database")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(env().path("data/Ombrix.db"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("kept"));
    EXPECT_EQ(QFileInfo(env().path("data/Ombrix.db")).size(), size);

    // Pointed at elsewhere, the refusal gives the command that points it back at the default.
    makeForeignDatabase(env().path("foreign.db"));
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", env().path("foreign.db")));
    r = run({});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not an Ombrix database")) << r.err.toStdString();
    EXPECT_TRUE(suggestedCommand(r.err).endsWith("--repoint")) << r.err.toStdString();
}

TEST_F(SetupDb, DataSourceIntoAMissingFolderIsRefusedWithTheCommandThatRepointsIt)
{
    // Neither share nor share/db exists below the test folder, so the entry points to a file that
    // could not be created without making its folders first.
    const QString lost = env().path("share/db/Ombrix.db");
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", lost));
    const Result refused = run({});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains(lost) && refused.err.contains("does not exist")) << refused.err.toStdString();
    const QString command = suggestedCommand(refused.err);
    ASSERT_TRUE(command.endsWith("--repoint")) << refused.err.toStdString();
    // The refusal must not create the missing folder on its way, or the next run would find a
    // different situation.
    EXPECT_FALSE(QFileInfo::exists(env().path("share")));

    // The command works as printed, typed in a shell that has neither variable set.
    QProcess shell;
    // The bare environment forces the printed command to carry the base folder and the DSN file
    // itself. With the fixture's variables still set, a command that left them out would pass as
    // well.
    shell.setEnvironment(bareEnvironment());
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(shell.readAllStandardOutput());
    EXPECT_TRUE(out.contains("re-pointed from " + lost)) << out.toStdString();
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), env().path("data/Ombrix.db"));
    EXPECT_TRUE(ODBC_DSN::isComplete("Ombrix"));
    EXPECT_TRUE(QFileInfo(env().path("data/Ombrix.db")).isFile());
    // After the repair a plain run succeeds, so "--repoint" is needed only once.
    EXPECT_EQ(run({}).code, 0);
}

TEST_F(SetupDb, EntryWithoutADatabaseFileIsRefusedUntilRepointed)
{
    // What an interrupted write of an earlier version left behind.
    {
        // The inner block destroys the QFile, which flushes and closes it, before the set-up
        // program reads the entry.
        QFile ini(env().odbcIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ombrix]\nDriver=SQLite3\nRMAL=\n");
    }
    // The section is there but gives no database file, so the set-up must neither treat it as
    // complete nor quietly fill it in. It changes the entry only when told to by "--repoint".
    const Result refused = run({});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("names no database file")) << refused.err.toStdString();
    const Result repointed = run({"--repoint"});
    EXPECT_EQ(repointed.code, 0) << repointed.err.toStdString();
    EXPECT_TRUE(repointed.out.contains("created from the template")) << repointed.out.toStdString();
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), env().path("data/Ombrix.db"));
    EXPECT_TRUE(ODBC_DSN::isComplete("Ombrix"));
}

TEST_F(SetupDb, BaseFolderDefaultsToTheUsersDataFolderNotTheProgramFolder)
{
    const QString xdg = env().path("xdg");
    QStringList e = bareEnvironment();
    // OMBRIX_HOME stays unset so that the default folder is used, and XDG_DATA_HOME moves that
    // default into the test folder. ODBCINI is put back so that the program writes the same DSN
    // file that the test's own ODBC_DSN calls read.
    e << "ODBCINI=" + env().odbcIni() << "XDG_DATA_HOME=" + xdg;
    const Result r = run({}, e);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The line break after the path makes the match exact: a base folder that went on below this
    // one would not pass.
    EXPECT_TRUE(r.out.contains("Base folder:  " + xdg + "/Ombrix\n")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(xdg + "/Ombrix/data/Ombrix.db").isFile());
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), xdg + "/Ombrix/data/Ombrix.db");
}

namespace {
// One value read from the data source `dsn` on a connection of the test's own.
QVariant readValue(const QString &sql, const QString &dsn = "Ombrix")
{
    // The value stays invalid when the connection or query fails or there is no row. It then reads
    // as an empty string or as 0, depending on the conversion the caller uses.
    QVariant value;
    {
        // The database handle and the query live in an inner block because Qt wants no open use of
        // a connection when removeDatabase is called. Removing it each time also lets the next
        // call use the same connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "setupdb.check");
        db.setDatabaseName(dsn);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase("setupdb.check");
    return value;
}

bool runSql(const QString &sql, const QString &dsn = "Ombrix")
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "setupdb.change");
        db.setDatabaseName(dsn);
        // The query is a temporary that is gone at the end of this statement, and db goes at the
        // end of the block, so the connection can be removed afterwards. If opening fails, the
        // statement is not tried.
        ok = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase("setupdb.change");
    return ok;
}

// It returns void because ASSERT_TRUE leaves the function with a plain return. The file is closed
// when f goes out of scope, so its text is on disk before a program is started to read it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}

TEST_F(SetupDb, FreshDatabaseShipsTheAlarmCatalogueUnitsAndTheDefinitionDatabase)
{
    const Result r = run({});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // An expected QVariant() means that the query yields no value, as for category '02' with type
    // '21'. The queries that expect a count of 0 look for rows that break a rule, such as an alarm
    // type without an entry in the master list.
    const struct {
        const char *sql;
        QVariant value;
    } cases[] = {
        {"SELECT [Alarm Type Text] FROM [Alarm Type Information] WHERE [Alarm Category] = '02' AND [Alarm Type] = '05'",
         "Low Product Alarm"},
        {"SELECT [Alarm Type Text] FROM [Alarm Type Information] WHERE [Alarm Category] = '02' AND [Alarm Type] = '21'",
         QVariant()},
        {"SELECT [Alarm Type Text] FROM [Alarm Type Information] WHERE [Alarm Category] = '01' AND [Alarm Type] = '13'",
         "System alarm 13"},
        {"SELECT [Alarm Level] FROM [Alarm Type Information] WHERE [Alarm Category] = '99' AND [Alarm Type] = '24'", 2},
        {"SELECT [Alarm Text Code] FROM [Alarm Type Information] WHERE [Alarm Category] = '99' AND [Alarm Type] = '14'",
         4725},
        {"SELECT [Alarm Text Code] FROM [Alarm Type Information] WHERE [Alarm Category] = '59' AND [Alarm Type] = '15'",
         6246},
        {"SELECT count(*) FROM [Alarm Type Information] WHERE [Alarm Category] = '99'", 14},
        {"SELECT count(*) FROM [Alarm Type Information] WHERE [Alarm Level] <> 2 AND [Alarm Type Text] NOT LIKE '% Warning'", 0},
        {"SELECT [Alarm Level] FROM [Alarm Type Information] WHERE [Alarm Category] = '02' AND [Alarm Type] = '10'", 1},
        {"SELECT count(*) FROM [Alarm Type Information] a WHERE NOT EXISTS (SELECT 1 FROM MasterAlarmList m"
         " WHERE m.AlarmCategory = a.[Alarm Category] AND m.AlarmType = a.[Alarm Type])", 0},
        {"SELECT MasterGroup FROM MasterAlarmList WHERE AlarmCategory = '99' AND AlarmType = '02'", "Communication"},
        {"SELECT MasterGroup FROM MasterAlarmList WHERE AlarmCategory = '02' AND AlarmType = '05'", "Tank"},
        // The master list names each kind as the catalogue's generated texts do.
        {"SELECT count(*) FROM MasterAlarmList m JOIN [Alarm Type Information] a ON a.[Alarm Category] = m.AlarmCategory"
         " AND a.[Alarm Type] = m.AlarmType WHERE m.MasterGroup = 'Other alarms' OR (a.[Alarm Type Text] LIKE '% alarm __'"
         " AND a.[Alarm Type Text] <> m.MasterGroup || ' alarm ' || a.[Alarm Type])", 0},
        {"SELECT [Temperature] FROM [UnitsOfMeasurement] WHERE [System Units] = '2'", "C"},
        {"SELECT [Volume] FROM [UnitsOfMeasurement] WHERE [System Units] = '1'", "gal"},
        {"SELECT [Device Text] FROM [Smart Device Type Information] WHERE [Device Type] = 9", "Vacuum Sensor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // Both sides are compared as text, so it does not matter which numeric type the driver
        // returns. A failed query gives "" and cannot pass for an expected count of "0".
        EXPECT_EQ(readValue(c.sql).toString(), c.value.toString());
    }
    EXPECT_TRUE(r.out.contains("Definitions:  \"Trellon\"")) << r.out.toStdString();
    // The definitions are a second data source with a file of its own, beside the main database.
    EXPECT_EQ(ODBC_DSN::databaseFile("Trellon").value_or(""), env().path("data/Trellon.db"));
    EXPECT_EQ(readValue("SELECT count(*) FROM [ZtParseTypes]", "Trellon").toInt() > 0, true);
}

TEST_F(SetupDb, OlderDatabaseGetsTheShippedRowsOnceAndKeepsWhatTheUserChanged)
{
    ASSERT_EQ(run({}).code, 0);
    // A database of an older set-up: the catalogue tables are empty.
    ASSERT_TRUE(runSql("DELETE FROM [Alarm Type Information]"));
    ASSERT_TRUE(runSql("DELETE FROM [MasterAlarmList]"));
    // This table keeps its rows and one of them is changed, so the next run must fill the two
    // emptied tables without resetting the unit.
    ASSERT_TRUE(runSql("UPDATE [UnitsOfMeasurement] SET [Volume] = 'm3' WHERE [System Units] = '2'"));
    const Result filled = run({});
    ASSERT_EQ(filled.code, 0) << filled.err.toStdString();
    // The line break after the second name shows that the list ends there, so the units table got
    // no rows.
    EXPECT_TRUE(filled.out.contains("shipped rows added to [Alarm Type Information], [MasterAlarmList]\n"))
        << filled.out.toStdString();
    EXPECT_EQ(readValue("SELECT count(*) FROM [Alarm Type Information] WHERE [Alarm Category] = '99'").toInt(), 14);
    EXPECT_EQ(readValue("SELECT [Volume] FROM [UnitsOfMeasurement] WHERE [System Units] = '2'").toString(), "m3");

    // The user's changes and deletions stay through a later set-up.
    ASSERT_TRUE(runSql("UPDATE [Alarm Type Information] SET [Alarm Level] = 1 WHERE [Alarm Category] = '02'"));
    // The table still holds other categories after this, and the next run must not add the deleted
    // rows again. Only a table without rows is filled, so one missing category does not count as
    // an old database.
    ASSERT_TRUE(runSql("DELETE FROM [Alarm Type Information] WHERE [Alarm Category] = '31'"));
    const Result again = run({});
    ASSERT_EQ(again.code, 0);
    EXPECT_FALSE(again.out.contains("shipped rows")) << again.out.toStdString();
    EXPECT_EQ(readValue("SELECT count(*) FROM [Alarm Type Information] WHERE [Alarm Category] = '02'"
                        " AND [Alarm Level] = 1").toInt(), 25); // its 20 types and the named ones above 20
    EXPECT_EQ(readValue("SELECT count(*) FROM [Alarm Type Information] WHERE [Alarm Category] = '31'").toInt(), 0);
}

// A definition database of an older set-up: its empty definition tables get the shipped console
// layouts and station rows once; a table that holds the installation's own rows keeps them.
TEST_F(SetupDb, OlderDefinitionDatabaseGetsTheShippedRowsOnceAndKeepsItsOwn)
{
    ASSERT_EQ(run({}).code, 0);
    // The counts come from a fresh set-up instead of being written down here, so the shipped rows
    // can change without changing this test.
    const int layouts = readValue("SELECT count(*) FROM [ZtFieldDef]", "Trellon").toInt();
    const int columns = readValue("SELECT count(*) FROM [QVColumnsDef]", "Trellon").toInt();
    // The counts must be above 0, or the later comparisons would also hold for tables that were
    // never filled again.
    EXPECT_GT(layouts, 0);
    EXPECT_GT(columns, 0);
    // Counting distinct commands gives 4 only if each of the four has at least one row; many rows
    // for one command cannot make up for another that has none.
    EXPECT_EQ(readValue("SELECT count(DISTINCT [Command]) FROM [ZtFieldDef] WHERE [Command] IN ('201', '111', '113', '207')",
                        "Trellon").toInt(), 4);
    for (const char *table : {"[ZtFieldDef]", "[QVColumnsDef]", "[CodeDef]"})
        ASSERT_TRUE(runSql(QString("DELETE FROM %1").arg(table), "Trellon"));
    // All three tables were emptied, but this one now holds a single row of the installation's
    // own. It is therefore not empty at the next run, and the message names only the other two.
    ASSERT_TRUE(runSql("INSERT INTO [CodeDef] ([ArchiveTable], [QVCode], [CodeString], [CodeDefNo], [Alarm])"
                       " VALUES ('Alarms', 9, 'Our own code', 900, 0)", "Trellon"));
    const Result filled = run({});
    ASSERT_EQ(filled.code, 0) << filled.err.toStdString();
    EXPECT_TRUE(filled.out.contains("shipped rows added to [ZtFieldDef], [QVColumnsDef]\n")) << filled.out.toStdString();
    EXPECT_EQ(readValue("SELECT count(*) FROM [ZtFieldDef]", "Trellon").toInt(), layouts);
    EXPECT_EQ(readValue("SELECT count(*) FROM [QVColumnsDef]", "Trellon").toInt(), columns);
    // group_concat joins the strings of all rows, so a shipped row with a code string beside the
    // test's own would show up in the result.
    EXPECT_EQ(readValue("SELECT group_concat([CodeString]) FROM [CodeDef]", "Trellon").toString(), "Our own code");

    const Result again = run({});
    ASSERT_EQ(again.code, 0);
    EXPECT_FALSE(again.out.contains("shipped rows")) << again.out.toStdString();
    EXPECT_EQ(readValue("SELECT count(*) FROM [ZtFieldDef]", "Trellon").toInt(), layouts);
}

TEST_F(SetupDb, AlarmTypeImportReplacesAndExtendsOrStoresNothingAndNamesTheBadLine)
{
    ASSERT_EQ(run({}).code, 0);
    const QByteArray header = "[Alarm Category],[Alarm Type],[Alarm Type Text],[Alarm Level],[Alarm Text Code]\n";
    // The quoted text holds a comma, which must not split the field. The row replaces the shipped
    // type '05' of category '02', so if it were stored the text "Low Product Alarm" would be gone.
    const QByteArray good = "02,05,\"Overfill, high\",2,20205\n";
    const struct {
        const char *name;
        QByteArray text;
        const char *error;
    } bad[] = {
        {"UnknownColumn", "Alarm Category,Alarm Type,Colour,Alarm Level,Alarm Text Code\n", "line 1: \"Colour\""},
        {"MissingColumn", "Alarm Category,Alarm Type,Alarm Type Text,Alarm Level\n", "line 1: the column [Alarm Text Code]"},
        {"Category", header + good + "2x,01,Tank thing,2,20201\n", "line 3: [Alarm Category] \"2x\""},
        {"Level", header + good + "02,01,Tank thing,5,20201\n", "line 3: [Alarm Level] \"5\""},
        {"TextCode", header + good + "02,01,Tank thing,2,31999\n", "line 3: [Alarm Text Code] 31999"},
        {"EmptyText", header + good + "02,01, ,2,20201\n", "line 3: [Alarm Type Text] is empty"},
        {"FieldCount", header + good + "\n02,01,Tank thing,2\n", "line 4: 4 fields"},
        {"OpenQuote", header + good + "02,01,\"Tank,2,20201\n", "line 3: a quoted field is not closed"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        const QString file = env().path(QString("bad-%1.csv").arg(c.name));
        writeFile(file, c.text);
        const Result r = run({"--import-alarm-types", file});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("nothing of it is stored")) << r.err.toStdString();
        // The good row comes before the bad one in most cases, so the unchanged text shows that
        // rows read before the error are dropped as well.
        EXPECT_EQ(readValue("SELECT [Alarm Type Text] FROM [Alarm Type Information] WHERE [Alarm Category] = '02'"
                            " AND [Alarm Type] = '05'").toString(), "Low Product Alarm");
    }

    const QString file = env().path("alarms.csv");
    // The header loses its "\n" and the good row is trimmed, so that each line can end in "\r\n"
    // instead. Every line also gets a leading ID field, a column that the import accepts without
    // needing it, whereas "Colour" above is refused.
    writeFile(file, "ID," + header.left(header.size() - 1) + "\r\n7," + good.trimmed() + "\r\n8,2,45,Tank sump,1,20205\r\n"
                    "9,120,1,Dispenser door,2,20201\r\n");
    const Result r = run({"--import-alarm-types", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Alarm types:  3 rows imported from " + file)) << r.out.toStdString();
    // Short codes are padded to two digits: the row "2,45" is found as '02' and '45', and "120,1"
    // as '120' and '01'. New types also get a master list entry, with the group of their category,
    // or "Other alarms" for the unfamiliar 120. The counts of 1 show that the existing type was
    // replaced and not doubled.
    const struct {
        const char *sql;
        QVariant value;
    } stored[] = {
        {"SELECT [Alarm Type Text] FROM [Alarm Type Information] WHERE [Alarm Category] = '02' AND [Alarm Type] = '05'",
         "Overfill, high"},
        {"SELECT count(*) FROM [Alarm Type Information] WHERE [Alarm Category] = '02' AND [Alarm Type] = '05'", 1},
        {"SELECT [Alarm Level] FROM [Alarm Type Information] WHERE [Alarm Category] = '02' AND [Alarm Type] = '45'", 1},
        {"SELECT MasterGroup FROM MasterAlarmList WHERE AlarmCategory = '02' AND AlarmType = '45'", "Tank"},
        {"SELECT MasterGroup FROM MasterAlarmList WHERE AlarmCategory = '120' AND AlarmType = '01'", "Other alarms"},
        {"SELECT count(*) FROM MasterAlarmList WHERE AlarmCategory = '02' AND AlarmType = '05'", 1},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(readValue(c.sql).toString(), c.value.toString());
    }
}

TEST_F(SetupDb, DefinitionImportTakesOnlyRowsOfTheDefinitionTablesAsData)
{
    ASSERT_EQ(run({}).code, 0);
    // Most bad files begin with a valid DELETE and two valid rows. If any of that were kept, the
    // table would no longer have its shipped number of rows.
    const int shipped = readValue("SELECT count(*) FROM [CommandDef]", "Trellon").toInt();
    const QByteArray good = "-- the NRV commands of our stations\n"
                            "DELETE FROM [CommandDef];\n"
                            "INSERT INTO [CommandDef] ([CommandDefNo], [Command], [Scope], [Definition], [ResponseType])\n"
                            "  VALUES (1, '0100', 0, 'Software; version', 'simple'),\n"
                            "         (2, '0200', 1, 'O''Brien', NULL);\n";
    const struct {
        const char *name;
        QByteArray text;
        const char *error;
    } bad[] = {
        {"Table", good + "INSERT INTO [Site Setup] ([Label]) VALUES ('x');\n", "line 6: [Site Setup] is not a table"},
        {"Column", good + "INSERT INTO [CommandDef] ([Password]) VALUES ('x');\n", "line 6: [Password] is not a column of [CommandDef]"},
        {"Drop", good + "DROP TABLE [CommandDef];\n", "line 6: only \"DELETE FROM [Table]\""},
        {"Attach", "ATTACH DATABASE 'other.db' AS o;\n", "line 1: only"},
        {"Function", good + "INSERT INTO [CommandDef] ([CommandDefNo]) VALUES (load_extension('x'));\n",
         "line 6: \"load_extension('x'))\" is not a number"},
        {"Subquery", good + "INSERT INTO [CommandDef] ([CommandDefNo], [Command]) SELECT 9, name FROM sqlite_master;\n", "line 6: only"},
        {"Count", good + "\n\nINSERT INTO [CommandDef] ([CommandDefNo], [Command]) VALUES (9);\n", "line 8: 1 values for 2 columns"},
        {"Quote", good + "INSERT INTO [CommandDef] ([CommandDefNo], [Command]) VALUES (9, 'open);\n", "line 6"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        const QString file = env().path(QString("bad-%1.sql").arg(c.name));
        writeFile(file, c.text);
        const Result r = run({"--import-definitions", file});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("nothing of it is stored")) << r.err.toStdString();
        EXPECT_EQ(readValue("SELECT count(*) FROM [CommandDef]", "Trellon").toInt(), shipped);
    }
    const QString file = env().path("definitions.sql");
    writeFile(file, good);
    const Result r = run({"--import-definitions", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The count covers inserted rows only; the DELETE before them does not add to it.
    EXPECT_TRUE(r.out.contains("2 rows imported from " + file)) << r.out.toStdString();
    // In SQL, joining text with NULL gives NULL, and group_concat leaves NULLs out, so without
    // coalesce the second row would vanish from the result. With it the row reads
    // "0200=O'Brien/null", which also shows that NULL was not stored as an empty string.
    EXPECT_EQ(readValue("SELECT group_concat([Command] || '=' || [Definition] || '/' || coalesce([ResponseType], 'null'), ',')"
                        " FROM [CommandDef]", "Trellon").toString(),
              "0100=Software; version/simple,0200=O'Brien/null");
}
