/*
 * Drives a PollingTypeModel as an editor window would and checks the outcome in its fields and in
 * the database. load() copies the stored rows of a type from [Collection-Type Setup Information]
 * into scratch rows in [Collection-Type Edit Setup]; the click and set methods choose values, and
 * add() and remove() change the scratch rows together with the displayed lines.
 * SaveCollectionType() writes the scratch rows back under one label and retry number, links the
 * current site to the type and rebuilds the polling queue. It returns true when nothing was saved,
 * so EXPECT_FALSE marks a successful save.
 */
#include "CollectionRetries.h"
#include "PollingTypeModel.h"
#include "QueueFixture.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QSqlQuery>

namespace {
QString T(int n) { return StringTable::text(n); }
}

// Seeds and reads the tables for the editor tests. Comparing stored rows as joined strings lets
// one EXPECT_EQ check their number, order and values together.
class CollectionEditor : public QueueTest {
protected:
    // The name becomes an entry of the data type list; a command with an empty name is left out of
    // it, as NewTypeOnEmptyTable shows.
    void addCustom(int number, const QString &name, int dataType, const QString &command = "i20100")
    {
        exec("INSERT INTO [CustomCommands] ([Command_Number], [Command_Name], [Command], [DataType]) VALUES (?, ?, ?, ?)",
             {number, name, command, dataType});
    }
    // "dataType/period/storage/label/retries" of the stored rows of a type.
    QStringList stored(int type)
    {
        QStringList out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        // Sorted by ID because SQL promises no order without it, and the tests compare whole
        // lists.
        q.prepare("SELECT [Data Type], [Period], [Storage Type], [Label], [Retries] FROM [Collection-Type Setup Information]"
                  " WHERE [Collection Type Id] = ? ORDER BY [ID]");
        q.addBindValue(type);
        q.exec();
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}.join('/');
        return out;
    }
    // Gives -1 when the text is not listed, which is how a test proves that an entry is missing.
    int entry(PollingTypeModel &m, const QString &text) { return int(m.dataType.items.indexOf(text)); }
    QString console(int text) { return T(text) + " - ATG"; }
};

TEST_F(CollectionEditor, NewTypeOnEmptyTable)
{
    addCustom(1, "Shift report", 101);
    addCustom(2, "", 102);
    PollingTypeModel m;
    // Loading type 1 begins a new type: the model takes a fresh number instead, which is 2 while
    // the table is empty.
    m.load("1");
    EXPECT_TRUE(m.bNewType);
    EXPECT_EQ(m.nCollectionTypeId, 2);
    EXPECT_EQ(m.label, T(843));
    EXPECT_EQ(m.retriesText(), "01");
    EXPECT_TRUE(m.lines.isEmpty());
    EXPECT_FALSE(m.bChangesMade);
    EXPECT_EQ(m.dataType.items, QStringList{"Shift report"});
    EXPECT_EQ(m.dataType.index, -1);
    EXPECT_EQ(m.weekday.items, QStringList{T(709)});
    EXPECT_FALSE(m.weekday.enabled);
    EXPECT_EQ(m.monthday.index, 1);
    EXPECT_TRUE(m.removeEnabled);
    EXPECT_EQ(CollectionRetries, 1);
}

TEST_F(CollectionEditor, DefaultLabelIsAlwaysFree)
{
    const QString base = T(843);
    // Case is ignored, so an upper-case copy of the base text still blocks it. The last case has
    // 1, 10 and 2 taken and expects 3: the lowest free number, not one above the highest.
    struct Case { QStringList taken; QString label; } cases[] = {
        {{}, base},
        {{base}, base + " 1"},
        {{base.toUpper(), base + " 1"}, base + " 2"},
        {{base, base + " 1", base + " 10", base + " 2"}, base + " 3"},
    };
    for (const Case &c : cases) {
        exec("DELETE FROM [Collection-Type Setup Information]");
        int type = 10;
        for (const QString &l : c.taken) {
            ScheduleRow r;
            r.type = type++;
            r.label = l;
            addSchedule(r);
        }
        PollingTypeModel m;
        EXPECT_EQ(m.GetNewTypeLabel(), c.label) << c.taken.join('|').toStdString();
    }
}

TEST_F(CollectionEditor, LoadListsEachStoredRowAndCopiesItToScratch)
{
    auto row = [&](const char *data, const char *period, const char *storage, int dom, const char *dow,
                   const char *time, const char *minutes, int retries) {
        ScheduleRow r;
        r.type = 3;
        r.label = "Night shift";
        r.dataType = data;
        r.period = period;
        r.storage = storage;
        r.dayOfMonth = dom;
        r.dayOfWeek = dow;
        r.timeOfDay = time;
        r.minutesPast = minutes;
        r.retries = retries;
        return addSchedule(r);
    };
    row("5", "4", "0", 0, "0", "08:00 AM", "15", 2);
    row("4", "7", "1", 0, "30", "07:30 AM", "00", 2);
    row("15", "7", "2", 12, "0", "07:30 AM", "00", 2);
    row("101", "1", "0", 0, "0", "08:00 AM", "00", 2);  // its custom command is gone
    // The kind is set to NULL afterwards through the returned ID. Such a row still gets a line,
    // beginning with T(751), while the row of kind 101 above gets none.
    const qint64 nullRow = row("9", "1", "3", 0, "0", "08:00 AM", "00", 2);
    exec("UPDATE [Collection-Type Setup Information] SET [Data Type] = NULL WHERE [ID] = ?", {nullRow});
    // An empty storage type gives a line without a storage part. The 4 differs from the other rows
    // to show that the last row read sets the retry number of the whole type.
    row("8", "5", "", 0, "0", "12:00 AM", "00", 4);

    PollingTypeModel m;
    m.load("3");
    EXPECT_FALSE(m.bNewType);
    EXPECT_EQ(m.label, "Night shift");
    EXPECT_EQ(m.retries, 4);
    const QString dots = "... ";
    const QStringList expected = {
        T(756) + dots + T(768) + T(838) + "15" + T(842) + dots + T(839) + "\tATG",
        T(755) + dots + T(771) + dots + T(746) + T(838) + "07:30 AM" + dots + T(840) + "\tATG",
        T(3705) + dots + T(771) + T(818) + T(838) + "07:30 AM" + dots + T(841) + "\tVJB",
        T(751) + T(765),
        T(759) + dots + T(769) + T(838) + "12:00 AM" + "\tATG",
    };
    EXPECT_EQ(m.lines, expected);
    // Six rows are copied but five lines are shown. EditRowIds runs parallel to the lines, not to
    // the scratch rows, so index 4 below is the last line although its scratch row is the sixth.
    EXPECT_EQ(m.nEditRowCount(), 5);
    EXPECT_EQ(m.scratchRows().size(), 6);
    EXPECT_EQ(count("[Collection-Type Edit Setup]", "[Collection Type Id] = 3"), 6);
    // The line keeps the stored 12:00 AM, while the scratch copy is moved on to 12:01 AM.
    EXPECT_EQ(scalar("SELECT [Time-of-Day] FROM [Collection-Type Edit Setup] WHERE [ID] = ?", {m.EditRowIds[4]}).toString(),
              "12:01 AM");

    // Removing the line after the row without a line removes that line's own scratch row.
    const qint64 nullScratch = m.EditRowIds[3];
    m.clickLine(3);
    m.remove();
    EXPECT_EQ(count("[Collection-Type Edit Setup]", "[ID] = ?", {nullScratch}), 0);
    EXPECT_EQ(count("[Collection-Type Edit Setup]"), 5);
    // The save stores the line-less row again.
    ASSERT_FALSE(m.SaveCollectionType());
    EXPECT_EQ(stored(3).size(), 5);
    EXPECT_EQ(stored(3).filter("101/").size(), 1);
}

TEST_F(CollectionEditor, DataTypeEntriesByConsoleAndBox)
{
    addSite({20, 0, "E", "1", -1});
    addSite({21, 0, "2", "1", -1});
    PollingTypeModel m;
    // The site number and flags are set before load(), which builds the entry list from them.
    // Loading again after a change rebuilds it.
    m.bATGDataCollected = true;
    m.nCurrentSiteId = 20;
    m.load("1");
    EXPECT_EQ(entry(m, console(5083)), -1);
    EXPECT_EQ(m.dataType.items.size(), 13);
    m.nCurrentSiteId = 21;
    m.bKelmoSite = true;
    m.load("1");
    // Console 2 offers 5083 right after 760, console E does not. That makes 14 console entries
    // instead of 13, at indexes 0 to 13, so the box entries start at 14.
    EXPECT_EQ(entry(m, console(5083)), entry(m, console(760)) + 1);
    EXPECT_EQ(m.dataType.items.mid(14), QStringList({T(752) + " - VJB", T(3705) + " - VJB", T(6102) + " - VJB"}));
    EXPECT_EQ(m.dataType.index, 0);
    EXPECT_EQ(m.dataType.items[0], console(752));
}

TEST_F(CollectionEditor, AddWritesTheComposedScratchRow)
{
    addCustom(1, "Shift report", 101);
    addSite({21, 0, "2", "1", -1});
    PollingTypeModel m;
    m.bATGDataCollected = true;
    m.bKelmoSite = true;
    m.nCurrentSiteId = 21;
    m.load("1");
    // No row of CustomCommands has this name, so add() finds no kind for it and stores 0.
    m.dataType.items << "Gone command";
    // The order of the cases matters because one model runs through them all. Custom entries leave
    // the warning alone, so the unknown command still shows T(4835) from kind 757, while 4743 and
    // 761 clear it. The storage list grows to three choices for 757 and shrinks back to one.
    struct Case {
        QString entry;
        QString warning;
        int storageChoices;
        QString dataType, storage;
    } cases[] = {
        {T(752) + " - VJB", T(6116), 1, "14", "0"},
        {console(4743), "", 1, "11", "1"},
        {"Shift report", "", 1, "101", "1"}, // the previous warning stays
        {console(757), T(4835), 3, "6", "0"},
        {"Gone command", T(4835), 1, "0", "1"},
        {console(761), "", 1, "10", "0"},
    };
    for (const Case &c : cases) {
        m.clickDataType(entry(m, c.entry));
        EXPECT_EQ(m.warning, c.warning) << c.entry.toStdString();
        EXPECT_EQ(m.storage.items.size(), c.storageChoices);
        ASSERT_TRUE(m.add());
        const qint64 id = m.EditRowIds.last();
        EXPECT_EQ(scalar("SELECT [Data Type] || '/' || [Storage Type] FROM [Collection-Type Edit Setup] WHERE [ID] = ?", {id})
                      .toString(), c.dataType + "/" + c.storage) << c.entry.toStdString();
    }
    // One press adds one line.
    const int lines = int(m.lines.size());
    EXPECT_FALSE(m.addEnabled);
    // Hour 12 and minute 0 with AM still chosen is midnight, which is written as 12:01 AM. Period
    // index 4 is stored as 5 because the stored codes start at 1.
    m.setHour(12);
    m.setMinute(0);
    m.clickPeriod(4); // daily
    ASSERT_TRUE(m.add());
    EXPECT_EQ(scalar("SELECT [Time-of-Day] || '/' || [Period] FROM [Collection-Type Edit Setup] WHERE [ID] = ?",
                     {m.EditRowIds.last()}).toString(), "12:01 AM/5");
    m.setHour(7);
    m.setMinute(5);
    m.setAmPm(1);
    ASSERT_TRUE(m.add());
    EXPECT_EQ(scalar("SELECT [Time-of-Day] FROM [Collection-Type Edit Setup] WHERE [ID] = ?", {m.EditRowIds.last()}).toString(),
              "07:05 PM");
    EXPECT_EQ(m.lines.size(), lines + 2);
    // A custom kind's line has no source column.
    EXPECT_FALSE(m.lines[2].contains('\t'));
    // The cases added one line each in order, so index 2 is Shift report and index 3 is the entry
    // for 757.
    EXPECT_TRUE(m.lines[3].endsWith("\tATG"));
}

TEST_F(CollectionEditor, EnablingRulesFollowThePeriod)
{
    PollingTypeModel m;
    m.load("1");
    // The period is the list index: 3 is hourly, 4 daily, 5 weekly and 6 monthly. Hourly needs the
    // minutes past the hour, the longer periods a time of day. Monthly with monthday 0 picks a
    // weekday rule instead of a day: first to fourth and last, times 7 weekdays, gives 35 entries.
    struct Case { int period, monthday; bool weekday, monthdayOn, time, past; int weekdayItems; } cases[] = {
        {0, 1, false, false, false, false, 1},
        {3, 1, false, false, false, true, 1},
        {4, 1, false, false, true, false, 1},
        {5, 1, true, false, true, false, 7},
        {6, 1, false, true, true, false, 7},
        {6, 0, true, true, true, false, 35},
    };
    for (const Case &c : cases) {
        m.clickPeriod(c.period);
        m.clickMonthday(c.monthday);
        EXPECT_EQ(m.weekday.enabled, c.weekday) << c.period;
        EXPECT_EQ(m.monthday.enabled, c.monthdayOn) << c.period;
        EXPECT_EQ(m.timeEnabled, c.time) << c.period;
        EXPECT_EQ(m.minutesPastEnabled, c.past) << c.period;
        EXPECT_EQ(m.weekday.items.size(), c.weekdayItems) << c.period;
    }
    // The entries follow the monthly rule codes 0 to 34. Code 30 reads T(746) in the load test, so
    // code 34 reads T(750).
    EXPECT_EQ(m.weekday.items.last(), T(750));
}

TEST_F(CollectionEditor, RemoveSelectsTheFollowingLine)
{
    PollingTypeModel m;
    m.load("1");
    for (int i = 0; i < 3; ++i) {
        m.clickPeriod(i);
        m.add();
    }
    const QStringList lines = m.lines;
    m.clickLine(2);
    m.remove();
    // Nothing follows the last line, so the selection goes back to the first.
    EXPECT_EQ(m.selectedLine, 0);
    m.add(); // nothing changed since the last add: Add is enabled again by Remove
    m.clickLine(1);
    m.remove();
    EXPECT_EQ(m.selectedLine, 1);
    EXPECT_EQ(m.nEditRowCount(), 2);
    EXPECT_EQ(count("[Collection-Type Edit Setup]"), 2);
    // With no line selected, remove() deletes nothing but still marks a change and enables Add.
    m.selectedLine = -1;
    m.bChangesMade = false;
    m.addEnabled = false;
    m.remove();
    EXPECT_TRUE(m.bChangesMade);
    EXPECT_TRUE(m.addEnabled);
    EXPECT_EQ(m.lines.size(), 2);
}

TEST_F(CollectionEditor, SaveStoresTheScheduleLinksTheSiteAndRebuildsTheQueue)
{
    addSite({30, 0, "2", "0", -1});
    addSite({31, 9, "2", "0", -1});
    addQueueRow(30, "2026-01-01 00:00:00", "7", "1", 555);
    freeze("2026-12-14 10:00:00");
    PollingTypeModel m;
    m.nCurrentSiteId = 30;
    m.bATGDataCollected = true;
    m.load("1");
    // The apostrophes check that the label gets through the SQL intact.
    m.setLabelText("O'Brien's type");
    m.clickDataType(entry(m, console(756)));
    m.add();
    m.clickDataType(entry(m, console(755)));
    m.clickPeriod(2);
    m.add();
    m.setRetries(5);
    EXPECT_FALSE(m.SaveCollectionType());
    EXPECT_FALSE(m.bChangesMade);
    EXPECT_FALSE(m.bNewType);
    // The schedule table was empty, so the new type is number 2 even though site 31 already names
    // type 9.
    EXPECT_EQ(stored(2), QStringList({"5/1/0/O'Brien's type/5", "4/3/0/O'Brien's type/5"}));
    EXPECT_EQ(scalar("SELECT [Collection Type Id] FROM [Site Setup] WHERE [Site ID] = 30").toInt(), 2);
    // Counted from the frozen 10:00, period 1 is due after 5 minutes and period 3 after 30. The
    // old row of kind 7 has been replaced.
    EXPECT_EQ(queueRows(), QStringList({"30:4@2026-12-14 10:30:00", "30:5@2026-12-14 10:05:00"}));

    // The retries alone changed, then saved again: every stored row gets the number.
    m.setRetries(9);
    EXPECT_FALSE(m.SaveCollectionType());
    EXPECT_EQ(stored(2), QStringList({"5/1/0/O'Brien's type/9", "4/3/0/O'Brien's type/9"}));

    // A label of another type is refused: nothing changes.
    ScheduleRow other;
    other.type = 9;
    other.label = "Taken";
    addSchedule(other);
    // The comparison ignores case, so this collides with the label of type 9. The stored retry
    // number stays 9 although 1 was set.
    m.setLabelText("taken");
    m.setRetries(1);
    EXPECT_TRUE(m.SaveCollectionType());
    EXPECT_TRUE(m.bChangesMade);
    EXPECT_EQ(env().prompts.last(), T(4744));
    EXPECT_EQ(stored(2).first(), "5/1/0/O'Brien's type/9");
    m.setLabelText("  ");
    EXPECT_TRUE(m.SaveCollectionType());
}

TEST_F(CollectionEditor, SiteOneIsLinkedButNeverQueued)
{
    freeze("2026-12-14 10:00:00");
    PollingTypeModel m;
    m.nCurrentSiteId = 1;
    m.load("1");
    m.add();
    EXPECT_FALSE(m.SaveCollectionType());
    // The link is written for site 1 too, but the rebuild leaves that site out, so an empty queue
    // is the right result here.
    EXPECT_EQ(scalar("SELECT [Collection Type Id] FROM [Site Setup] WHERE [Site ID] = 1").toInt(), 2);
    EXPECT_EQ(count("[Polling Queue]"), 0);
}

TEST_F(CollectionEditor, FailedSaveKeepsTheOldScheduleAndQueue)
{
    addSite({40, 2, "2", "0", -1});
    ScheduleRow r;
    r.type = 2;
    r.label = "Old";
    addSchedule(r);
    addQueueRow(40, "2026-12-14 09:00:00");
    PollingTypeModel m;
    m.nCurrentSiteId = 40;
    m.load("2");
    m.clickPeriod(3);
    m.add();
    // Makes the save fail at its queue step. The schedule and the queue have to change together or
    // not at all, so the stored rows must be the old ones afterwards.
    exec("CREATE TRIGGER no_queue BEFORE INSERT ON [Polling Queue] BEGIN SELECT RAISE(ABORT, 'queue is locked'); END");
    EXPECT_TRUE(m.SaveCollectionType()); // nothing saved
    EXPECT_TRUE(m.bChangesMade);
    EXPECT_EQ(stored(2), QStringList({"5/1/0/Old/3"}));
    EXPECT_EQ(queueRows(), QStringList({"40:5@2026-12-14 09:00:00"}));
    EXPECT_FALSE(env().prompts.isEmpty());

    exec("DROP TRIGGER no_queue");
    // The scratch rows outlive the failed save, so the same model can save again without
    // reloading.
    EXPECT_FALSE(m.SaveCollectionType());
    EXPECT_EQ(stored(2).size(), 2);
}

TEST_F(CollectionEditor, EditorsKeepTheirOwnScratchRows)
{
    ScheduleRow r;
    r.type = 2;
    r.label = "Shared";
    addSchedule(r);
    PollingTypeModel first, second;
    first.load("2");
    first.clickPeriod(2);
    first.add();
    second.load("2"); // the same type in the other program
    EXPECT_EQ(count("[Collection-Type Edit Setup]"), 3);
    // Both editors work on type 2, so deleting scratch rows by type number would also take the two
    // rows of the first.
    second.unload();
    EXPECT_EQ(count("[Collection-Type Edit Setup]"), 2);
    EXPECT_FALSE(first.SaveCollectionType());
    EXPECT_EQ(stored(2).size(), 2);

    // Two new types begun at once get apart when saved.
    PollingTypeModel a, b;
    a.load("1");
    b.load("1");
    // The number is picked on loading, and neither type is stored yet. The later save has to end
    // up with another number, or it would replace the rows of the first.
    EXPECT_EQ(a.nCollectionTypeId, b.nCollectionTypeId);
    a.setLabelText("A");
    a.add();
    b.setLabelText("B");
    b.add();
    b.clickPeriod(1);
    b.add();
    EXPECT_FALSE(a.SaveCollectionType());
    EXPECT_FALSE(b.SaveCollectionType());
    EXPECT_NE(a.nCollectionTypeId, b.nCollectionTypeId);
    EXPECT_EQ(stored(a.nCollectionTypeId).size(), 1);
    EXPECT_EQ(stored(b.nCollectionTypeId).size(), 2);
}

TEST_F(CollectionEditor, ClosingAsksOnlyWithChanges)
{
    ScheduleRow r;
    r.type = 2;
    r.label = "Kept";
    addSchedule(r);
    PollingTypeModel m;
    m.load("2");
    // True from queryUnload() means that the window must stay open.
    EXPECT_FALSE(m.queryUnload());
    EXPECT_TRUE(env().prompts.isEmpty());

    m.clickPeriod(1);
    m.add();
    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbNo); };
    EXPECT_FALSE(m.queryUnload());
    EXPECT_EQ(env().prompts, QStringList{T(849)});
    EXPECT_EQ(stored(2).size(), 1);

    m.setLabelText("");
    // The reply depends on the prompt: Yes to saving the changes, OK to the message that refuses
    // the label.
    env().answer = [](const QString &p, int) { return int(p == T(849) ? modModelessMsgBox::vbYes : modModelessMsgBox::vbOK); };
    EXPECT_TRUE(m.queryUnload()); // the label is refused: the window stays
}

TEST_F(CollectionEditor, AnUnreadScheduleIsNeverSavedOverAndAFailedAddListsNothing)
{
    ScheduleRow r;
    r.type = 2;
    r.label = "Kept";
    addSchedule(r);
    // Makes the read in load() fail, and the table is whole again before the save. The model has
    // to remember the failure, since its empty list would otherwise be saved as an empty schedule
    // and delete the row.
    exec("ALTER TABLE [Collection-Type Setup Information] RENAME TO [Stored Aside]");
    PollingTypeModel m;
    m.load("2");
    exec("ALTER TABLE [Stored Aside] RENAME TO [Collection-Type Setup Information]");
    EXPECT_TRUE(m.lines.isEmpty());
    m.setLabelText("Kept");
    EXPECT_TRUE(m.SaveCollectionType());
    EXPECT_EQ(stored(2), QStringList({"5/1/0/Kept/3"}));

    // Without the scratch table add() cannot write its row. It must then keep neither a line nor a
    // row ID, or the two lists would get out of step.
    exec("DROP TABLE [Collection-Type Edit Setup]");
    PollingTypeModel n;
    n.load("1");
    EXPECT_FALSE(n.add());
    EXPECT_TRUE(n.lines.isEmpty());
    EXPECT_EQ(n.nEditRowCount(), 0);
}

TEST_F(CollectionEditor, DataKindLookupsAreInjected)
{
    // Replaces the lookup of custom kinds and records each kind it is asked about. It is declared
    // before the model that receives its address, so it outlives that model.
    struct Fake : DataTypeLookup {
        QStringList asked;
        QString GetDataTypeLabel(const QVariant &kind) override
        {
            asked << kind.toString();
            return kind.toInt() == 101 ? QStringLiteral("Shift report") : QString();
        }
        int GetCustomCommandDataType(const QString &name) override { return name == "Shift report" ? 101 : 0; }
    } fake;
    ScheduleRow r;
    r.type = 2;
    r.dataType = "101";
    addSchedule(r);
    r.dataType = "5"; // the fake knows no label for it: no line
    addSchedule(r);
    PollingTypeModel m(&fake);
    m.load("2");
    EXPECT_EQ(fake.asked, QStringList({"101", "5"}));
    EXPECT_EQ(m.lines, QStringList{"Shift report" + T(765) + "... " + T(839) + "\tATG"});
    // CustomCommands is empty here, so the entry is appended by hand. add() turns its name into
    // 101 through GetCustomCommandDataType().
    m.dataType.items << "Shift report";
    m.clickDataType(int(m.dataType.items.size()) - 1);
    ASSERT_TRUE(m.add());
    EXPECT_EQ(scalar("SELECT [Data Type] FROM [Collection-Type Edit Setup] WHERE [ID] = ?", {m.EditRowIds.last()}).toString(),
              "101");
}

TEST_F(CollectionEditor, SavingATypeWithoutLinesClearsItsScheduleAndQueue)
{
    addSite({60, 2, "2", "0", -1});
    ScheduleRow r;
    r.type = 2;
    r.label = "Emptied";
    addSchedule(r);
    addQueueRow(60, "2026-12-14 09:00:00");
    PollingTypeModel m;
    m.nCurrentSiteId = 60;
    m.load("2");
    m.clickLine(0);
    m.remove();
    // The schedule was read without error, so an empty list is a real choice and the save goes
    // through, unlike after a failed read.
    EXPECT_FALSE(m.SaveCollectionType());
    EXPECT_TRUE(stored(2).isEmpty());
    EXPECT_EQ(count("[Polling Queue]"), 0);
}
