/*
 * Tests the database layer on real SQLite files reached through ODBC data sources. The fixture
 * opens the main connection and adds a Scratch table; the Closed variant starts without a
 * connection to test opening itself. The pause function between attempts is a hook: env().pauses
 * counts the attempts, and a test can replace the hook to release a lock, create a table or make a
 * folder between two tries. Failures are checked through env().prompts, the log file or the error
 * text handed back. A second connection named "holder" supplies the competing write lock.
 */
#include "GeneralRegistry.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "PreparedStatements.h"
#include "StopSignal.h"
#include "TemplateDatabase.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <odbcinst.h>

namespace {
// ReadRegistryValue takes a registry-style key and answers from the data source's entry; DBQ gives
// its database file.
const QString kDsnKey = QStringLiteral("Software\\ODBC\\ODBC.INI\\Ombrix");

// An unreadable file gives an empty string, so a log that was never written counts as no entries.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
}

class AccessLayer : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // AccessLayerClosed inherits this set-up with no connection open, and then there is
        // nothing to create the table in.
        if (OmbrixADODB::IsOpen())
            exec("CREATE TABLE [Scratch] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Version] TEXT)");
    }
    // The log is named after the running test program, so the name is worked out rather than
    // fixed.
    QString logFile() { return env().path("log/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + "_log.txt"); }
    int logEntries() { return int(readAll(logFile()).count("*          ERROR ON:")); }
    // A short busy wait, so that a statement blocked by a lock fails its attempt quickly.
    void shortBusyTimeout()
    {
        // The connection is closed and opened again around the change so that it takes up the new
        // timeout.
        OmbrixADODB::CloseConnection();
        ASSERT_TRUE(ODBC_DSN::setAttribute("Ombrix", "Timeout", "150"));
        ASSERT_TRUE(OmbrixADODB::OpenConnection());
    }
    // A second connection on the same data source that holds the write lock.
    QSqlDatabase lockHolder()
    {
        QString error;
        EXPECT_TRUE(OmbrixADODB::OpenDataSource("Ombrix", "holder", "Ombrix", &error)) << error.toStdString();
        QSqlDatabase db = QSqlDatabase::database("holder", false);
        QSqlQuery q(db);
        // BEGIN IMMEDIATE takes the write lock at once, not at the first write. The insert stays
        // uncommitted: a COMMIT adds one row to what a test counts, a ROLLBACK none.
        EXPECT_TRUE(q.exec("BEGIN IMMEDIATE")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("INSERT INTO [Scratch] ([Version]) VALUES ('holder')"));
        return db;
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, so the lock and the connection name do not reach the
        // next test. The test's own handle is gone by now, and the connection is closed before its
        // name is removed.
        if (QSqlDatabase::contains("holder")) {
            QSqlDatabase::database("holder", false).close();
            QSqlDatabase::removeDatabase("holder");
        }
        OmbrixTest::TearDown();
    }
};

TEST_F(AccessLayer, OpenCreatesDsnAndDatabaseFromTemplate)
{
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(QString()), env().path("data/Ombrix.db"));
    EXPECT_TRUE(QFileInfo::exists(env().path("data/Ombrix.db")));
    // The template's own table shows that the file was built from the script and not just created
    // empty.
    EXPECT_EQ(count("sqlite_master", "name = 'Ombrix'"), 1);
    // The "-99" would come back if the entry could not be read.
    EXPECT_EQ(General::ReadRegistryValue(General::HKEY_CURRENT_USER, kDsnKey, "DBQ", "-99"), env().path("data/Ombrix.db"));
    EXPECT_EQ(ODBC_DSN::attribute("Ombrix", "JournalMode").value_or(""), "WAL");
    // It holds the consoles' security codes: the file and its journal are the user's only.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(env().path("data/Ombrix.db")).permissions() & others, 0);
    // Writes something first, so that the -wal file is there to be checked.
    ASSERT_TRUE(exec("INSERT INTO [Scratch] ([Version]) VALUES ('x')"));
    ASSERT_TRUE(QFileInfo::exists(env().path("data/Ombrix.db-wal")));
    EXPECT_EQ(QFileInfo(env().path("data/Ombrix.db-wal")).permissions() & others, 0);
}

TEST_F(AccessLayer, ReadRegistryValueGivesTheDefaultWhenNothingCanBeRead)
{
    // Four ways to find nothing: an unknown source, an unknown value, an unknown root and a key
    // outside the ODBC entries. A numeric default comes back as text.
    EXPECT_EQ(General::ReadRegistryValue(General::HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\NoSuchSource", "DBQ", "-99"), "-99");
    EXPECT_EQ(General::ReadRegistryValue(General::HKEY_CURRENT_USER, kDsnKey, "NoSuchValue", -99), "-99");
    EXPECT_EQ(General::ReadRegistryValue("12345", kDsnKey, "DBQ", "x"), "x");
    EXPECT_EQ(General::ReadRegistryValue(General::HKEY_CURRENT_USER, "Software\\Other", "DBQ", "d"), "d");
}

TEST_F(AccessLayer, BoundValuesRoundTrip)
{
    // A bound value goes in as it is, so its apostrophe needs no doubling.
    ASSERT_TRUE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES (?)", {"O'Brien"}));
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::ExecuteSqlWRet("SELECT [Version] FROM [Scratch] WHERE [Version] = ?", rs, {"O'Brien"}));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("[Version]"), "O'Brien");
}

// A kept statement binds its values to its marks in order, run after run; a "?" or ":" inside a
// quoted text is no mark.
TEST_F(AccessLayer, KeptStatementsBindTheirMarksInOrder)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE [Marks] ([a] TEXT, [b] TEXT, [c] REAL)")));
    // Three columns but two marks: if the quoted "?:x" counted as a mark, the values would shift
    // or the run would fail.
    const QString sql = QStringLiteral("INSERT INTO [Marks] ([a], [b], [c]) VALUES ('?:x', ?, ?)");
    // The second run uses the same text with new values, so a value left over from the first would
    // show as a wrong second row.
    for (int run = 0; run < 2; ++run) {
        QSqlError e;
        ASSERT_TRUE(PreparedStatements::run(sql, {QStringLiteral("v:%1").arg(run), 2.5 + run}, &e)) << e.text().toStdString();
    }
    QSqlQuery q(OmbrixADODB::MainConnection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT [a] || '|' || [b] || '|' || [c] FROM [Marks] ORDER BY rowid")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    EXPECT_EQ(rows, QStringList({QStringLiteral("?:x|v:0|2.5"), QStringLiteral("?:x|v:1|3.5")}));
}

TEST_F(AccessLayer, StatementThatFailsTwiceThenSucceedsPausesTwiceAndShowsNothing)
{
    int attempts = 0;
    // The callback makes one attempt, gives true on success and fills in the failure otherwise.
    // Here it answers false, false, true: three attempts with two pauses between them. A success
    // in the end leaves no report and no log entry.
    EXPECT_TRUE(OmbrixADODB::WithRetry("ExecuteSqlNoRet", QString("X"), [&](ErrorReport::Failure &f) {
        f.description = "busy";
        return ++attempts == 3;
    }));
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(env().pauses.size(), 2);
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(logEntries(), 0);
}

TEST_F(AccessLayer, ARequestedStopEndsTheRetriesAtOnceWithOneReport)
{
    StopSignal::setRequested(true); // as SIGTERM does
    int attempts = 0;
    EXPECT_FALSE(OmbrixADODB::WithRetry("ExecuteSqlNoRet", QString("X"), [&](ErrorReport::Failure &f) {
        f.description = "busy";
        return ++attempts == 3;
    }));
    // The first attempt is still made and its failure still reported; only the pauses and further
    // attempts are dropped.
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(env().pauses.isEmpty());
    EXPECT_EQ(env().prompts.size(), 1);
    // The pause itself does not hold a stop either.
    QElapsedTimer clock;
    clock.start();
    StopSignal::sleep(5000);
    EXPECT_LT(clock.elapsed(), 1000);
    // The flag holds for the whole process; left set, it would end the retries of later tests
    // after one attempt.
    StopSignal::setRequested(false);
}

TEST_F(AccessLayer, FailingStatementIsTriedTenTimesThenReportedOnce)
{
    int attempts = 0;
    OmbrixADODB::setPauseFunction([&](int ms) { env().pauses.append(ms); });
    // Attempts are counted through the pauses: one attempt more than pauses.
    EXPECT_FALSE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [NoSuchTable] VALUES (1)"));
    // Ten attempts have nine gaps between them; there is no pause after the last one.
    EXPECT_EQ(env().pauses.size(), 9);
    for (int ms : env().pauses) {
        EXPECT_GE(ms, 100);
        EXPECT_LE(ms, 2599);
    }
    ASSERT_EQ(env().prompts.size(), 1);
    const QStringList lines = env().prompts[0].split("\r\n");
    // The report has five fixed lines plus the SQL line, which is there because this call passes
    // its statement on.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(" Error On Component: "));
    EXPECT_EQ(lines[1], " Module Name: OmbrixADODB");
    EXPECT_EQ(lines[2], " Function Name: ExecuteSqlNoRet");
    // Database errors carry negative numbers here; the driver's own number is left open.
    EXPECT_TRUE(lines[3].startsWith(" Error Number: -"));
    EXPECT_TRUE(lines[4].startsWith(" Error Description: ") && lines[4].contains("NoSuchTable"));
    EXPECT_EQ(lines[5], " SQL Query: INSERT INTO [NoSuchTable] VALUES (1)");
    // Ten failed attempts make one log entry, just as they make one box.
    EXPECT_EQ(logEntries(), 1);
    const QStringList log = readAll(logFile()).split("\r\n");
    EXPECT_EQ(log[2], "*            DURING:OmbrixADODB:ExecuteSqlNoRet");
    EXPECT_TRUE(log[3].startsWith("* DISPLAYED TO USER:Err: -") && log[3].contains(" Desc: "));
    EXPECT_EQ(log[4], "*      LONG MESSAGE:");

    // The same count through the retry rule itself.
    EXPECT_FALSE(OmbrixADODB::WithRetry("OpenTable", std::nullopt, [&](ErrorReport::Failure &) { ++attempts; return false; }));
    EXPECT_EQ(attempts, 10);
    EXPECT_EQ(env().prompts.size(), 2);
    EXPECT_EQ(logEntries(), 2);
}

TEST_F(AccessLayer, PauseIsDrawnBetween100And2599Milliseconds)
{
    // The argument is a random fraction below 1 spread over 2500 values from 100 up: 0.5 gives 100
    // + 1250 = 1350, and 0.99999 gives 100 + 2499 = 2599.
    EXPECT_EQ(OmbrixADODB::pauseMillis(0.0), 100);
    EXPECT_EQ(OmbrixADODB::pauseMillis(0.99999), 2599);
    EXPECT_EQ(OmbrixADODB::pauseMillis(0.5), 1350);
}

TEST_F(AccessLayer, ExecuteSQLMakesOneAttemptAndReportsAtOnce)
{
    // Unlike ExecuteSqlNoRet this has no retries, so a failure shows its box with no pause before
    // it.
    EXPECT_FALSE(OmbrixADODB::ExecuteSQL("SELECT * FROM [Nowhere]", OmbrixADODB::MainConnection()));
    EXPECT_TRUE(env().pauses.isEmpty());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(" Function Name: ExecuteSQL\r\n"));
    EXPECT_TRUE(env().prompts[0].endsWith("\r\n SQL Query: SELECT * FROM [Nowhere]"));
    EXPECT_EQ(logEntries(), 1);

    Recordset rs;
    EXPECT_TRUE(OmbrixADODB::ExecuteSQL("SELECT count(*) FROM [Scratch]", OmbrixADODB::MainConnection(), &rs));
    EXPECT_EQ(rs.value(0).toInt(), 0);
}

TEST_F(AccessLayer, TableReportsCarryNoSqlLineQueryReportsEndWithIt)
{
    Recordset rs;
    EXPECT_FALSE(OmbrixADODB::OpenTable("[No Table]", rs));
    EXPECT_FALSE(OmbrixADODB::OpenTableEdit("[No Table]", rs));
    EXPECT_FALSE(OmbrixADODB::ExecuteSqlWRet("SELECT * FROM [No Table]", rs));
    ASSERT_EQ(env().prompts.size(), 3);
    EXPECT_TRUE(env().prompts[0].contains(" Function Name: OpenTable\r\n"));
    EXPECT_FALSE(env().prompts[0].contains("SQL Query"));
    EXPECT_TRUE(env().prompts[1].contains(" Function Name: OpenTableEdit\r\n"));
    EXPECT_FALSE(env().prompts[1].contains("SQL Query"));
    // The description is cut out of the prompt itself, from its label to the line end, so the
    // check fixes the order of the lines and not the driver's wording.
    EXPECT_TRUE(env().prompts[2].endsWith(" Error Description: " + env().prompts[2].section(" Error Description: ", 1).section("\r\n", 0, 0)
                                          + "\r\n SQL Query: SELECT * FROM [No Table]"));
}

TEST_F(AccessLayer, QuoteHelpers)
{
    // The text is split at its apostrophes, each becoming chr(39), and the parts are joined with
    // "+". Empty parts are left out: "'x" gives chr(39)+'x' with no '' in front.
    const QList<std::pair<QString, QString>> cases = {
        {"abc", "'abc'"},
        {"O'Brien", "'O'+chr(39)+'Brien'"},
        {"'x", "chr(39)+'x'"},
        {"x'", "'x'+chr(39)"},
        {"''", "chr(39)+chr(39)"},
        {"", ""},
        {"a'b'c", "'a'+chr(39)+'b'+chr(39)+'c'"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(RmvQuote::ReplaceQuotesWithChr39(in), out) << in.toStdString();

    QString name = "O'Brien";
    // Changes its argument in place and returns the result as well; calling it twice on the same
    // string would double the quotes again.
    EXPECT_EQ(OmbrixADODB::DoubleSingleQuotes(name), "O''Brien");
    EXPECT_EQ(name, "O''Brien");
    QString plain = "none";
    EXPECT_EQ(OmbrixADODB::DoubleSingleQuotes(plain), "none");
}

TEST_F(AccessLayer, StatementBlockedByAnotherConnectionsLockSucceedsOnceReleased)
{
    shortBusyTimeout();
    QSqlDatabase holder = lockHolder();
    // The lock is released in the first pause, so attempt one fails on it and attempt two gets
    // through.
    OmbrixADODB::setPauseFunction([&](int ms) {
        env().pauses.append(ms);
        if (env().pauses.size() == 1)
            QSqlQuery(holder).exec("COMMIT");
    });
    EXPECT_TRUE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES (?)", {"main"}));
    EXPECT_EQ(env().pauses.size(), 1);
    EXPECT_TRUE(env().prompts.isEmpty());
    // The holder's committed row plus the one from the main connection.
    EXPECT_EQ(count("[Scratch]"), 2);
}

TEST_F(AccessLayer, LockHeldThroughAllAttemptsIsReportedOnce)
{
    shortBusyTimeout();
    QSqlDatabase holder = lockHolder();
    EXPECT_FALSE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('main')"));
    // Each of the ten attempts waits out the short busy timeout; with a long one this test would
    // take ten times that wait.
    EXPECT_EQ(env().pauses.size(), 9);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("locked")) << env().prompts[0].toStdString();
    // Drops the holder's own row, so the count of 0 shows that the blocked insert left nothing
    // behind.
    QSqlQuery(holder).exec("ROLLBACK");
    EXPECT_EQ(count("[Scratch]"), 0);
}

TEST_F(AccessLayer, InTransactionCommitsRollsBackAndRetriesTheWholeUnit)
{
    // This form takes a body that returns a bool: true commits, false rolls back.
    EXPECT_TRUE(OmbrixADODB::InTransaction("Unit", [&] {
        return OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('a')");
    }));
    EXPECT_EQ(count("[Scratch]"), 1);

    // False means the unit was given up on purpose: its insert is undone, and there is neither a
    // retry nor a report.
    EXPECT_FALSE(OmbrixADODB::InTransaction("Unit", [&] {
        OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('b')");
        return false;
    }));
    EXPECT_EQ(count("[Scratch]"), 1);
    EXPECT_TRUE(env().prompts.isEmpty());

    // A failed step rolls the unit back; the next attempt runs it whole again.
    int runs = 0;
    // This form tells a failure from a decision: Unit::Failed rolls back and tries again. The
    // table [Later] does not exist, so ten runs each insert 'c' and lose it again, and one report
    // names the unit.
    EXPECT_TRUE(OmbrixADODB::InTransaction("Unit", [&](ErrorReport::Failure &f) {
        ++runs;
        if (!OmbrixADODB::ExecuteStep("INSERT INTO [Scratch] ([Version]) VALUES ('c')", {}, f))
            return OmbrixADODB::Unit::Failed;
        if (!OmbrixADODB::ExecuteStep("INSERT INTO [Later] VALUES (1)", {}, f))
            return OmbrixADODB::Unit::Failed;
        return OmbrixADODB::Unit::Done;
    }) == false);
    EXPECT_EQ(runs, 10);
    EXPECT_EQ(count("[Scratch]", "[Version] = 'c'"), 0);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(" Function Name: Unit\r\n"));

    runs = 0;
    env().pauses.clear();
    // The pause lies outside the transaction, so the table created in it stays. Run one fails for
    // lack of [Later], and run two finds it and commits.
    OmbrixADODB::setPauseFunction([&](int ms) {
        env().pauses.append(ms);
        exec("CREATE TABLE [Later] (x INTEGER)");
    });
    EXPECT_TRUE(OmbrixADODB::InTransaction("Unit", [&](ErrorReport::Failure &f) {
        ++runs;
        if (!OmbrixADODB::ExecuteStep("INSERT INTO [Scratch] ([Version]) VALUES ('c')", {}, f)
            || !OmbrixADODB::ExecuteStep("INSERT INTO [Later] VALUES (1)", {}, f))
            return OmbrixADODB::Unit::Failed;
        return OmbrixADODB::Unit::Done;
    }));
    EXPECT_EQ(runs, 2);
    // One row and not two: the insert of the failed first run was rolled back.
    EXPECT_EQ(count("[Scratch]", "[Version] = 'c'"), 1);
}

TEST_F(AccessLayer, NestedUnitsAreSavepointsAndAFailedOneLeavesTheOuterGoing)
{
    using OmbrixADODB::Unit;
    const auto insert = [](const char *v, ErrorReport::Failure &f) {
        return OmbrixADODB::ExecuteStep("INSERT INTO [Scratch] ([Version]) VALUES (?)", {v}, f);
    };
    int innerRuns = 0;
    EXPECT_EQ(OmbrixADODB::TransactionDepth(), 0);
    EXPECT_TRUE(OmbrixADODB::InTransaction("Outer", [&](ErrorReport::Failure &f) {
        // The depth counts the units that are open: 1 in the outer body, 2 in an inner one, and 0
        // again afterwards.
        EXPECT_EQ(OmbrixADODB::TransactionDepth(), 1);
        if (!insert("before", f))
            return Unit::Failed;
        // A failed inner unit runs once, is rolled back to its savepoint and reported once.
        EXPECT_FALSE(OmbrixADODB::InTransaction("Inner", [&](ErrorReport::Failure &g) {
            // Counts the runs: an inner unit is not retried, since a pause would keep the outer
            // unit's write lock held.
            ++innerRuns;
            EXPECT_EQ(OmbrixADODB::TransactionDepth(), 2);
            if (!insert("inner", g) || !OmbrixADODB::ExecuteStep("INSERT INTO [Missing] VALUES (1)", {}, g))
                return Unit::Failed;
            return Unit::Done;
        }));
        // One given up: rolled back, no report.
        EXPECT_FALSE(OmbrixADODB::InTransaction("Given up", [&] {
            OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('given up')");
            return false;
        }));
        // One that finishes stays part of the outer unit.
        EXPECT_TRUE(OmbrixADODB::InTransaction("Kept", [&] {
            return OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('kept')");
        }));
        // No box waits while the unit holds the write lock: the report follows the unit.
        EXPECT_TRUE(env().prompts.isEmpty());
        return insert("after", f) ? Unit::Done : Unit::Failed;
    }));
    EXPECT_EQ(OmbrixADODB::TransactionDepth(), 0);
    EXPECT_EQ(innerRuns, 1);
    EXPECT_TRUE(env().pauses.isEmpty());
    // The inner failure's report was held back and is shown now that the outer unit has ended; the
    // unit given up adds none.
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(" Function Name: Inner\r\n"));
    QStringList rows;
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.exec("SELECT [Version] FROM [Scratch] ORDER BY [ID]");
    while (q.next())
        rows << q.value(0).toString();
    // "inner" and "given up" went back to their savepoints, while the outer unit's rows before and
    // after them stay.
    EXPECT_EQ(rows, QStringList({"before", "kept", "after"}));

    // The outer unit rolled back takes its finished inner units with it.
    EXPECT_FALSE(OmbrixADODB::InTransaction("Outer", [&] {
        // The inner unit succeeds, but the outer body then gives up, so 'gone' is undone too and
        // the count stays at 3.
        OmbrixADODB::InTransaction("Inner", [] {
            return OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('gone')");
        });
        return false;
    }));
    EXPECT_EQ(count("[Scratch]"), 3);
}

TEST_F(AccessLayer, InTransactionWaitsOutAnotherConnectionsLock)
{
    shortBusyTimeout();
    QSqlDatabase holder = lockHolder();
    // The holder commits during the pause, so the unit's second attempt gets the write lock.
    OmbrixADODB::setPauseFunction([&](int ms) {
        env().pauses.append(ms);
        QSqlQuery(holder).exec("COMMIT");
    });
    EXPECT_TRUE(OmbrixADODB::InTransaction("Unit", [&] {
        return OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('main')");
    }));
    EXPECT_EQ(env().pauses.size(), 1);
    EXPECT_EQ(count("[Scratch]"), 2);
}

TEST_F(AccessLayer, ReopenConnectionIfIdleLeavesAnExecutingConnectionAlone)
{
    EXPECT_EQ(OmbrixADODB::State(), OmbrixADODB::kStateOpen);
    EXPECT_TRUE(OmbrixADODB::InTransaction("Unit", [&] {
        EXPECT_EQ(OmbrixADODB::State(), OmbrixADODB::kStateExecuting);
        // Reopening here would drop the connection and with it the open transaction, so the call
        // must do nothing while the state is executing.
        OmbrixADODB::ReopenConnectionIfIdle(); // a timer firing inside the unit
        return OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Scratch] ([Version]) VALUES ('kept')");
    }));
    EXPECT_EQ(count("[Scratch]"), 1);
    // Now the connection is idle and may be reopened; the committed row must still be there.
    OmbrixADODB::ReopenConnectionIfIdle();
    EXPECT_TRUE(OmbrixADODB::IsOpen());
    EXPECT_EQ(count("[Scratch]"), 1);
}

TEST_F(AccessLayer, EditRecordsetReadsBackAutoNumber)
{
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::OpenTableEdit("[Scratch]", rs));
    // The new row exists only in the recordset until update() writes it and brings back the number
    // the database gave it.
    rs.addNew();
    rs.setValue("Version", "1.0");
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    EXPECT_GT(rs.integer("ID"), 0);
    // The recordset stays on the row just added, so this update changes that row and adds no
    // second one. Field names work with or without brackets.
    rs.setValue("[Version]", "2.0");
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(scalar("SELECT [Version] FROM [Scratch] WHERE [ID] = ?", {rs.integer("ID")}).toString(), "2.0");
}

TEST_F(AccessLayer, EditRowsThatCannotBeReadAreReportedNotTakenForAnEmptyTable)
{
    exec("INSERT INTO [Scratch] ([Version]) VALUES ('row')");
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::OpenTableEdit("[Scratch]", rs));
    // Opening succeeded without reading the rows; they are fetched when first asked for. Renaming
    // the table in between makes that later read fail.
    exec("ALTER TABLE [Scratch] RENAME TO [Moved]");
    // eof() is where the rows are read, so the ten attempts and the report come from this line.
    // The true it gives would look like an empty table if there were no report.
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(env().pauses.size(), 9);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(" Function Name: OpenTableEdit\r\n"));

    Recordset ok;
    ASSERT_TRUE(OmbrixADODB::OpenTableEdit("[Moved]", ok));
    EXPECT_EQ(ok.recordCount(), 1);
    EXPECT_EQ(env().prompts.size(), 1);
}

TEST_F(AccessLayer, OpenTableEditWithoutConnectionHandsBackTheMainConnection)
{
    // An invalid connection passed by reference: the call uses the main connection and puts it
    // here for the caller.
    QSqlDatabase connection;
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::OpenTableEdit("[Scratch]", rs, connection));
    EXPECT_EQ(connection.connectionName(), OmbrixADODB::MainConnection().connectionName());
    rs.addNew();
    rs.setValue("Version", "x");
    EXPECT_TRUE(rs.update());
    EXPECT_EQ(count("[Scratch]"), 1);
}

TEST_F(AccessLayer, ReportConnectionOnItsOwnDataSource)
{
    // With no entry for the source the path falls back to the data folder, with the file named
    // after the source.
    EXPECT_EQ(OmbrixADODB::GetDSNDatabasePath("Report1"), env().path("data/Report1.db"));
    EXPECT_TRUE(ODBC_DSN::CreateDSN("Report1", env().path("reports/Report1.db")));
    QDir().mkpath(env().path("reports"));
    {
        // A report database file that exists (the report builder fills its own files).
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
        raw.setDatabaseName(env().path("reports/Report1.db"));
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec("CREATE TABLE [Lines] (x INTEGER)");
        raw.close();
    }
    // Must follow the block, so that the handle to the connection is gone before its name is
    // removed.
    QSqlDatabase::removeDatabase("raw");
    EXPECT_EQ(OmbrixADODB::GetDSNDatabasePath("Report1"), env().path("reports/Report1.db"));
    // The second connection stands beside the main one; the NewDB calls work on it alone.
    ASSERT_TRUE(OmbrixADODB::OpenNewDBConnection("Report1"));
    EXPECT_TRUE(OmbrixADODB::ExecuteSqlNoRetNewDB("INSERT INTO [Lines] VALUES (?)", {7}));
    OmbrixADODB::CloseNewDBConnection();
    EXPECT_FALSE(OmbrixADODB::NewDBConnection().isValid());
    EXPECT_TRUE(ODBC_DSN::RemoveDSN("Report1"));
    EXPECT_FALSE(ODBC_DSN::entryExists("Report1"));
    // With the entry removed, the path falls back to the data folder again, although the file in
    // reports still exists.
    EXPECT_EQ(OmbrixADODB::GetDSNDatabasePath("Report1"), env().path("data/Report1.db"));
    // This name has neither a database file nor a shipped script to build one from, so opening
    // fails, and it does so without a box.
    EXPECT_FALSE(OmbrixADODB::OpenNewDBConnection("NoFileHere"));
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(AccessLayer, ReportDatabaseWithAShippedScriptIsCreatedFromIt)
{
    // The name of the data source also picks the script the database is built from.
    ASSERT_FALSE(TemplateDatabase::script("Almhists").isEmpty());
    ASSERT_TRUE(OmbrixADODB::OpenNewDBConnection("Almhists"));
    EXPECT_TRUE(QFileInfo::exists(env().path("data/Almhists.db")));
    QSqlQuery q(OmbrixADODB::NewDBConnection());
    ASSERT_TRUE(q.exec("SELECT count(*) FROM sqlite_master WHERE type = 'table'") && q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    // Lets go of the connection before it is closed; a query still holding it would keep it in
    // use.
    q = QSqlQuery();
    OmbrixADODB::CloseNewDBConnection();
    const ErrorReport::Failure f = OmbrixADODB::DatabaseFailure(QSqlError("driver", "no such table: x", QSqlError::StatementError, "1"));
    // The driver's code 1 is turned into -1, the negative form the reports show.
    EXPECT_EQ(f.number, -1);
    EXPECT_TRUE(f.description.contains("no such table: x"));
}

// Leaves the connection closed, so that a test can prepare entries, files and folders before the
// first opening.
class AccessLayerClosed : public AccessLayer {
public:
    AccessLayerClosed() { openDatabase = false; }
};

TEST_F(AccessLayerClosed, DsnPathLongerThanTheOldReadBufferKeepsItsDatabase)
{
    QString folder = env().base();
    while (folder.size() < 460)
        folder += "/abcdefghijklmnopqrstuvwxyz0123456789";
    // Fills the path up to a fixed length. The folder ends at 490 characters, so one of 470 gets
    // "/" and 19 more, and "/Ombrix.db" adds 10 for a path of 500.
    folder += "/" + QString(500 - 10 - folder.size() - 1, 'x');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Ombrix.db";
    ASSERT_GT(file.size(), 499);
    ASSERT_LE(file.size(), ODBC_DSN::kMaxDriverPath);
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", file));
    EXPECT_EQ(General::ReadRegistryValue(General::HKEY_CURRENT_USER, kDsnKey, "DBQ", "-99"), file);
    QString error;
    ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), file);
    EXPECT_TRUE(QFileInfo::exists(file));
    // A path cut on reading would have led elsewhere; nothing may have been created at the default
    // place either.
    EXPECT_FALSE(QFileInfo::exists(env().path("data/Ombrix.db")));
}

TEST_F(AccessLayerClosed, PathsTooLongToReadBackFailClearly)
{
    QString folder = env().base();
    while (folder.size() < 600)
        folder += "/abcdefghijklmnopqrstuvwxyz0123456789";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Ombrix.db";
    // CreateDSN refuses the path before writing it, since the driver could not read it back whole.
    EXPECT_FALSE(ODBC_DSN::CreateDSN("Ombrix", file));
    QString error;
    EXPECT_FALSE(OmbrixADODB::OpenConnection(file, &error));
    EXPECT_TRUE(error.contains("longer than 510")) << error.toStdString();

    // Written by hand: the value reads back cut, and must not be taken as a database path.
    ASSERT_TRUE(SQLWriteDSNToIni("Ombrix", "SQLite3"));
    // Written through the ODBC installer library itself, past the length check in CreateDSN.
    ASSERT_TRUE(SQLWritePrivateProfileString("Ombrix", "Database", file.toLocal8Bit().constData(), "odbc.ini"));
    error.clear();
    EXPECT_FALSE(OmbrixADODB::OpenConnection(QString(), &error));
    EXPECT_TRUE(error.contains("too long")) << error.toStdString();
    // Neither the real folder nor the one the cut path points into may have gained a file.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(QFileInfo(ODBC_DSN::databaseFile("Ombrix").value_or("")).absolutePath()).entryList(QDir::Files).isEmpty());
}

TEST_F(AccessLayerClosed, GivenPathRepointsTheDataSource)
{
    const QString file = env().path("elsewhere/Other.db");
    QString error;
    // Giving a path creates the missing folder, builds the database from the template and points
    // the entry at it.
    ASSERT_TRUE(OmbrixADODB::OpenConnection(file, &error)) << error.toStdString();
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), file);
    EXPECT_EQ(count("sqlite_master", "name = 'Ombrix'"), 1);
    exec("INSERT INTO [Ombrix] ([Version]) VALUES ('kept')");
    OmbrixADODB::CloseConnection();
    // Opening again never re-creates an existing database.
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    // The row was added before closing, so it would be gone if the template had been applied
    // again.
    EXPECT_EQ(count("[Ombrix]", "[Version] = 'kept'"), 1);
}

TEST_F(AccessLayerClosed, BadSetUpFailsClearlyAndLosesNothing)
{
    QString error;
    // A corrupt database file: not SQLite. It stays byte for byte.
    QDir().mkpath(env().path("data"));
    // The length is given because the text holds zero bytes, where a plain string would end: 15 +
    // 3 + 17 characters and the closing zero make 36. Repeated 200 times, that is 7200 bytes.
    const QByteArray junk = QByteArray("Standard Jet DB\0\0\0not sqlite at all", 36).repeated(200);
    {
        QFile f(env().path("data/Ombrix.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    // The file exists, so no template is applied to it, and the error must name it.
    EXPECT_FALSE(OmbrixADODB::OpenConnection(QString(), &error));
    EXPECT_TRUE(error.contains("Ombrix.db")) << error.toStdString();
    EXPECT_FALSE(OmbrixADODB::IsOpen());
    {
        QFile f(env().path("data/Ombrix.db"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), junk);
    }

    // A data-source entry without its database value: not re-pointed.
    ASSERT_TRUE(ODBC_DSN::RemoveDSN("Ombrix"));
    // Makes an entry that exists but has no Database value. Opening must not fill in a default
    // path, since that would change an entry somebody set up by hand.
    ASSERT_TRUE(SQLWriteDSNToIni("Ombrix", "SQLite3"));
    ASSERT_TRUE(SQLWritePrivateProfileString("Ombrix", "Description", "by hand", "odbc.ini"));
    error.clear();
    EXPECT_FALSE(OmbrixADODB::OpenConnection(QString(), &error));
    EXPECT_TRUE(error.contains("names no database file")) << error.toStdString();
    EXPECT_EQ(ODBC_DSN::attribute("Ombrix", "Description").value_or(""), "by hand");
    EXPECT_FALSE(ODBC_DSN::databaseFile("Ombrix"));

    // An entry pointing into a folder that does not exist (an unmounted share): no new database there.
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", env().path("share/db/Ombrix.db")));
    error.clear();
    // The path comes from an existing entry, so its missing folder is an error and is not created,
    // unlike a path given to OpenConnection directly.
    EXPECT_FALSE(OmbrixADODB::OpenConnection(QString(), &error));
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(env().path("share")));
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), env().path("share/db/Ombrix.db"));
    // OpenConnection hands its errors back as text and leaves it to the caller to show them.
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(AccessLayerClosed, MissingBaseFolderIsCreatedAnUnusableOneFailsClearly)
{
    QString error;
    // A base folder that cannot be made (a file stands in the way).
    {
        QFile f(env().path("blocker"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The base folder is read from the environment on each opening, so the test can move it
    // between calls.
    qputenv("OMBRIX_HOME", env().path("blocker/base").toLocal8Bit());
    EXPECT_FALSE(OmbrixADODB::OpenConnection(QString(), &error));
    EXPECT_TRUE(error.contains("base folder")) << error.toStdString();
    // The failure comes before the entry is written; an entry left behind would point to a place
    // that cannot exist.
    EXPECT_FALSE(ODBC_DSN::entryExists("Ombrix"));

    qputenv("OMBRIX_HOME", env().path("missing/base").toLocal8Bit());
    EXPECT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(env().path("missing/base/data/Ombrix.db")).isFile());
    OmbrixADODB::CloseConnection();
    // Without this the next opening would follow the entry to the database under missing/base and
    // succeed.
    ASSERT_TRUE(ODBC_DSN::RemoveDSN("Ombrix"));

    // A base folder whose data folder cannot be made (a file stands in its place).
    qputenv("OMBRIX_HOME", env().base().toLocal8Bit());
    {
        QFile f(env().path("data"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    error.clear();
    EXPECT_FALSE(OmbrixADODB::OpenConnection(QString(), &error));
    EXPECT_TRUE(error.contains("Cannot create the folder")) << error.toStdString();
    // The file in the way keeps its one byte: it is neither replaced nor emptied.
    EXPECT_EQ(QFileInfo(env().path("data")).size(), 1);
}

TEST_F(AccessLayerClosed, ExecuteSqlWRetOpensTheConnectionAgainOnEveryAttempt)
{
    // The data source points into a folder that appears only after the first pause.
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", env().path("late/Ombrix.db")));
    // The first attempt cannot open the source. The folder made in the pause lets the second one
    // connect, build the database from the template and run the query, all inside one call.
    OmbrixADODB::setPauseFunction([&](int ms) {
        env().pauses.append(ms);
        QDir().mkpath(env().path("late"));
    });
    Recordset rs;
    EXPECT_TRUE(OmbrixADODB::ExecuteSqlWRet("SELECT count(*) FROM sqlite_master WHERE name = 'Ombrix'", rs));
    EXPECT_EQ(env().pauses.size(), 1);
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(rs.value(0).toInt(), 1);
    EXPECT_TRUE(OmbrixADODB::IsOpen());
}

TEST_F(AccessLayerClosed, ExecuteSqlWRetOnADataSourceThatNeverOpensIsReportedOnce)
{
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", env().path("never/Ombrix.db")));
    Recordset rs;
    // The statement itself is valid, so the ten failures come from opening the connection alone;
    // the report names the path and still ends with the SQL text.
    EXPECT_FALSE(OmbrixADODB::ExecuteSqlWRet("SELECT 1", rs));
    EXPECT_EQ(env().pauses.size(), 9);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("never")) << env().prompts[0].toStdString();
    EXPECT_TRUE(env().prompts[0].endsWith(" SQL Query: SELECT 1"));
}
