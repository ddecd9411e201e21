// The Save through the dialog's controls on a real database: the site's row, the tank looks, the
// refused entries, the queue rows with the clock frozen, the flags and the web application.
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "PropertiesControls.h"
#include "PropertiesFixture.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include "TankSetupArrays.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include "OmbrixADODB.h"

namespace {
// The site's row as text, column by column.
QMap<QString, QString> siteRow(int site)
{
    // Keyed by column name, so two snapshots of a row can be compared whole. The map stays empty
    // when the query fails or the site has no row, and a null column reads the same as an empty
    // text.
    QMap<QString, QString> row;
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(QStringLiteral("SELECT * FROM [Site Setup] WHERE [Site ID] = ?"));
    q.addBindValue(site);
    if (q.exec() && q.next())
        for (int i = 0; i < q.record().count(); ++i) row[q.record().fieldName(i)] = q.value(i).toString();
    return row;
}

// A queue row reduced to what the save works out: when it is first due, what it collects and which
// schedule it came from.
struct QueueRow {
    QDateTime due;
    QString dataType;
    // Read from [Collection Type Id], which in the queue holds the key of a single schedule row,
    // whereas the site's column of the same name holds the number of the whole type.
    qint64 schedule;
};

// The rows are sorted by data type, so expected rows have to be listed in that order. A failed
// query gives an empty list, just as a site without rows does.
QList<QueueRow> queueRows(int site)
{
    QList<QueueRow> rows;
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(QStringLiteral("SELECT [Date & time], [Data Type], [Collection Type Id] FROM [Polling Queue] WHERE [Site ID] = ?"
                             " ORDER BY [Data Type]"));
    q.addBindValue(site);
    if (q.exec())
        while (q.next()) rows.append({q.value(0).toDateTime(), q.value(1).toString(), q.value(2).toLongLong()});
    return rows;
}

// The cases rely on this month's calendar: 16 December 2026 is a Wednesday, and the 20th and 27th
// are Sundays.
QDateTime at(int day, int hour, int minute, int second = 0) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second)); }
}

// Sets controls away from their filled state, presses Save and compares the row column by column.
// Values are chosen so that trimming, cutting, index shifts and blanks each leave a visible trace.
TEST_F(PropertiesTest, SaveWritesEveryColumnFromItsControl)
{
    // The dial switch starts as 'x' to show that clearing its box really clears the column. [Modem
    // Name] is not set through a control here and has to survive the update.
    addSite(60, "Columns", "[Type] = '4', [Site Set Up Collected] = -1, [Data Dial Switch] = 'x', [Modem Name] = 'kept'");
    open(60);
    control<QLineEdit>("txtName")->setText("  Renamed Site  ");
    control<QCheckBox>("chkCode")->setChecked(true);
    // One digit too many: six of the seven reach the database.
    control<QLineEdit>("mskCode")->setText("1234567");
    control<QCheckBox>("chkQuickConnect")->setChecked(true);
    control<QComboBox>("cmbUnits")->setCurrentIndex(1);
    control<QRadioButton>("optMode_1")->setChecked(true);
    // The row number itself is saved, so row 3 becomes "3". The speed and data bits below save
    // their text instead: row 2 gives "2400" and row 1 gives "8".
    control<QComboBox>("cmbSerialCOM")->setCurrentIndex(3);
    control<QComboBox>("cmbSerialBPS")->setCurrentIndex(2);
    control<QComboBox>("cmbSerialData")->setCurrentIndex(1);
    control<QComboBox>("cmbSerialParity")->setCurrentIndex(2);
    control<QComboBox>("cmbSerialStop")->setCurrentIndex(1);
    // An emptied prefix or suffix is stored as a single blank, while the emptied switch is stored
    // as an empty text.
    control<QLineEdit>("txtModemPrefix")->setText("");
    // Longer than the column takes: the stored number is cut short of these 45 digits.
    control<QLineEdit>("txtModemNumber")->setText(QString(45, '5'));
    control<QLineEdit>("txtModemSuffix")->setText("");
    control<QLineEdit>("txtModemSwitch")->setText("");
    control<QLineEdit>("txtModemInit")->setText("  E0V1  ");
    // The two timeout flags are stored as 1 and 0, unlike the other check boxes, which store -1
    // when checked. The limits are saved either way: the session limit of 20 is kept although its
    // timeout is off.
    control<QCheckBox>("chkModemInactivity")->setChecked(true);
    control<QSpinBox>("udModemInactivity")->setValue(7);
    control<QSpinBox>("udModemSession")->setValue(20);
    control<QRadioButton>("optTone_1")->setChecked(true);
    // The leading blank is kept in the address, whereas the name and the modem initialisation text
    // are trimmed. Both TCP values are saved although the modem mode is selected.
    control<QLineEdit>("txtTCPAddress")->setText(" 10.1.1.1");
    control<QLineEdit>("txtTCPPort")->setText("4001");
    for (const char *name : {"chkAlarmHistory", "chkTankerLoad", "chkZorvSump", "chkDCFlow"})
        control<QCheckBox>(name)->setChecked(true);
    control<QCheckBox>("chkbxSiteEtxEnabled")->setChecked(true);
    // The row in an end-of-text list equals the character code, so row 4 is stored as 4. The
    // display's first character is left alone and stays 3.
    control<QComboBox>("cmbCETXCHar1")->setCurrentIndex(4);
    QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);

    const auto row = siteRow(60);
    const struct { const char *column, *value; } expected[] = {
        {"Label", "Renamed Site"}, {"Type", "4"}, {"Security Enabled", "-1"}, {"QuickConnect", "-1"},
        {"Security Code", "123456"}, {"Units", "2"}, {"Connection Type", "2"}, {"COM Port", "3"}, {"Data Speed", "2400"},
        {"Modem Name", "kept"}, {"Data Bits", "8"}, {"Data Parity", "2"}, {"Data Stop Bits", "1"},
        {"Data Dial Prefix", " "}, {"Data Dial Number", "5555555555555555555555555555555555555555"},
        {"Data Dial Postfix", " "}, {"Data Dial Switch", ""}, {"Modem Init", "E0V1"}, {"Inactivity Timeout", "1"},
        {"Inactivity Time Limit", "7"}, {"Session Timeout", "0"}, {"Session Time Limit", "20"}, {"Dial Tone", "0"},
        {"TCPAddress", " 10.1.1.1"}, {"TCPPort", "4001"}, {"Collect Alarm History", "-1"}, {"Collect Tanker Load", "-1"},
        {"Collect Zorv Sump Test", "-1"}, {"Collect DC Flow", "-1"}, {"Collect Inventory", "0"}, {"StartupView", "1"},
        {"SiteETXEnabled", "-1"}, {"SiteETXComputer1", "4"}, {"SiteETXDisplay1", "3"}, {"Collection Type Id", "0"}};
    for (const auto &e : expected) EXPECT_EQ(row.value(e.column), e.value) << e.column;
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), "Renamed Site") << "trimmed in the box too";
    // The save also updates the shared console model, not just the database; units row 1 becomes
    // code 2 in both.
    EXPECT_EQ(consoleSetupModel().units.UnitsCode, 2);
    EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
    // A successful save clears the change mark, so that the next close has nothing to ask about.
    EXPECT_FALSE(dlg->settingsChanged());
    EXPECT_EQ(dlg->windowTitle(), "Ombrix [ Site Id 60 ][ Renamed Site ] [ " + StringTable::text(946) + " ]");
}

// The save writes a tank's colours and style back from its controls. Rows that the dialog does not
// show must come through with their stored look, as they have no controls that reflect them.
TEST_F(PropertiesTest, SaveWritesTheLooksOfActiveTanksOnly)
{
    addSite(61, "Looks", "[Type] = '4', [Site Set Up Collected] = -1");
    addTanks(61, 3);
    // Style 0 has no entry in the style list, so tank 3 opens with nothing selected.
    ASSERT_TRUE(exec("UPDATE [Tank Setup Information] SET [Graphics Style] = 0 WHERE [Site ID] = 61 AND [Tank Number] = 3"));
    // Tank 5 is present but not active (a new site's rows before its first set-up): the dialog
    // does not show it, so its look stays as stored.
    for (int n : {0, 4, 5, 33})
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Color - Fill], [Graphics Style])"
                         " VALUES (61, ?, ?, 77, 1)", {n, n == 4 ? 0 : n == 5 ? 1 : 2}));
    open(61);
    // The colour that the fixture's opener hands back when a colour box is clicked, in place of a
    // real colour dialog.
    opener.pick = 0x123456;
    QTest::mouseClick(control<ColourBox>("picBack_0"), Qt::LeftButton);
    // Control 1 is tank 2, and list row 1 is stored as style 2.
    control<QComboBox>("cmbStyle_1")->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);
    // A column name cannot be bound as a parameter, so it is put into the statement text; the tank
    // number is bound.
    auto look = [this](int n, const char *column) {
        return scalar(QStringLiteral("SELECT [%1] FROM [Tank Setup Information] WHERE [Site ID] = 61 AND [Tank Number] = ?").arg(column), {n});
    };
    EXPECT_EQ(look(1, "Color - Background").toInt(), 0x123456);
    EXPECT_EQ(look(1, "Color - Fill").toInt(), 0x00FF01);
    EXPECT_EQ(look(2, "Graphics Style").toInt(), 2);
    EXPECT_EQ(look(3, "Graphics Style").toInt(), 2) << "a style list without a choice saves the round tank";
    // Each of these rows is left out for a different reason: 0 and 33 are flagged active but lie
    // outside tanks 1 to 32, 4 carries flag 0 and 5 carries flag 1. The values 77 and 1 were
    // stored beforehand, so a stray write would show.
    for (int n : {0, 4, 5, 33}) {
        EXPECT_EQ(look(n, "Color - Fill").toInt(), 77) << n;
        EXPECT_EQ(look(n, "Graphics Style").toInt(), 1) << n;
    }
    // The shared arrays are indexed by tank number, not by control number, so the colour picked in
    // picBack_0 is found at 1.
    EXPECT_EQ(TankSetupArrays().TankColorBackground[1], 0x123456);
    EXPECT_TRUE(dlg->bTankGraphicsChanged);
}

// Runs bad and good entries through the save. A refusal must leave the whole row as it was, keep
// the change mark and show its message first.
TEST_F(PropertiesTest, RefusedEntriesWriteNothingAndKeepTheDialogOpen)
{
    // Connection type 3 is the TCP mode, which makes the port matter to the save.
    addSite(62, "Refuse", "[Type] = '4', [Site Set Up Collected] = -1, [Connection Type] = '3'");
    addSite(63, "Other Site");
    // The message is a string table number; the saved cases have none and use 0. Ports 0 and 65536
    // lie just outside the accepted range, 1 and 65535 at its ends.
    struct Case {
        const char *name, *port;
        int message;
        bool saved;
    } cases[] = {
        {"   ", "4001", 4736, false},         {"other SITE", "4001", 4672, false}, {"Refuse", "", 6017, false},
        {"Refuse", "0", 6017, false},         {"Refuse", "65536", 6017, false},    {"Refuse", "1", 0, true},
        {"refuse", "65535", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.port);
        // Accepted cases change the row, so each pass starts again from the same name and port.
        exec("UPDATE [Site Setup] SET [Label] = 'Refuse', [TCPPort] = 10001 WHERE [Site ID] = 62");
        open(62);
        // Dropped after opening, so that the first prompt examined below comes from the save.
        env().prompts.clear();
        control<QLineEdit>("txtName")->setText(c.name);
        control<QLineEdit>("txtTCPPort")->setText(c.port);
        // Taken after the controls were changed but before the save, since editing alone writes
        // nothing.
        const auto before = siteRow(62);
        EXPECT_EQ(dlg->SaveSiteProperties(), c.saved);
        EXPECT_TRUE(dlg->isVisible());
        if (c.saved) {
            EXPECT_EQ(siteRow(62).value("TCPPort"), c.port);
            EXPECT_EQ(siteRow(62).value("Label"), c.name) << "its own name in other letter case is taken";
            continue;
        }
        // The whole row is compared, so a partial write to some other column would be noticed as
        // well.
        EXPECT_EQ(siteRow(62), before) << "nothing written";
        EXPECT_TRUE(dlg->settingsChanged());
        ASSERT_FALSE(env().prompts.isEmpty());
        EXPECT_EQ(env().prompts.first(), StringTable::text(c.message));
        // A bad port also brings its own page to the front.
        if (c.message == 6017) EXPECT_EQ(control<QTabWidget>("tabProperties")->currentIndex(), 2);
        // The close question's Yes runs the refused save again: the dialog stays open.
        env().answer = [](const QString &, int style) { return style == 36 ? int(modModelessMsgBox::vbYes) : 1; };
        dlg->close();
        EXPECT_TRUE(dlg->isVisible());
        // Removed again so that the prepared Yes does not answer prompts in the next pass.
        env().answer = nullptr;
    }
}

// A list without a selection has no value to save. The column must then keep what was stored, not
// receive a blank or the first entry. This differs from the tank styles, where a missing choice is
// saved as style 2.
TEST_F(PropertiesTest, AListTheFillLeftWithoutAChoiceKeepsItsStoredValue)
{
    startVorn({"[SiteIsActive]", "reply=TRUE"});
    // None of these values has an entry in its list: units '7', data bits '9', port '20' and stop
    // bits '5'.
    addSite(64, "Kept", "[Type] = '5', [DispType] = '1', [Site Set Up Collected] = 0, [Units] = '7', [Data Bits] = '9',"
                        " [COM Port] = '20', [Data Stop Bits] = '5'");
    open(64);
    // These two checks make sure that the short gauge list is in use. If type '5' had an entry, it
    // would be selected and saved, and finding '5' afterwards would prove nothing.
    ASSERT_TRUE(dlg->dispTypeLocked());
    ASSERT_EQ(control<QComboBox>("cmbTankGauge")->currentIndex(), -1) << "Varrow is not on the short list";
    ASSERT_TRUE(dlg->SaveSiteProperties());
    const auto row = siteRow(64);
    const struct { const char *column, *value; } kept[] = {
        {"Type", "5"}, {"Units", "7"}, {"Data Bits", "9"}, {"COM Port", "20"}, {"Data Stop Bits", "5"}};
    for (const auto &k : kept) EXPECT_EQ(row.value(k.column), k.value) << k.column;
}

// The site's row is the condition for everything else the save does. When it cannot be written,
// the tank looks, the queue and the opener's events must all be as if Save had not been pressed.
TEST_F(PropertiesTest, ASiteRowThatCannotBeWrittenIsReportedAndTheSaveRefused)
{
    addSite(65, "Locked", "[Type] = '4', [Site Set Up Collected] = -1, [DispType] = '1', [Collection Type Id] = 0");
    addTanks(65, 1);
    const qint64 id = addSchedule(7, "Every 5", {"1", "1"});
    ASSERT_GT(id, 0);
    // An old queue row with a data type that the schedule does not use, so that it can be told
    // apart from newly built rows.
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period]) VALUES (65, '99', '1')"));
    // The trigger makes SQLite abort the update of this one site and supplies the text that the
    // prompt must carry.
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_site BEFORE UPDATE ON [Site Setup] WHEN OLD.[Site ID] = 65"
                     " BEGIN SELECT RAISE(ABORT, 'site row refused'); END"));
    open(65, true);
    // A newly chosen type and a picked colour give the save both queue and tank work that it has
    // to hold back.
    chooseType("Every 5");
    opener.pick = 0x00AA00;
    QTest::mouseClick(control<ColourBox>("picFill_0"), Qt::LeftButton);
    // The exact count below is meant for the save alone, so prompts from opening are dropped.
    env().prompts.clear();
    EXPECT_FALSE(dlg->SaveSiteProperties());
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("site row refused"));
    EXPECT_TRUE(dlg->settingsChanged());
    EXPECT_TRUE(opener.events.isEmpty());
    EXPECT_EQ(scalar("SELECT [Color - Fill] FROM [Tank Setup Information] WHERE [Site ID] = 65").toInt(), 0x00FF01);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 65 AND [Data Type] = '99'"), 1) << "old rows kept";
}

// Replacing the queue is all or nothing, but it is separate from the site's row: the save still
// succeeds and stores the chosen type, while the old queue rows stay.
TEST_F(PropertiesTest, AFailedQueueInsertKeepsTheOldRows)
{
    addSite(66, "Queue", "[Type] = '4', [Site Set Up Collected] = -1");
    addSchedule(8, "Mixed", {"1", "1"});
    // The type has two schedule rows and the trigger refuses just the one with period '3'. The row
    // with period '1' could be inserted on its own, so finding only '99' afterwards shows that no
    // half-built queue is left.
    addSchedule(8, "Mixed", {"3", "2"});
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period]) VALUES (66, '99', '1')"));
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_queue BEFORE INSERT ON [Polling Queue] WHEN NEW.[Period] = '3'"
                     " BEGIN SELECT RAISE(ABORT, 'queue row refused'); END"));
    open(66);
    chooseType("Mixed");
    env().prompts.clear();
    EXPECT_TRUE(dlg->SaveSiteProperties()) << "the site's row was saved";
    EXPECT_EQ(siteRow(66).value("Collection Type Id"), "8");
    ASSERT_EQ(queueRows(66).size(), 1);
    EXPECT_EQ(queueRows(66)[0].dataType, "99");
    ASSERT_FALSE(env().prompts.isEmpty());
    EXPECT_TRUE(env().prompts[0].contains("queue row refused")) << "reported";
    EXPECT_TRUE(dlg->rebuildQueue()) << "the next save tries again";
}

// First due times and data-type filters as the save builds them, the clock frozen.
TEST_F(PropertiesTest, QueueRowsTakeTheirFirstDueTimesAndFilters)
{
    struct Case {
        const char *what, *type, *dispType;
        int collected;
        // The values are period, data type, minute, time of day, weekday with 0 for Sunday, and
        // day of the month; trailing ones may be left out. In these cases periods 1, 2 and 3 are
        // due 5, 10 and 30 minutes after the current minute, 4 is hourly, 5 daily, 6 weekly and 7
        // monthly.
        Schedule rows[2];
        QDateTime now;
        // The first case shows that seconds are dropped: at 14:10:30 the hourly row is still due
        // at 14:10 and the ten-minute row at 14:20. One minute later the hourly row moves to
        // 15:10. A day of the month that has passed moves on as well, from 10 December to 10
        // January. The last two cases leave out one schedule row each by its data type.
        QList<QPair<QString, QDateTime>> expected; // data type, due
    } cases[] = {
        {"hourly at :10, same minute", "4", "0", -1, {{"4", "1", "10"}, {"2", "5"}}, at(16, 14, 10, 30),
         {{"1", at(16, 14, 10)}, {"5", at(16, 14, 20)}}},
        {"hourly at :10, passed", "4", "0", -1, {{"4", "1", "10"}, {"1", "5"}}, at(16, 14, 11), {{"1", at(16, 15, 10)}, {"5", at(16, 14, 16)}}},
        {"hourly at :10 late", "4", "0", -1, {{"4", "1", "10"}, {"3", "5"}}, at(16, 23, 30), {{"1", at(17, 0, 10)}, {"5", at(17, 0, 0)}}},
        {"weekly Sunday from Wednesday", "4", "0", -1, {{"6", "1", "00", "08:00 AM", "0"}, {"5", "5", "00", "07:00 PM"}},
         at(16, 14, 0), {{"1", at(20, 8, 0)}, {"5", at(16, 19, 0)}}},
        {"weekly Sunday, passed", "4", "0", -1, {{"6", "1", "00", "08:00 AM", "0"}, {"5", "5", "00", "07:00 AM"}},
         at(20, 9, 0), {{"1", at(27, 8, 0)}, {"5", at(21, 7, 0)}}},
        {"monthly on the 20th and the 10th", "4", "0", -1, {{"7", "1", "00", "08:00 AM", "0", 20}, {"7", "5", "00", "08:00 AM", "0", 10}},
         at(16, 9, 0), {{"1", at(20, 8, 0)}, {"5", QDateTime(QDate(2027, 1, 10), QTime(8, 0))}}},
        {"JQX-M2 tank test", "B", "0", -1, {{"6", "9", "00", "08:00 AM", "3"}, {"1", "1"}}, at(16, 9, 0), {{"1", at(16, 9, 5)}}},
        {"box site before set-up", "Z", "1", 0, {{"1", "15"}, {"1", "1"}}, at(16, 9, 0), {{"15", at(16, 9, 5)}}},
    };
    int site = 70;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the dialog opens, so that both the fill and the save work with the case's
        // time.
        Clock::set(c.now);
        // The site number doubles as the type number, which keeps the schedules of one case out of
        // the next.
        const int type = site;
        addSite(site, QStringLiteral("Q%1").arg(site), "[Type] = ?, [DispType] = ?, [Site Set Up Collected] = ?, [Collection Type Id] = ?",
                {c.type, c.dispType, c.collected, c.collected ? 0 : type});
        QList<qint64> ids;
        for (const Schedule &r : c.rows) ids << addSchedule(type, QStringLiteral("Type %1").arg(type), r);
        // An old row that the save has to replace; if it stayed, the row count below would be one
        // too high.
        ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period]) VALUES (?, '99', '1')", {site}));
        open(site, true);
        // A collected site starts with type 0 and gets its type through the list, whereas the
        // uncollected box site already has it stored in its row.
        if (c.collected) chooseType(QStringLiteral("Type %1").arg(type));
        ASSERT_TRUE(dlg->SaveSiteProperties());
        const auto rows = queueRows(site);
        ASSERT_EQ(rows.size(), c.expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].dataType, c.expected[i].first);
            EXPECT_EQ(rows[i].due, c.expected[i].second) << rows[i].due.toString().toStdString();
            EXPECT_TRUE(ids.contains(rows[i].schedule)) << "the schedule row's own key";
        }
        dlg.reset();
        ++site;
    }
    // Every other column as the save writes it, and the other sites' rows untouched.
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 70 AND [Storage Type] = '1' AND [Retries] = 3 AND [Attempts] = 0"
                                       " AND [Poll in Process] = 0 AND [Last Attempt] = '1999-01-01 00:00:00'"), 2);
    // Of site 70's two rows one is hourly and the other has period '2'.
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 70 AND [Period] = '4'"), 1);
}

// Both sites accept and store a collection type, yet neither gets queue rows from it. An
// uncollected site without a box also keeps the rows it already had.
TEST_F(PropertiesTest, TheDefaultsRowAndAnUncollectedSiteGetNoRows)
{
    addSchedule(9, "Nine", {"1", "1"});
    addSite(80, "Uncollected", "[Type] = '4', [DispType] = '0', [Site Set Up Collected] = 0");
    // Marking site 1 as collected removes that reason for skipping it, so its missing rows come
    // from its being the defaults row.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Site Set Up Collected] = -1 WHERE [Site ID] = 1"));
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period]) VALUES (80, '99', '1')"));
    for (int site : {1, 80}) {
        SCOPED_TRACE(site);
        open(site, true);
        dlg->findChild<QComboBox *>("cmbType")->setCurrentIndex(1);
        ASSERT_TRUE(dlg->SaveSiteProperties());
        EXPECT_EQ(siteRow(site).value("Collection Type Id"), "9");
        dlg.reset();
    }
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 1"), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 80 AND [Data Type] = '99'"), 1) << "kept its rows";
}

// Follows the order after the database work: first the rename is reported if the name was edited,
// then the save, and at the very end the web application is called.
TEST_F(PropertiesTest, AnAcceptedSaveRaisesTheFlagsThenRegistersTheSite)
{
    startVorn();
    addSite(81, "Box", "[Type] = '4', [DispType] = '1', [Site Set Up Collected] = -1, [Connection Type] = '3', [TCPAddress] = '10.0.0.9'");
    addSite(82, "Plain", "[Type] = '4', [DispType] = '0', [Site Set Up Collected] = -1");
    addTanks(81, 1);
    // Starts at -1 so that a hook that never ran is not mistaken for zero calls.
    int callsAtSave = -1;
    // Counts the calls at the moment the opener hears of the save; later saves overwrite the
    // count, so it is checked straight after the first.
    opener.onSaved = [&] { callsAtSave = int(vorn->calls().size()); };
    open(81);
    // The keys go in at the cursor behind the filled text, turning "Box" into "Box 2".
    QTest::keyClicks(control<QLineEdit>("txtName"), " 2");
    ASSERT_TRUE(dlg->SaveSiteProperties());
    EXPECT_EQ(opener.events, (QStringList{"label Box 2", "saved"}));
    EXPECT_TRUE(dlg->bTankGraphicsChanged);
    EXPECT_EQ(callsAtSave, 0) << "the registration comes last";
    ASSERT_TRUE(dlg->SaveSiteProperties());
    EXPECT_EQ(opener.events.last(), "saved");
    EXPECT_EQ(opener.events.size(), 3) << "no second rename without a new edit of the name";
    dlg.reset();
    open(82);
    ASSERT_TRUE(dlg->SaveSiteProperties());
    // Each accepted save registers again, even when nothing changed. Site 81 sends an empty phone
    // because it connects by TCP, and the blank in its name is encoded as %20. Site 82 has
    // dispenser type 0 and is removed from the web application instead.
    EXPECT_EQ(vorn->calls(), (QStringList{"/vornOmbrixWebApp/UpdateSite?SiteID=81&SiteName=Box%202&Phone=&IP=10.0.0.9",
                                          "/vornOmbrixWebApp/UpdateSite?SiteID=81&SiteName=Box%202&Phone=&IP=10.0.0.9",
                                          "/vornOmbrixWebApp/DelSite?SiteID=82"}));
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('|').toStdString();
}
