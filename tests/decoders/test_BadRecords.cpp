// Replies that pass the check but hold a damaged record: the records before it are stored (or,
// for lists stored whole, nothing), and never a record of garbage.
#include "HistoryFixture.h"
#include "OmbrixADODB.h"
#include "StorageNotices.h"
#include "ombrixdb.h"
#include "parser.h"
#include <utility>

namespace {
QByteArray values(std::initializer_list<float> vs)
{
    QByteArray r = rb::hex(quint32(vs.size()), 2);
    for (float v : vs) r += f32(v);
    return r;
}

struct BadCase {
    const char *name;
    QByteArray command;
    QByteArray good;    // one complete record
    QByteArray damaged; // the next record, damaged
    const char *table;
    int storedWithDamage; // rows the reply leaves
};

const QList<BadCase> &cases()
{
    static const QList<BadCase> list = {
        {"inventory", "i20100", "01A000001" + f32(1000), "02A00000Z" + f32(1000), "[Inventory Data]", 1},
        {"inventoryCut", "i20100", "01A000001" + f32(1000), "02A000001" + f32(1000).left(5), "[Inventory Data]", 1},
        {"delivery", "i20200", "01A01" "0512300800" "0512300830" + values({1000, 990}),
         "02A0Z" "0512300800" "0512300830" + values({1000}), "[Delivery Data]", 1},
        {"tankerLoad", "i39100", "0101" "0102" "0512300800" + f32(5000),
         "0201" "01" "0G" "0512300800" + f32(5000), "[Tanker Load Data]", 1},
        {"leakTest", "i20300", "01A0512310200" "02" + values({0, 0, 5000}),
         "02A0512310200" "X2" + values({0, 0, 5000}), "[Tank Leak Test Compliance Data]", 1},
        {"sensorStatus", "i30100", "010001", "02000G", "[Sensor Test Compliance Data]", 1},
        {"alarmHistory", "i11100", "0200050102" "0512300800", "020005010Z" "0512300900", "[Alarm Data]", 0},
        {"reconciliation", "iC0100", "0101" "01" "0512300000" "0512310000" + values({1000}),
         "0101" "0?" "0512300000" "0512310000" + values({1000}), "[DPX Data]", 1},
    };
    return list;
}
}

void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class BadRecords : public HistoryDecoderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRecords, DamagedRecordStoresNoGarbage)
{
    const BadCase &c = GetParam();
    addSensor(1, 3);
    addSensor(2, 3);
    exec("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], [Label]) VALUES (11, 1, 'UNL')");
    ASSERT_TRUE(computer(c.command, c.good + c.damaged, 1));
    EXPECT_EQ(count(QString::fromLatin1(c.table)), c.storedWithDamage);
    // The same reply without the damage stores the good record (the test reply itself is right).
    ASSERT_TRUE(computer(c.command, c.good, 1, false, kSite, "0512311431"));
    EXPECT_GE(count(QString::fromLatin1(c.table)), 1);
}

// What the dispatch returns, over the families and their damages: none, a bad field in record 2,
// a store the database refuses, and a reply that hands in another while it is decoded.
TEST_P(BadRecords, TheOutcomeSaysWhatTheDispatchDid)
{
    const BadCase &c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    addSensor(1, 3);
    addSensor(2, 3);
    exec("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], [Label]) VALUES (11, 1, 'UNL')");

    ASSERT_TRUE(computer(c.command, c.good, 1));
    EXPECT_TRUE(lastOutcome.whole()) << (lastOutcome.stops.isEmpty() ? "" : lastOutcome.stops[0].reason.toStdString());
    EXPECT_FALSE(lastOutcome.queued);
    EXPECT_EQ(lastOutcome.replies, 1);
    EXPECT_EQ(lastOutcome.fault, ReplyFault::None);
    EXPECT_GE(lastOutcome.rowsWritten, count(table));
    EXPECT_GE(count(table), 1);

    ASSERT_TRUE(exec("DELETE FROM " + table));
    ASSERT_TRUE(computer(c.command, c.good + c.damaged, 1));
    ASSERT_EQ(lastOutcome.stops.size(), 1);
    EXPECT_TRUE(lastOutcome.stops[0].decoder.contains("arse")) << lastOutcome.stops[0].decoder.toStdString();
    EXPECT_FALSE(lastOutcome.stops[0].reason.isEmpty());
    EXPECT_TRUE(lastOutcome.stored());
    EXPECT_EQ(count(table), c.storedWithDamage);
    EXPECT_GE(lastOutcome.rowsWritten, c.storedWithDamage);
    if (c.storedWithDamage == 0) EXPECT_EQ(lastOutcome.rowsWritten, 0);

    ASSERT_TRUE(exec("DELETE FROM " + table));
    OmbrixADODB::setStatementFault([](const QString &sql) -> std::optional<ErrorReport::Failure> {
        if (!sql.startsWith("COMMIT")) return std::nullopt;
        return ErrorReport::Failure{QStringLiteral("SQLite"), -13, QStringLiteral("database or disk is full (13)")};
    });
    ASSERT_TRUE(computer(c.command, c.good, 1));
    OmbrixADODB::setStatementFault(nullptr);
    EXPECT_EQ(lastOutcome.notStored, 1);
    EXPECT_TRUE(lastOutcome.notStoredReason.contains("disk is full")) << lastOutcome.notStoredReason.toStdString();
    EXPECT_EQ(lastOutcome.rowsWritten, 0);
    EXPECT_TRUE(lastOutcome.stops.isEmpty());
    EXPECT_EQ(count(table), 0);
    (void)StorageNotices::Take();
    env().prompts.clear();

    // The reply handed in while the damaged one is decoded is queued; the running dispatch's
    // outcome counts it: its rows beside the damaged reply's stop.
    parser::DispatchOutcome inner;
    bool handed = false;
    parser::setDecoderObserver([&](const parser::DecoderCall &) {
        if (!std::exchange(handed, true))
            inner = parser::ParseResponse(kSite, 1, false, rb::computer(c.command, c.good, rb::kETX, "0512311432"));
        return true;
    });
    ASSERT_TRUE(computer(c.command, c.damaged, 1));
    parser::setDecoderObserver(nullptr);
    EXPECT_TRUE(inner.queued);
    EXPECT_EQ(inner.replies, 0);
    EXPECT_EQ(lastOutcome.replies, 2);
    EXPECT_EQ(lastOutcome.stops.size(), 1);
    EXPECT_TRUE(lastOutcome.stored());
    EXPECT_GE(count(table), 1);
    EXPECT_GE(lastOutcome.rowsWritten, count(table));
}

INSTANTIATE_TEST_SUITE_P(Families, BadRecords, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

// A reply's rows are stored in one transaction; a row the database refuses is rolled back alone.
TEST_F(HistoryDecoderTest, AReplysRowsAreOneUnitAndARefusedRowKeepsTheOthers)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_tank_2 BEFORE INSERT ON [Inventory Data] WHEN NEW.[Tank ID] = %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                         .arg(tankId(2))));
    QList<int> depths;
    parser::setDecoderObserver([&](const parser::DecoderCall &) {
        depths << OmbrixADODB::TransactionDepth();
        return true;
    });
    QByteArray data;
    for (int t = 1; t <= 3; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(1, 2) + f32(1000.0f * t);
    ASSERT_TRUE(computer("i20100", data, 1));
    EXPECT_EQ(depths, QList<int>({1}));
    EXPECT_EQ(OmbrixADODB::TransactionDepth(), 0);
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_EQ(count("[Inventory Data]", "[Tank ID] IN (?, ?)", {tankId(1), tankId(3)}), 2);
    // The refused row is reported once, without the retry pauses of a unit of its own.
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("refused by the test")) << env().prompts[0].toStdString();
    EXPECT_TRUE(env().pauses.isEmpty());
}

namespace {
QStringList g_logged;
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && context.category)
        g_logged << QString::fromLatin1(context.category) + QLatin1Char(' ') + text;
}
}

// A decoder that stops at a bad field says so under the reply road's log category.
TEST_F(HistoryDecoderTest, ADamagedRecordIsLoggedUnderTheRepliesCategory)
{
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const bool accepted = computer("i20100", "01A000001" + f32(1000) + "02A00000Z" + f32(1000), 1);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(count("[Inventory Data]"), 1);
    ASSERT_EQ(g_logged.size(), 1) << g_logged.join('\n').toStdString();
    EXPECT_TRUE(g_logged[0].startsWith("ombrix.replies ParseInventoryReport stopped at a bad field"))
        << g_logged[0].toStdString();
    EXPECT_TRUE(g_logged[0].contains("site 11")) << g_logged[0].toStdString();
}

// A database that cannot write loses none of a reply's rows silently: the reply is stored whole
// or counted as not stored, with a failure notice and one report, and never committed empty.
TEST_F(HistoryDecoderTest, AReplyTheDatabaseCannotWriteIsStoredWholeOrReportedNotStored)
{
    const ErrorReport::Failure full{OmbrixADODB::kDatabaseComponent, -13,
                                    QStringLiteral("database or disk is full (13)")};
    QByteArray data;
    for (int t = 1; t <= 3; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(1, 2) + f32(1000.0f * t);
    struct Case {
        const char *name;
        QString failing;  // a part of the statement that fails ("" for none)
        int failures;     // how often
        bool stored;
    };
    const Case cases[] = {
        {"commit fails once", QStringLiteral("COMMIT"), 1, false},
        {"commit fails always", QStringLiteral("COMMIT"), 100, false},
        {"begin fails once", QStringLiteral("BEGIN IMMEDIATE"), 1, true},
        {"no row can be written", QStringLiteral("INTO [Inventory Data]"), 100, false},
        {"the rows together cannot be written once", QStringLiteral("INSERT OR FAIL INTO [Inventory Data]"), 1, true},
        {"nothing fails", QString(), 0, true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM [Inventory Data]")));
        env().prompts.clear();
        StorageNotices::Reset();
        int left = c.failures;
        OmbrixADODB::setStatementFault([&](const QString &sql) -> std::optional<ErrorReport::Failure> {
            if (c.failing.isEmpty() || !sql.contains(c.failing) || left == 0) return std::nullopt;
            --left;
            return full;
        });
        ombrixdb::GetTankID(kSite, 1); // the key cache loads outside the unit
        const bool accepted = computer("i20100", data, 1);
        OmbrixADODB::setStatementFault(nullptr);
        ASSERT_TRUE(accepted) << c.name;
        EXPECT_EQ(OmbrixADODB::TransactionDepth(), 0) << c.name;
        EXPECT_EQ(count("[Inventory Data]"), c.stored ? 3 : 0) << c.name;
        EXPECT_EQ(lastOutcome.notStored, c.stored ? 0 : 1) << c.name;
        EXPECT_EQ(lastOutcome.notStoredReason.contains("disk is full"), !c.stored) << c.name;
        EXPECT_EQ(StorageNotices::AnyFailure(StorageNotices::Take()), !c.stored) << c.name;
        // Each failure is reported once (a unit's or each row's).
        EXPECT_EQ(env().prompts.isEmpty(), c.stored) << c.name;
        for (const QString &prompt : env().prompts)
            EXPECT_TRUE(prompt.contains("disk is full")) << c.name << prompt.toStdString();
    }
}

// A key look-up whose table cannot be read is reported once for the reply, not once per record,
// and the reply's rows are stored under key 0; the next reply tries the look-up again.
TEST_F(HistoryDecoderTest, AFailedLookUpIsReportedOnceAndTheRowsGoUnderKeyZero)
{
    addSensor(1, 3);
    ASSERT_TRUE(exec("ALTER TABLE [Sensor Setup Information] RENAME TO [Sensors Away]"));
    ombrixdb::ResetKeyCaches();
    QByteArray alarms;
    for (int i = 1; i <= 5; ++i) alarms += "03" + rb::dec(i, 2) + rb::dec(i, 2); // five liquid sensors
    for (qint16 mode : {1, 0}) {
        SCOPED_TRACE(mode);
        env().prompts.clear();
        ASSERT_TRUE(exec("DELETE FROM [Alarm Data]"));
        ASSERT_TRUE(computer("i10100", alarms, mode, true));
        ASSERT_EQ(env().prompts.size(), 1) << env().prompts.join('\n').toStdString();
        EXPECT_TRUE(env().prompts[0].contains("Sensor Setup Information")) << env().prompts[0].toStdString();
        EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '03' AND [Device ID] = 0"), 5);
        EXPECT_TRUE(lastOutcome.whole());
    }
    ASSERT_TRUE(exec("ALTER TABLE [Sensors Away] RENAME TO [Sensor Setup Information]"));
    env().prompts.clear();
    ASSERT_TRUE(computer("i10100", alarms, 1, true, kSite, "0512311431"));
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('\n').toStdString();
    const qint64 sensor = scalar("SELECT [Sensor ID] FROM [Sensor Setup Information] WHERE [Sensor Number] = 1").toLongLong();
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '03' AND [Device ID] = ?", {sensor}), 1);
}

// Without its data source a reply fails once, with one report, not once per alarm: stored or
// shown only, the current-alarm writers of the reply make one attempt of the access layer.
TEST_F(HistoryDecoderTest, AReplyWithoutItsDataSourceFailsOnceWithOneReport)
{
    OmbrixADODB::CloseConnection();
    OmbrixADODB::AllowDatabaseCreation(false); // as a program other than the set-up
    const QString odbcIni = qEnvironmentVariable("ODBCINI");
    ASSERT_TRUE(QFile::rename(odbcIni, odbcIni + ".away"));
    QByteArray alarms;
    for (int i = 1; i <= 5; ++i) alarms += "02" + rb::dec(i % 4 + 1, 2) + rb::dec(i, 2);
    for (qint16 mode : {1, 0}) {
        SCOPED_TRACE(mode);
        env().prompts.clear();
        ASSERT_TRUE(computer("i10100", alarms, mode, true));
        EXPECT_EQ(env().prompts.size(), 1) << env().prompts.join('\n').toStdString();
        EXPECT_EQ(lastOutcome.notStored, mode == 1 ? 1 : 0);
    }
    ASSERT_TRUE(QFile::rename(odbcIni + ".away", odbcIni));
    OmbrixADODB::AllowDatabaseCreation(true);
    (void)StorageNotices::Take();
}
