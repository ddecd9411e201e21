#include "AlarmWriters.h"
#include "StorageFixture.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include <QProcess>

using namespace dbutil;

namespace {
AlarmRecord alarm(int category, int type, int device, int state = 2)
{
    AlarmRecord a;
    a.Category = category;
    a.AlarmType = type;
    a.DeviceNumber = device;
    a.State = state;
    a.DateTime = QDateTime(QDate(2004, 3, 5), QTime(14, 20));
    return a;
}

AlarmArray list(std::initializer_list<AlarmRecord> entries)
{
    AlarmArray a{AlarmRecord{}};
    a.append(entries);
    return a;
}
}

class AlarmWriters : public StorageTest {
protected:
    int current(const QString &where = QString())
    {
        return count(QStringLiteral("[Alarm Data]"), QStringLiteral("[Priority Code] = '3'")
                                                       + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where));
    }
    // The sqlite3 program runs `sql` on the same database file: another program's connection.
    static void other(const QString &sql)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"),
                                            ODBC_DSN::defaultDatabaseFile(QStringLiteral("Ombrix")), sql});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    void storeReply(AlarmArray a)
    {
        DeleteCurrentCommAlarms(kSite);
        AddCurrentAlarms(int(a.size()) - 1, a);
        SyncCurrentAlarms(int(a.size()) - 1, a);
    }
};

TEST_F(AlarmWriters, CurrentAlarmsFollowTheReports)
{
    const qint64 tank = addTank(3);
    storeReply(list({alarm(2, 5, 3), alarm(2, 5, 3), alarm(5, 1, 0)}));
    EXPECT_EQ(current(), 2); // listed twice, stored once
    EXPECT_EQ(current(QStringLiteral("[Device ID] = %1 AND [Alarm Category] = '02' AND [Alarm Type] = '05' "
                                     "AND [State] = '2' AND [Sensor Category] = '00'").arg(tank)),
              1);
    storeReply(list({alarm(2, 5, 3)}));
    EXPECT_EQ(current(), 1);

    // A state change: the stored row goes, the next reply inserts it anew.
    AlarmArray changed = list({alarm(2, 5, 3, 1)});
    AddCurrentAlarms(1, changed);
    EXPECT_EQ(current(), 1);
    SyncCurrentAlarms(1, changed);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(changed[1].Category, 2);
    storeReply(list({alarm(2, 5, 3, 1)}));
    EXPECT_EQ(current(QStringLiteral("[State] = '1'")), 1);
}

TEST_F(AlarmWriters, TwinRowsAndOneReportedEntryKeepOneRow)
{
    addTank(3);
    AlarmArray twin = list({alarm(2, 5, 3)});
    InsertCurrentAlarm(twin); // two programs stored the same alarm
    InsertCurrentAlarm(twin);
    ASSERT_EQ(current(), 2);
    SyncCurrentAlarms(1, twin);
    EXPECT_EQ(twin[1].Category, 9999);
    EXPECT_EQ(current(), 1); // the alarm is still active
}

TEST_F(AlarmWriters, EmptyReportsAndModelM2Modes)
{
    addTank(1);
    AlarmArray stored = list({alarm(2, 1, 1), alarm(5, 1, 0), alarm(98, 1, 0), alarm(99, 4, 0)});
    AddCurrentAlarms(4, stored);
    ASSERT_EQ(current(), 4);
    AlarmArray none = list({});
    SyncCurrentAlarmsM2(0, none, 2);
    EXPECT_EQ(current(), 2); // 05 and 98 went
    SyncCurrentAlarmsM2(0, none, 1);
    EXPECT_EQ(current(), 1); // 02 went, 99 stays
    SyncCurrentAlarms(0, none);
    EXPECT_EQ(current(QStringLiteral("[Alarm Category] = '99'")), 1);
    DeleteCurrentCommAlarms(kSite);
    EXPECT_EQ(current(), 0);
}

// The current-alarm writers do not look at the storage mode: the display refresh (mode 0) and a
// text-file poll (mode 2) keep the current rows as a database poll does; history follows the mode.
TEST_F(AlarmWriters, CurrentAlarmsAreKeptInEveryStorageMode)
{
    addTank(3);
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        exec(QStringLiteral("DELETE FROM [Alarm Data]"));
        setContext(mode);
        InsertCurrentAlarm(list({alarm(99, 2, 0)})); // a failed poll before
        storeReply(list({alarm(2, 5, 3), alarm(5, 1, 0)}));
        EXPECT_EQ(current(), 2);
        EXPECT_EQ(current(QStringLiteral("[Alarm Category] = '99'")), 0);
        storeReply(list({alarm(2, 6, 3)}));
        EXPECT_EQ(current(), 1);
        EXPECT_EQ(current(QStringLiteral("[Alarm Type] = '06'")), 1);
        DeleteCurrentAlarms(kSite); // the display's empty report
        EXPECT_EQ(current(), 0);
    }
    setContext(0);
    AlarmArray history = list({alarm(2, 5, 3)});
    history[1].IsPriority = -1;
    SaveAlarmHistory(1, history, true);
    EXPECT_EQ(count(QStringLiteral("[Alarm Data]")), 0);
}

// Another program (the sqlite3 program on the same file) changes the site's current rows between
// two replies of the same list: the second reply's writers work from the rows as they are then.
TEST_F(AlarmWriters, RowsChangedByAnotherProgramBetweenTwoSameRepliesAreSeen)
{
    const qint64 tank3 = addTank(3), tank4 = addTank(4);
    const AlarmArray reply = list({alarm(2, 5, 3), alarm(2, 6, 4)});
    const auto store = [&] {
        AlarmArray a = reply;
        StoreCurrentAlarms(2, a);
        return a;
    };
    const QString row3 = QStringLiteral("[Device ID] = %1 AND [Alarm Category] = '02' AND [Alarm Type] = '05' AND [State] = '2'").arg(tank3);
    const QString row4 = QStringLiteral("[Device ID] = %1 AND [Alarm Category] = '02' AND [Alarm Type] = '06' AND [State] = '2'").arg(tank4);
    struct Case {
        const char *what;
        QString sql;
        int rows;      // current rows after the next reply
        QString check; // a row that must be there
    };
    const QString site = QString::number(kSite);
    const Case cases[] = {
        {"a row deleted", QStringLiteral("DELETE FROM [Alarm Data] WHERE [Alarm Type] = '06'"), 2, row4},
        {"a communication alarm", QStringLiteral("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Alarm Category], [Alarm Type], "
                                                 "[Sensor Category], [State], [Priority Code], [Alarm Viewed]) "
                                                 "VALUES (%1, 0, '99', '04', '00', '2', '3', 0)").arg(site), 2, row3},
        {"a state changed", QStringLiteral("UPDATE [Alarm Data] SET [State] = '1' WHERE [Alarm Type] = '05'"), 1, row4},
        {"an alarm no reply lists", QStringLiteral("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Alarm Category], [Alarm Type], "
                                                   "[Sensor Category], [State], [Priority Code], [Alarm Viewed]) "
                                                   "VALUES (%1, %2, '02', '07', '00', '2', '3', 0)").arg(site).arg(tank3), 2, row3},
        {"a category emptied", QStringLiteral("UPDATE [Alarm Data] SET [Alarm Category] = NULL WHERE [Alarm Type] = '06'"), 3, row4},
        {"a row seen", QStringLiteral("UPDATE [Alarm Data] SET [Alarm Viewed] = -1"), 3,
         QStringLiteral("[Alarm Viewed] = -1 AND ") + row3},
    };
    store();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Twice the same list: the second needs no change (the usual repeat).
        store();
        const AlarmArray marked = store();
        EXPECT_EQ(marked[1].Category, 9999);
        EXPECT_EQ(marked[2].Category, 9999);
        const int before = current();
        other(c.sql);
        store();
        EXPECT_EQ(current(), c.rows) << "rows before: " << before;
        EXPECT_EQ(current(c.check), 1);
        EXPECT_EQ(current(QStringLiteral("[Alarm Category] = '99'")), 0);
    }
    // A state change is stored anew by the reply after it; the emptied row stays (it matches nothing
    // and is in no category the reply looks at).
    store();
    EXPECT_EQ(current(row3), 1);
    EXPECT_EQ(current(row4), 1);
    // This program's own connection changes a row (a failed poll's communication alarm).
    store();
    InsertCurrentAlarm(list({alarm(99, 2, 0)}));
    store();
    EXPECT_EQ(current(QStringLiteral("[Alarm Category] = '99'")), 0);
}

// The same with the connection closed and opened again in between: each connection of its own
// with the same history (opened, a row changed by another program, the rows read).
TEST_F(AlarmWriters, RowsChangedAcrossAReopenedConnectionAreSeen)
{
    const qint64 tank = addTank(3);
    const auto store = [] {
        AlarmArray a = list({alarm(2, 5, 3)});
        StoreCurrentAlarms(1, a);
    };
    const auto reopen = [] {
        OmbrixADODB::CloseConnection();
        ASSERT_TRUE(OmbrixADODB::OpenConnection());
    };
    reopen();
    other(QStringLiteral("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Alarm Category], [Alarm Type], [Sensor Category], "
                         "[State], [Priority Code], [Alarm Viewed]) VALUES (%1, %2, '02', '05', '00', '2', '3', 0)")
              .arg(kSite)
              .arg(tank));
    store();
    store();
    ASSERT_EQ(current(), 1);
    reopen();
    other(QStringLiteral("UPDATE [Alarm Data] SET [State] = '1'"));
    store(); // the changed state: the row goes
    EXPECT_EQ(current(), 0);
}

TEST_F(AlarmWriters, CommunicationAlarmIsStoredOutsideADispatch)
{
    setContext(0);
    AlarmRecord failure = alarm(99, 7, 0);
    InsertCurrentAlarm(failure);
    EXPECT_EQ(current(QStringLiteral("[Device ID] = 0 AND [Alarm Category] = '99' AND [Alarm Type] = '07' "
                                     "AND [Sensor Category] = '00' AND [State] = '2' AND [Alarm Viewed] = 0 "
                                     "AND [Sent To Email Engine] = 0")),
              1);
}

TEST_F(AlarmWriters, HistoryAddsOnlyNewerEntriesOnce)
{
    addTank(2);
    auto at = [](AlarmRecord a, int hour, int minute, int second = 0) {
        a.DateTime = QDateTime(QDate(2004, 3, 5), QTime(hour, minute, second));
        a.IsPriority = -1;
        return a;
    };
    AlarmArray first = list({at(alarm(2, 1, 2, 1), 10, 0), at(alarm(2, 1, 2, 1), 10, 0, 30), at(alarm(2, 2, 2, 1), 11, 0)});
    SaveAlarmHistory(3, first, true);
    EXPECT_EQ(count(QStringLiteral("[Alarm Data]"), QStringLiteral("[Priority Code] = '1'")), 2);

    // Entries at or before the newest stored one are skipped even when no row holds them.
    AlarmArray second = list({at(alarm(2, 3, 2, 1), 11, 0), at(alarm(2, 4, 2, 1), 9, 0), at(alarm(2, 5, 2, 1), 12, 0)});
    SaveAlarmHistory(3, second, true);
    EXPECT_EQ(count(QStringLiteral("[Alarm Data]"), QStringLiteral("[Priority Code] = '1'")), 3);

    // The non-priority kind has its own newest date; the same minute as a stored row of any kind is a duplicate.
    AlarmArray other = list({at(alarm(2, 5, 2, 1), 12, 0), at(alarm(2, 6, 2, 1), 8, 0)});
    other[1].IsPriority = other[2].IsPriority = 0;
    SaveAlarmHistory(2, other, true);
    EXPECT_EQ(count(QStringLiteral("[Alarm Data]"), QStringLiteral("[Priority Code] = '2'")), 1);

    setContext(2);
    AlarmArray later = list({at(alarm(2, 7, 2, 1), 13, 0)});
    SaveAlarmHistory(1, later, true);
    EXPECT_EQ(count(QStringLiteral("[Alarm Data]")), 4);
    EXPECT_EQ(fileLines(CaptureFiles::alh).size(), 1);
}
