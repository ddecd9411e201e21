/*
 * Checks how site, device type and device number are turned into the key of a device's set-up row.
 * Rows are inserted straight into the tables, and their row ids are compared with what the lookups
 * return. The lookups go through caches that remember which site they hold: a lookup for another
 * site loads again, while a row added later stays unseen until the cache is marked. The last test
 * covers a separate table in memory, the alarm types, which grows as rows are read.
 */
#include "DeviceType.h"
#include "OmbrixFixture.h"
#include "RecordsState.h"
#include "ombrixdb.h"

namespace {
class DeviceKeys : public OmbrixTest {
protected:
    // Several tests use site 20 again with new rows, so state kept from one test would make the
    // next depend on their order.
    void resetProgramState() override { records::ResetState(); }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text,
    // while the values are bound. The key is read back right after the insert, because
    // last_insert_rowid() gives the latest insert of the connection.
    qint64 addRow(const QString &table, const QString &numberColumn, int site, int number, int type)
    {
        exec(QStringLiteral("INSERT INTO [%1] ([Site ID], [%2], [Type]) VALUES (?, ?, ?)").arg(table, numberColumn),
             {site, number, type});
        return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
};
}

TEST_F(DeviceKeys, DispatchByDeviceType)
{
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number]) VALUES (20, 3)"));
    const qint64 tank = scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    const qint64 line = addRow(QStringLiteral("Line Setup Information"), QStringLiteral("Line Leak Number"), 20, 2, 21);
    const qint64 relay = addRow(QStringLiteral("Relay Setup Information"), QStringLiteral("Relay Number"), 20, 1, 11);
    const qint64 comm = addRow(QStringLiteral("Comm Setup Information"), QStringLiteral("Comm Number"), 20, 1, 73);
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 2, 3), tank);
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 21, 2), line);
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 6, 2), 0); // another line kind, another slot
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 11, 1), relay);
    EXPECT_EQ(ombrixdb::GetCommID(20, 73, 1), comm);
    // For types 31 and 98 the device number itself comes back as the key, here 17 and 4, with no
    // row inserted for either; types 64 and 99 give 0.
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 31, 17), 17);
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 98, 4), 4);
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 64, 4), 0);
    EXPECT_EQ(ombrixdb::GetDeviceID(20, 99, 4), 0);
    EXPECT_EQ(ombrixdb::QueryTankID(20, 3), tank);
    EXPECT_EQ(ombrixdb::QueryTankID(20, 4), 0);

    // Starts as true, so the false can only have come from the call.
    bool ok = true;
    EXPECT_EQ(ombrixdb::GetTankID(20, 33, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ombrixdb::GetSensorID(20, 75, 1, &ok), 0); // slot 14 is outside the sensor cache
    EXPECT_FALSE(ok);
    EXPECT_EQ(jqxhdr::GetDeviceTypeSlot(5), 16);
    EXPECT_EQ(jqxhdr::GetDeviceTypeSlot(64), 9);
    // Slot 0 is what a type without a slot of its own gets; RowsKeptBySlot stores a line row of
    // this type.
    EXPECT_EQ(jqxhdr::GetDeviceTypeSlot(2), 0);
}

TEST_F(DeviceKeys, CacheLoadsOncePerSiteAndReloadsWhenMarked)
{
    const qint64 a = addRow(QStringLiteral("Sensor Setup Information"), QStringLiteral("Sensor Number"), 20, 5, 3);
    const qint64 b = addRow(QStringLiteral("Sensor Setup Information"), QStringLiteral("Sensor Number"), 21, 5, 3);
    // The counter is a running total, so the checks compare against its value at the start.
    const int loads = ombrixdb::CacheLoadCount();
    EXPECT_EQ(ombrixdb::GetSensorID(20, 3, 5), a);
    EXPECT_EQ(ombrixdb::GetSensorID(20, 3, 5), a);
    // Two equal lookups cost one load; the second is answered from the cache.
    EXPECT_EQ(ombrixdb::CacheLoadCount(), loads + 1);
    EXPECT_EQ(ombrixdb::GetSensorID(21, 3, 5), b);
    EXPECT_EQ(ombrixdb::CacheLoadCount(), loads + 2);

    const qint64 c = addRow(QStringLiteral("Sensor Setup Information"), QStringLiteral("Sensor Number"), 21, 6, 3);
    EXPECT_EQ(ombrixdb::GetSensorID(21, 3, 6), 0); // not seen until the cache is reloaded
    ombrixdb::MarkNotLoaded(ombrixdb::KeyCache::Sensor);
    // -99 stands for no site, so the next lookup loads whichever site it asks for.
    EXPECT_EQ(ombrixdb::CacheSiteID(ombrixdb::KeyCache::Sensor), -99);
    EXPECT_EQ(ombrixdb::GetSensorID(21, 3, 6), c);
}

TEST_F(DeviceKeys, RowsKeptBySlot)
{
    addRow(QStringLiteral("Contact Setup Information"), QStringLiteral("Contact Number"), 20, 3, 11);
    EXPECT_EQ(ombrixdb::GetContactID(20, 75, 3), 0); // only contact rows are kept
    const qint64 vantro = addRow(QStringLiteral("Sensor Setup Information"), QStringLiteral("Sensor Number"), 20, 4, 28);
    const qint64 zorv = addRow(QStringLiteral("Sensor Setup Information"), QStringLiteral("Sensor Number"), 20, 4, 59);
    EXPECT_EQ(ombrixdb::GetSensorID(20, 28, 4), zorv); // kinds 28 and 59 share a slot: the later row wins
    EXPECT_EQ(ombrixdb::GetSensorID(20, 59, 4), zorv);
    // Shows that the two inserts made different rows, without which the two checks above would
    // prove little.
    EXPECT_NE(vantro, zorv);

    // A line row whose type has no slot does not leak into the next site's cache.
    addRow(QStringLiteral("Line Setup Information"), QStringLiteral("Line Leak Number"), 20, 1, 2);
    EXPECT_NE(ombrixdb::GetLineID(20, 2, 1), 0);
    EXPECT_EQ(ombrixdb::GetLineID(21, 2, 1), 0);
}

// A failed load is reported once and gives key 0 (the rows are stored under it) until the next
// reply tries it again.
TEST_F(DeviceKeys, FailedLoadGivesKeyZeroOnceReportedUntilTheNextReply)
{
    // Renaming the table makes the load fail while its rows are kept for the second half of the
    // test.
    exec(QStringLiteral("ALTER TABLE [Line Setup Information] RENAME TO [Lines Away]"));
    const int loads = ombrixdb::CacheLoadCount();
    // A new number and a repeated one both follow the failure, and neither may try the load again.
    // ok comes back true each time, so it does not tell a failed load from a good one.
    for (int number : {2, 3, 2}) {
        bool ok = false;
        EXPECT_EQ(ombrixdb::GetLineID(20, 21, number, &ok), 0);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(ombrixdb::CacheLoadCount(), loads + 1);
    EXPECT_EQ(env().prompts.size(), 1); // the access layer's one report

    exec(QStringLiteral("ALTER TABLE [Lines Away] RENAME TO [Line Setup Information]"));
    const qint64 line = addRow(QStringLiteral("Line Setup Information"), QStringLiteral("Line Leak Number"), 20, 2, 21);
    // The table and its row are there again, but the remembered failure still answers with 0.
    EXPECT_EQ(ombrixdb::GetLineID(20, 21, 2), 0);
    ombrixdb::ForgetFailedLoads();
    bool ok = false;
    EXPECT_EQ(ombrixdb::GetLineID(20, 21, 2, &ok), line);
    EXPECT_TRUE(ok);
    // The failed attempt counts as a load too: one for it and one for the retry.
    EXPECT_EQ(ombrixdb::CacheLoadCount(), loads + 2);
}

TEST_F(DeviceKeys, AlarmTypeTableGrowsInStepsOf25)
{
    exec(QStringLiteral("DELETE FROM [Alarm Type Information]"));
    // 226 is one more than 225, a multiple of 25, so the capacity has to reach the next step, 250.
    // Category and type are the two-digit halves of i: 226 gives "02" and "26", with text code
    // 1226.
    for (int i = 1; i <= 226; ++i)
        exec(QStringLiteral("INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Level], "
                            "[Alarm Text Code]) VALUES (?, ?, 1, ?)"),
             {QStringLiteral("%1").arg(i / 100, 2, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0')),
              1000 + i});
    ombrixdb::ResetAlarmTypeInformation();
    ASSERT_TRUE(ombrixdb::LoadAlarmTypeInformation());
    EXPECT_EQ(ombrixdb::AlarmTypeCapacity(), 250);
    const auto &t = ombrixdb::AlarmTypeInformation();
    EXPECT_EQ(t[226].AlarmTextCode, 1226);
    EXPECT_EQ(t[226].AlarmCategory, 2);
    // Entries count from 1, so row 226 is the last one filled; entry 0 and those from 227 up to
    // the capacity stay zero.
    EXPECT_EQ(t[227].AlarmTextCode, 0);
    EXPECT_EQ(t[250].AlarmCategory, 0);
    EXPECT_EQ(t[0].AlarmTextCode, 0);
}
