// The data-collection page through its controls: the collection-type list, the schedule editor
// opened for real, and switching automatic collection off.
#include "PropertiesFixture.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include "frmPollingType.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Type 5 has two schedule rows but gives one entry, while type 7 has the same label and gets its
// own. The list is therefore the no-type row, Alpha (6), Beta (5) and Beta (7), in label order.
TEST_F(PropertiesTest, TheListOffersEachTypeByLabelAndChoosesTheSitesOwn)
{
    addSchedule(5, "Beta", {"1", "1"});
    addSchedule(5, "Beta", {"3", "2"});
    addSchedule(6, "Alpha", {"1", "1"});
    addSchedule(7, "Beta", {"1", "1"});
    addSite(90, "Listed", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 7");
    open(90);
    control<QTabWidget>("tabProperties")->setCurrentIndex(3);
    auto *type = control<QComboBox>("cmbType");
    EXPECT_EQ(items(type), (QStringList{StringTable::text(938), "Alpha", "Beta", "Beta"})) << "a label of two ids shows twice";
    EXPECT_EQ(type->currentText(), "Beta");
    // The text Beta fits two rows; only the id proves that the site's own type 7 was chosen and
    // not type 5.
    EXPECT_EQ(dlg->editSite().CollectionTypeId, 7);
    EXPECT_TRUE(control<QPushButton>("cmdEditCurrentType")->isEnabled());
    // Filling the list and selecting the stored type must not count as an edit.
    EXPECT_FALSE(dlg->settingsChanged());
    EXPECT_FALSE(dlg->rebuildQueue());

    // Row 1 is Alpha, so the id goes from 7 to 6, and a changed type calls for a new polling
    // queue.
    type->setCurrentIndex(1);
    EXPECT_EQ(dlg->editSite().CollectionTypeId, 6);
    EXPECT_TRUE(dlg->rebuildQueue());
    EXPECT_TRUE(dlg->settingsChanged());
    type->setCurrentIndex(0);
    EXPECT_EQ(dlg->editSite().CollectionTypeId, 0);
    EXPECT_FALSE(control<QPushButton>("cmdEditCurrentType")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdRemoveCurrentType")->isEnabled());
    // A combo box normally jumps to the entry that starts with the typed letter, which would
    // select a Beta here.
    QTest::keyClicks(type, "B");
    EXPECT_EQ(type->currentIndex(), 0) << "typed keys are discarded";
}

TEST_F(PropertiesTest, AtMostAThousandTypesAreListed)
{
    // The recursion yields the ids 2 to 1002, which is 1001 types, one more than the list takes.
    // The zero-padded labels T0002 to T1002 sort in the same order as the ids.
    ASSERT_TRUE(exec("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1002)"
                     " INSERT INTO [Collection-Type Setup Information] ([Collection Type Id], [Label], [Period], [Data Type])"
                     " SELECT i, printf('T%04d', i), '1', '1' FROM n"));
    addSite(91, "Many", "[Type] = '4', [Site Set Up Collected] = -1");
    open(91);
    auto *type = control<QComboBox>("cmbType");
    // One no-type row plus 1000 types. Row 1 is T0002, so row 1000 is T1001, and T1002 is left
    // out.
    ASSERT_EQ(type->count(), 1001);
    EXPECT_EQ(type->itemText(1000), "T1001");
}

TEST_F(PropertiesTest, EveryDataKindMarksTheDialogChanged)
{
    addSite(92, "Kinds", "[Type] = '1', [DispType] = '1', [Site Set Up Collected] = -1");
    open(92);
    control<QTabWidget>("tabProperties")->setCurrentIndex(3);
    for (const char *name : {"chkAdjustedDelivery", "chkAlarmHistory", "chkDPX", "chkCompliance", "chkDelivery", "chkInventory",
                             "chkLineLeakTest", "chkSensors", "chkTankSetup", "chkTankTest", "chkTankerLoad", "chkZorvSump",
                             "chkDCAlarmHistory", "chkDCRegulatory", "chkDCFlow"}) {
        // Saving before each click lowers the flag again, so every box has to raise it by itself.
        // Without this the first box would hide a later one that does nothing.
        ASSERT_TRUE(dlg->SaveSiteProperties());
        ASSERT_FALSE(dlg->settingsChanged());
        // click() does nothing on a disabled box, so this also shows that the box is enabled for
        // this site.
        control<QCheckBox>(name)->click();
        EXPECT_TRUE(dlg->settingsChanged()) << name;
    }
}

// Only site 93 is open, yet site 94 shares type 5 and must lose its type and queue rows too. Site
// 95 with type 6 is the control.
TEST_F(PropertiesTest, DisableDataCollectionClearsEverySiteOfTheTypeAtOnce)
{
    addSchedule(5, "Five", {"1", "1"});
    addSchedule(6, "Six", {"1", "1"});
    addSite(93, "First", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 5");
    addSite(94, "Second", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 5");
    addSite(95, "Third", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 6");
    for (int site : {93, 94, 95})
        ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period]) VALUES (?, '1', '1')", {site}));
    open(93);
    control<QTabWidget>("tabProperties")->setCurrentIndex(3);
    // The database is read right after the click, with no save in between, because disabling
    // writes at once.
    QTest::mouseClick(control<QPushButton>("cmdRemoveCurrentType"), Qt::LeftButton);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] IN (93, 94)"), 0);
    EXPECT_EQ(count("[Site Setup]", "[Site ID] IN (93, 94) AND [Collection Type Id] = 0"), 2);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 95"), 1) << "another type's site keeps its rows";
    EXPECT_EQ(count("[Site Setup]", "[Site ID] = 95 AND [Collection Type Id] = 6"), 1);
    auto *type = control<QComboBox>("cmbType");
    EXPECT_EQ(type->currentIndex(), 0);
    // Disabling detaches the sites from the type but leaves its schedule rows, so the type can be
    // chosen again. Row 0 is the no-type entry, hence at least 1.
    EXPECT_GE(type->findText("Five"), 1) << "the type stays listed";
    EXPECT_EQ(dlg->editSite().CollectionTypeId, 0);
    EXPECT_TRUE(dlg->settingsChanged());
    EXPECT_TRUE(dlg->rebuildQueue());
    EXPECT_FALSE(control<QPushButton>("cmdRemoveCurrentType")->isEnabled());
    // Closing without saving does not undo it.
    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbNo); };
    dlg->close();
    EXPECT_EQ(count("[Site Setup]", "[Collection Type Id] = 5"), 0);
}

// A poll in process, or a check that cannot be made, refuses editing and disabling; creating is
// allowed.
TEST_F(PropertiesTest, EditingAndDisablingWaitForRunningPolls)
{
    addSchedule(5, "Five", {"1", "1"});
    addSite(96, "Busy", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 5");
    addSite(97, "Polling", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 5");
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period], [Poll in Process]) VALUES (96, '1', '1', 0)"));
    // Site 96 is the one opened and has no poll running. The refusal comes from site 97, which
    // shares type 5, so the check has to look beyond the open site.
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period], [Poll in Process]) VALUES (97, '1', '1', 1)"));
    const struct { const char *what; bool breakCheck; } cases[] = {{"a poll in process", false}, {"the check fails", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(96);
        control<QTabWidget>("tabProperties")->setCurrentIndex(3);
        // With its column renamed the check's query fails. The dialog must then refuse with the
        // same message as for a running poll, not take the failure as nothing running.
        if (c.breakCheck) ASSERT_TRUE(exec("ALTER TABLE [Polling Queue] RENAME COLUMN [Poll in Process] TO [Busy]"));
        for (const char *button : {"cmdEditCurrentType", "cmdRemoveCurrentType"}) {
            // Cleared for each button, so that the last prompt can only come from this click.
            env().prompts.clear();
            QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
            ASSERT_FALSE(env().prompts.isEmpty()) << button;
            EXPECT_EQ(env().prompts.last(), StringTable::text(4737)) << button;
            EXPECT_EQ(dlg->collectionTypeEditor(), nullptr) << button;
            EXPECT_TRUE(dlg->isVisible());
        }
        // Both sites still hold type 5, so the refused removal wrote nothing.
        EXPECT_EQ(count("[Site Setup]", "[Collection Type Id] = 5"), 2) << "nothing changed";
        EXPECT_EQ(control<QComboBox>("cmbType")->currentText(), "Five");
        // The next choice of a type counts.
        control<QComboBox>("cmbType")->setCurrentIndex(0);
        // A refused click must not leave the list ignoring the user: picking row 0 still reaches
        // the edited site.
        EXPECT_EQ(dlg->editSite().CollectionTypeId, 0);
        QTest::mouseClick(control<QPushButton>("cmdCreateNewType"), Qt::LeftButton);
        ASSERT_NE(dlg->collectionTypeEditor(), nullptr);
        EXPECT_TRUE(dlg->collectionTypeEditor()->isVisible());
        dlg.reset();
        if (c.breakCheck) ASSERT_TRUE(exec("ALTER TABLE [Polling Queue] RENAME COLUMN [Busy] TO [Poll in Process]"));
    }
}

// The dialog hides while the schedule editor is open and returns when it closes, refilling its
// type list on the way. The test goes through that round trip once for a new type and once for the
// existing one.
TEST_F(PropertiesTest, CreateAndEditOpenTheScheduleEditorAndComeBack)
{
    addSchedule(5, "Five", {"1", "1"});
    addSite(98, "Editor", "[Type] = '4', [DispType] = '1', [Site Set Up Collected] = -1, [Collection Type Id] = 5");
    open(98);
    control<QTabWidget>("tabProperties")->setCurrentIndex(3);
    QTest::mouseClick(control<QPushButton>("cmdCreateNewType"), Qt::LeftButton);
    frmPollingType *editor = dlg->collectionTypeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(dlg->property("Tag").toString(), "1");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->model().bNewType);
    // Type 5 is the highest id stored, so the new type is given 6.
    EXPECT_EQ(editor->model().nCollectionTypeId, 6);
    EXPECT_EQ(editor->nCurrentSiteId, 98);
    EXPECT_TRUE(editor->bKelmoSite);
    EXPECT_TRUE(editor->bATGDataCollected);
    // A type stored meanwhile shows when the dialog is back; the refill is no edit.
    addSchedule(8, "Eight", {"1", "1"});
    editor->close();
    // Being visible is not enough: the refill may come after the dialog is shown, so the wait also
    // asks for the new entry.
    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->isVisible() && control<QComboBox>("cmbType")->findText("Eight") > 0; }, 5000));
    // Eight sorts before Five and pushes it from row 1 to row 2. The selection must follow the
    // type and not the row number.
    EXPECT_EQ(control<QComboBox>("cmbType")->currentText(), "Five");
    EXPECT_FALSE(dlg->settingsChanged());

    QTest::mouseClick(control<QPushButton>("cmdEditCurrentType"), Qt::LeftButton);
    // Fetched again, because the first editor was closed and the old pointer must not be used for
    // the second one.
    editor = dlg->collectionTypeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(dlg->property("Tag").toString(), "5");
    EXPECT_FALSE(editor->model().bNewType);
    EXPECT_EQ(editor->model().nCollectionTypeId, 5);
    EXPECT_EQ(editor->model().label, "Five");
    EXPECT_FALSE(dlg->isVisible());
    editor->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->isVisible(); }, 5000));
    EXPECT_EQ(control<QComboBox>("cmbType")->currentText(), "Five");
}

// Another window taking the focus and giving it back is no return from the schedule editor: the
// site keeps its collection type, and a save keeps its queue rows.
TEST_F(PropertiesTest, AnotherWindowComingAndGoingKeepsTheCollectionType)
{
    addSchedule(5, "Five", {"1", "1"});
    addSite(99, "Kept", "[Type] = '4', [Site Set Up Collected] = -1, [Collection Type Id] = 5");
    ASSERT_TRUE(exec("INSERT INTO [Polling Queue] ([Site ID], [Data Type], [Period]) VALUES (99, '1', '1')"));
    open(99);
    // The dialog must really hold the focus first, or the switch to the other window would not
    // deactivate it.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // Two rounds, so that a state left behind by the first activation would show in the second.
    for (int round = 0; round < 2; ++round) {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    EXPECT_EQ(control<QComboBox>("cmbType")->currentText(), "Five");
    EXPECT_EQ(dlg->editSite().CollectionTypeId, 5);
    // A refill that lost the choice would leave id 0 and raise this flag, just as picking row 0 by
    // hand does.
    EXPECT_FALSE(dlg->rebuildQueue());
    // One typed letter gives the save something to write, so the type and the queue row are
    // checked after a real save.
    QTest::keyClicks(control<QLineEdit>("txtName"), "r");
    ASSERT_TRUE(dlg->SaveSiteProperties());
    EXPECT_EQ(scalar("SELECT [Collection Type Id] FROM [Site Setup] WHERE [Site ID] = 99").toInt(), 5);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 99"), 1);
}
