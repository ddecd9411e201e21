// The QV module's pieces over the real definition tables ("Trellon") and Kestore's data store:
// field values, the configuration image taken apart, table definitions, the station's daylight-
// saving rule and security code, and the configuration comparison.
#include "OmbrixFixture.h"
#include "QvDataStore.h"
#include "QvStationData.h"
#include "uComManager.h"
#include "uQVCom.h"
#include "uQVValues.h"
#include <gtest/gtest.h>

namespace {
// The number under which the tests read back what the code under test wrote through ds.
constexpr int kSite = 11;

// Works without a simulated station: images and definitions are passed in as bytes and the results
// are read from the data store. A module is made only for a test that asks for one.
class QVConfiguration : public OmbrixTest {
protected:
    QVConfiguration() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        QString error;
        ASSERT_TRUE(QvStationData::addStationRows(&error)) << error.toStdString();
        ASSERT_EQ(store.OpenDataStore("TrellonDataStore"), 0);
        ds = QvDataStore::over(store, kSite);
    }
    void TearDown() override
    {
        // The module goes first because it holds access to the store that is closed below.
        module.reset();
        ZtDefinitions::close();
        store.CloseDataStore();
        OmbrixTest::TearDown();
    }
    // A failed read gives its return code in angle brackets, so a property that is missing can be
    // expected like a value, as "<1169>" is further down.
    QString config(const char *object, const QString &index, const char *property)
    {
        QString v;
        const int rc = store.ReadDataStoreConfig(kSite, object, index, property, v);
        return rc == 0 ? v : QStringLiteral("<%1>").arg(rc);
    }
    // Made on first use and then shared by the rest of the test. It is not connected, which is
    // enough for rules that need only the stored configuration.
    TQVComModule &qv()
    {
        if (!module)
            module.reset(new TQVComModule(&manager, 0, QStringLiteral("Depot 5"), nullptr, ds));
        return *module;
    }
    DataStore store;
    TDataStore ds;
    TComManager manager;
    std::unique_ptr<TQVComModule> module;
};
}

TEST_F(QVConfiguration, FieldValuesDecodeByType)
{
    // Numbers have their high byte first. Type 8 is not IEEE single precision, where 41800000
    // would be 16 and not 1; its top bit is the sign. Type 12 counts seconds from 1 January 1990,
    // so 00015180 hex, or 86400, is one day later. Type 13 counts steps of 10 microseconds: 0F4240
    // hex is 1000000, or 10 seconds. Type 11 turns a zero byte into a blank, while type 16 ends at
    // it.
    const struct {
        int type;
        QByteArray bytes;
        QVariant value;
    } cases[] = {
        {8, QByteArray::fromHex("41800000"), 1.0},
        {8, QByteArray::fromHex("C1800000"), -1.0},
        {8, QByteArray::fromHex("00000000"), 0.0},
        {8, QvStationData::real(0.05), 0.05},
        {6, QByteArray::fromHex("FFFFFFFE"), -2},
        {5, QByteArray::fromHex("FFFE"), 65534},
        {2, QByteArray::fromHex("0102"), 258.0},
        {17, QByteArray::fromHex("48"), QStringLiteral("01001000")},
        {10, QByteArray::fromHex("01"), true},
        {11, QByteArray("AB\0D", 4), QStringLiteral("AB D")},
        {12, QByteArray::fromHex("00015180"), QDateTime(QDate(1990, 1, 2), QTime(0, 0))},
        {13, QByteArray::fromHex("0000000F4240"), QDateTime(QDate(1990, 1, 1), QTime(0, 0, 10))},
        {16, QByteArray("TANK\0rest", 9), QStringLiteral("TANK")},
    };
    for (const auto &c : cases) {
        int pos = 0;
        const QVariant v = uQVValues::Convert(c.bytes, c.type, pos);
        if (c.value.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.value.toDouble(), 1e-6) << c.type;
        else
            EXPECT_EQ(v, c.value) << c.type << " " << c.bytes.toHex().toStdString();
        // Convert moves pos past the field so that a caller can read one field after another. The
        // zero-ended string moves it by 5, the four letters and the zero; the other types move it
        // by their fixed size.
        EXPECT_EQ(pos, c.type == 16 ? 5 : uQVValues::FieldSize(c.type)) << c.type;
    }
    // Four bytes from position 2 would end at 6, beyond the 4 there are. The second call fails for
    // its type, 40, which is unknown.
    int pos = 2;
    EXPECT_THROW(uQVValues::Convert(QByteArray(4, '\0'), 8, pos), EConvertError); // runs past the data
    EXPECT_THROW(uQVValues::Convert(QByteArray(4, '\0'), 40, pos), EConvertError);
}

TEST_F(QVConfiguration, ArchiveLayoutAndFuelTable)
{
    TArchStruct layout;
    // Current chooses the layout the other calls work on, and fields count from 0. An unknown name
    // has no fields, so asking for one throws; adding a field under that name then creates its
    // layout.
    layout.Current = QStringLiteral("Inventory");
    EXPECT_EQ(layout.FieldCount(), 10);
    EXPECT_EQ(layout.FieldAt(3), "Height");
    layout.Current = QStringLiteral("Nothing");
    EXPECT_EQ(layout.FieldCount(), 0);
    EXPECT_THROW(layout.FieldAt(0), Exception);
    layout.AddField(QStringLiteral("Extra"));
    EXPECT_EQ(layout.FieldAt(0), "Extra");
    // ASSERT_ and not EXPECT_, because the lines below read entries 8 and 12 and a shorter table
    // must stop the test first.
    ASSERT_EQ(QVFuelTable().size(), 13);
    EXPECT_EQ(QString::number(QVFuelTable().at(8).InitVel, 'g', 15), "0.583000004291534"); // single precision, widened
    EXPECT_STREQ(QVFuelTable().at(12).Name, "Water");
}

TEST_F(QVConfiguration, ImageIsStoredFieldByFieldWithDefaultsForMissingTanks)
{
    // Every property is written once: the bytes of a "NotUsed" field at a packet's end are not
    // read again as its first fields.
    QHash<QString, int> writes;
    // A copy of the access functions whose write counts by object, index and property and then
    // passes the call on to ds, so the values still arrive in the store.
    TDataStore counted = ds;
    counted.WriteConfigDataStore = [this, &writes](const QString &o, const QString &i, const QString &p, const QString &v) {
        ++writes[o + '/' + i + '/' + p];
        ds.WriteConfigDataStore(o, i, p, v);
    };
    TNewBinaryExtract file(counted);
    const QByteArray image = QvStationData::image();
    EXPECT_EQ(file.ConfigSize(image), image.size());
    // Eight bytes are too few to hold a configuration: the size is 0 and the signature AAAA hex,
    // and neither call throws.
    EXPECT_EQ(file.ConfigSize(image.left(8)), 0);
    EXPECT_EQ(file.ConfigSignature(image.left(8)), 0xAAAA);
    file.UserName = QStringLiteral("tester");
    // A filler byte between two packets is passed over.
    QByteArray filled = image;
    // Byte 3 is the number of the second packet, so the filler lands exactly between two packets.
    // Inside a packet it would shift the fields.
    filled.insert(3, '\xFF');
    file.ExtractData(filled);
    EXPECT_TRUE(file.QVEndPacketFound);
    // Tanks 1 and 2 have values from the image, such as diameter 96; tanks 3 to 8 get defaults,
    // which can be told by their two decimals, as in 144.00. The default manifold group follows
    // the tank number, from A for 1 to H for 8. Discard and NotUsed fields are read past but not
    // stored. The signature covers the bytes as received, filler included.
    const struct {
        const char *object;
        QString index;
        const char *property;
        QString value;
    } expected[] = {
        {"Stations", "0", "Version", "12"},
        {"StationQVSetup", "0", "TankConfig", "2"},
        {"StationQVSetup", "0", "TankActive", "2"},
        {"Stations", "0", "AutoDaylightSavings", "TRUE"},
        {"StationQVSetup", "0", "CutoffPFLeakRate", "0.1"},
        {"Stations", "0", "Desc1", "DEPOT FIVE"},
        {"Stations", "0", "DSStartTime", "02:00:00"},
        {"Stations", "0", "DSEndWeek", "0"},
        {"QVFuelNames", "1", "FuelName", "DIESEL"},
        {"QVSib", "3", "SensorTypeCode", "8"},
        {"QVSib", "4", "SensorTypeCode", "0"},
        {"QVTankConfig", "2", "TankDiameter", "96"},
        {"QVTankConfig", "2", "TankVolume", "10000"},
        {"QVTankConfig", "2", "TankFuelType", "1"},
        {"QVTankConfig", "1", "ManifoldGroupTank", "A"},
        {"QVTankConfig", "3", "ManifoldGroupTank", "C"},
        {"QVTankConfig", "8", "ManifoldGroupTank", "H"},
        {"QVTankConfig", "3", "TankDiameter", "144.00"},
        {"QVTankConfig", "5", "AutoCoefGrp3Num7", "0.00"},
        {"QVTankConfig", "4", "TankNumber", "4"},
        {"Discard", "0", "Spare", "<1169>"},
        {"NotUsed", "0", "Filler", "<1169>"},
        {"Stations", "0", "ChangedBy", "tester"},
        {"Stations", "0", "ConfigChanged", "FALSE"},
        {"StationQVSetup", "0", "Signature", QString::number(file.ConfigSignature(filled))},
    };
    for (const auto &e : expected)
        EXPECT_EQ(config(e.object, e.index, e.property), e.value) << e.object << "/" << e.index.toStdString() << "/" << e.property;
    // Covers all properties written, not just those listed above, defaults included.
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

TEST_F(QVConfiguration, FaultyImagesAreRefusedWithTheirPacket)
{
    // Byte 3 holds the number of the packet after the version and byte 5 its length, so changing
    // one byte is enough for each of the first two faults. The other two cut the image short: at
    // 40 bytes inside packet 3, and by the last byte, where the end packet is lost.
    const QByteArray good = QvStationData::image();
    QByteArray wrongLength = good;
    wrongLength[5] = char(12); // packet 2 claims 12 bytes, its row says 11
    QByteArray unknown = good;
    unknown[3] = char(90);
    const struct {
        QByteArray image;
        const char *text;
    } cases[] = {
        {wrongLength, "Expected packet length 11 doesn't match actual packet length 12 for version 12!"},
        {unknown, "Packet is undefined. 90"},
        {good.left(40), "Packet #3 runs past the end of the configuration!"},
        {good.left(good.size() - 1), "The configuration ends before its end packet."},
    };
    for (const auto &c : cases) {
        TNewBinaryExtract file(ds);
        try {
            file.ExtractData(c.image);
            ADD_FAILURE() << c.text;
        } catch (EFatalError &e) {
            // The message has two parts, a general opening and the exact fault, and both must be
            // there for the user to know which packet is wrong.
            EXPECT_TRUE(e.Message().startsWith("Error parsing QV configuration to the database.")) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.text)) << e.Message().toStdString();
        }
    }
}

TEST_F(QVConfiguration, TableDefinitionsKeepTheirProgressWhenRebuilt)
{
    TNewBinaryExtract file(ds);
    int defs = 0;
    file.OnDefComplete = [&] { ++defs; };
    file.ExtractDefsData(QvStationData::tableDefinitions());
    // The callback comes once for a whole download, not once for each of the 7 tables.
    EXPECT_EQ(defs, 1);
    int32_t count = 0;
    ASSERT_EQ(store.ReadDataStoreTableDefCount(kSite, count), 0);
    EXPECT_EQ(count, 7);
    QString name;
    int32_t size = 0, time = 0, sig = 0, last = 0, type = 0;
    float into = 0, interval = 0;
    ASSERT_EQ(store.ReadDataStoreTableDef(kSite, 3, name, size, time, into, interval, sig, last), 0);
    EXPECT_EQ(name, "RECON");
    EXPECT_EQ(size, 100);
    EXPECT_EQ(sig, QvStationData::signature(3));
    // Tables and fields count from 1. A field with several elements becomes several fields with
    // the element number added to the name: hPRD_HT1 is field 4 and hPRD_HT2 is field 5.
    const struct {
        int table, field;
        int type;
        const char *name;
    } fields[] = {{1, 4, 8, "hPRD_HT1"}, {1, 5, 8, "hPRD_HT2"}, {1, 1, 14, "nSTATUS1"}, {2, 1, 4, "Key1"}, {4, 1, 12, "TimeStamp"}};
    for (const auto &f : fields) {
        ASSERT_EQ(store.ReadDataStoreFieldDef(kSite, f.table, f.field, type, name), 0) << f.name;
        EXPECT_EQ(name, f.name);
        EXPECT_EQ(type, f.type) << f.name;
    }
    // Stores 40 as the last record, as if a retrieval had come that far. Reading the definitions
    // again must keep it, or those records would be fetched twice; table 2, where nothing was
    // fetched, stays at 0.
    ASSERT_EQ(store.WriteDataStoreTableDef(kSite, 3, "RECON", 100, 12, 0, 0, sig, 40), 0);
    file.ExtractDefsData(QvStationData::tableDefinitions());
    ASSERT_EQ(store.ReadDataStoreTableDef(kSite, 3, name, size, time, into, interval, sig, last), 0);
    EXPECT_EQ(last, 40);
    ASSERT_EQ(store.ReadDataStoreTableDef(kSite, 2, name, size, time, into, interval, sig, last), 0);
    EXPECT_EQ(last, 0);
}

TEST_F(QVConfiguration, DaylightSavingRulesAndStationTime)
{
    // The arguments after the month are the week and the weekday. Week 1 is the first and 0 the
    // last of the month; day 1 is Sunday and 7 Saturday. So April, week 1, day 1 gives Sunday 5
    // April 2026, and December, week 0, day 7 gives Saturday 26 December.
    EXPECT_EQ(TQVComModule::RuleDate(2026, 4, 1, 1, QTime(2, 0)), QDateTime(QDate(2026, 4, 5), QTime(2, 0)));
    EXPECT_EQ(TQVComModule::RuleDate(2026, 10, 0, 1, QTime(2, 0)), QDateTime(QDate(2026, 10, 25), QTime(2, 0)));
    EXPECT_EQ(TQVComModule::RuleDate(2026, 12, 0, 7, QTime(0, 0)), QDateTime(QDate(2026, 12, 26), QTime(0, 0)));
    TQVComModule &m = qv();
    // The third row lies one minute before the change at 02:00 and is still standard time. The
    // fourth has a July date inside the window, but the automatic change is off.
    const struct {
        int startMonth, startWeek, endMonth, endWeek;
        bool automatic;
        QDateTime t;
        bool dst;
    } cases[] = {
        {4, 1, 10, 0, true, QDateTime(QDate(2026, 7, 1), QTime(12, 0)), true},
        {4, 1, 10, 0, true, QDateTime(QDate(2026, 12, 1), QTime(12, 0)), false},
        {4, 1, 10, 0, true, QDateTime(QDate(2026, 4, 5), QTime(1, 59)), false},
        {4, 1, 10, 0, false, QDateTime(QDate(2026, 7, 1), QTime(12, 0)), false},
        // A window across the year end (start after end) holds in January, not in July.
        {10, 1, 4, 1, true, QDateTime(QDate(2026, 1, 15), QTime(12, 0)), true},
        {10, 1, 4, 1, true, QDateTime(QDate(2026, 7, 15), QTime(12, 0)), false},
    };
    for (const auto &c : cases) {
        auto put = [&](const char *p, const QString &v) { ASSERT_EQ(store.WriteDataStoreConfig(kSite, "Stations", "0", p, v), 0); };
        // The two spellings differ in case on purpose of the check: "true" has to count just as
        // the "TRUE" that an image stores.
        put("AutoDaylightSavings", c.automatic ? "true" : "FALSE");
        put("DSStartMonth", QString::number(c.startMonth));
        put("DSStartWeek", QString::number(c.startWeek));
        put("DSStartDay", "1");
        put("DSStartTime", "02:00:00");
        put("DSEndMonth", QString::number(c.endMonth));
        put("DSEndWeek", QString::number(c.endWeek));
        put("DSEndDay", "1");
        put("DSEndTime", "02:00:00");
        EXPECT_EQ(m.IsDaylightSavingTime(c.t), c.dst) << c.t.toString(Qt::ISODate).toStdString() << " " << c.startMonth;
    }
    // July in the northern rule: one extra hour each way.
    store.WriteDataStoreConfig(kSite, "Stations", "0", "DSStartMonth", "4");
    // The last case left a window from October to April. These writes bring back April to October;
    // the days, the times and the automatic change still stand from that case.
    store.WriteDataStoreConfig(kSite, "Stations", "0", "DSEndMonth", "10");
    store.WriteDataStoreConfig(kSite, "Stations", "0", "DSEndWeek", "0");
    store.WriteDataStoreConfig(kSite, "Stations", "0", "DSStartWeek", "1");
    const QDateTime july(QDate(2026, 7, 1), QTime(12, 0));
    // The offset of -5 becomes -4 in summer, and the way back adds the same 4 hours, so the two
    // conversions undo each other. In December the offset of 2 is used as it is.
    EXPECT_EQ(m.StationToLocalTime(-5, july), july.addSecs(-4 * 3600));
    EXPECT_EQ(m.LocalToStationTime(-5, july), july.addSecs(4 * 3600));
    const QDateTime december(QDate(2026, 12, 1), QTime(12, 0));
    EXPECT_EQ(m.StationToLocalTime(2, december), december.addSecs(2 * 3600));
    store.WriteDataStoreConfig(kSite, "Stations", "0", "DSStartMonth", "x");
    EXPECT_FALSE(m.IsDaylightSavingTime(july)); // a rule that cannot be read
}

TEST_F(QVConfiguration, SecurityCodeIsReadAsFourDigits)
{
    // Only digits count, and the result has four of them: "1a2b3" gives 123 and is filled up to
    // 0123, while "123456" is cut to 1234. No digits at all give 0000. Eleven nines are not cut
    // but refused, as they are too large for a 32-bit integer.
    const struct {
        const char *configured;
        const char *code; // nullptr: no number
    } cases[] = {{"4321", "4321"}, {"0123", "0123"}, {"12", "0012"}, {"123456", "1234"}, {"1a2b3", "0123"},
                 {"00a05", "0005"}, {"", "0000"},     {"abc", "0000"},  {"99999999999", nullptr}};
    for (const auto &c : cases) {
        if (c.code)
            EXPECT_EQ(TQVComModule::NormaliseSecurityCode(c.configured), c.code) << c.configured;
        else
            EXPECT_THROW(TQVComModule::NormaliseSecurityCode(c.configured), EConvertError) << c.configured;
    }
}

TEST_F(QVConfiguration, NewImageIsComparedByVersionAndSignature)
{
    TQVBinaryFile file(ds);
    const QByteArray image = QvStationData::image();
    QString message;
    // Starts as true, and size as 0, so the checks show that ProcessConfig itself set them.
    bool send = true;
    int size = 0;
    int done = 0;
    file.OnConfigDone = [&] { ++done; };
    // Nothing stored: version equal once the fetch stored it, no signature yet: stored.
    ASSERT_EQ(store.WriteDataStoreConfig(kSite, "Stations", "0", "Version", "12"), 0);
    EXPECT_EQ(file.ProcessConfig(image, 9999, message, send, size), 0);
    EXPECT_EQ(message, "Configuration signatures did not match, local data WAS updated.");
    EXPECT_FALSE(send);
    EXPECT_EQ(size, image.size());
    EXPECT_EQ(config("QVTankConfig", "2", "TankVolume"), "10000");
    // The same image again: the first call stored its signature, so now the two agree and nothing
    // is written.
    EXPECT_EQ(file.ProcessConfig(image, 9999, message, send, size), 0);
    EXPECT_EQ(message, "No user changes to send.");
    // With etSafe a different signature is reported but the local data stays as it is. Flipping
    // one bit of byte 10 is enough to change the signature, and the result is still 0.
    file.EventType = etSafe;
    QByteArray changed = image;
    changed[10] = char(changed[10] ^ 1);
    EXPECT_EQ(file.ProcessConfig(changed, 9999, message, send, size), 0);
    EXPECT_EQ(message, "Configuration signatures did not match, NO action was taken.");
    QByteArray old = image;
    old[2] = char(11);
    file.EventType = etNone;
    EXPECT_EQ(file.ProcessConfig(old, 9999, message, send, size), -99);
    EXPECT_EQ(message, "Version 11 is not supported. You will need to upgrade to version 12 or higher.");
    // One callback for each of the four calls, the refused version included, so a caller waiting
    // for it is not left hanging.
    EXPECT_EQ(done, 4);
}
