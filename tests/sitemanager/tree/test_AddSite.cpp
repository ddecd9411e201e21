/*
 * Google Test cases that create a site by copying another one through the Add Site dialog, then
 * compare the database, the tree, the calls to a fake web application and the log with what is
 * expected. A callback for the modal dialog is armed before the click that opens it; where the
 * save goes through, a second callback or a timer deals with the new-site hint that follows.
 * Results are read back by label after the click has returned. The fixture gives the source site
 * recognisable values, so a copied field can be told from a filled-in one.
 */
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "SiteManagerFakes.h"
#include "StringTable.h"
#include "TreeCommandsFixture.h"
#include "frmAddSite.h"
#include "frmNewSite.h"
#include "SiteManagerPropertiesOpener.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "WindowGeometry.h"
#include "frmProperties.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
}

class AddSiteTest : public TreeCommandsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the statements below write into the database
        // it prepares and refer to its site 21.
        TreeCommandsTest::SetUp();
        // The box site's look: tanks 1 to 4 with colours and styles; a modem number.
        for (int n = 1; n <= 4; ++n)
            exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Graphics Style], [Color - Fill],"
                 " [Color - Level], [Color - Empty], [Color - Outline], [Color - Background], [Color - Text])"
                 " VALUES (21, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {n, n + 1, 100 + n, 200 + n, 300 + n, 400 + n, 500 + n, 600 + n});
        // The blanks around the prefix and the address make trimming visible: ' 9 ' and '555 01'
        // are expected in the UpdateSite call as 9,555 01, with the blank inside the number kept.
        exec("UPDATE [Site Setup] SET [Data Dial Prefix] = ' 9 ', [Data Dial Number] = '555 01', [TCPAddress] = ' 10.0.0.9 '"
             " WHERE [Site ID] = 21");
        CurrentSite().EquipmentType = "4";
    }
    // Clicks Add Site on the node and lets `drive` work the dialog.
    void addSite(const QString &onTag, std::function<void(frmAddSite *)> drive)
    {
        window.trvSite->setCurrentItem(item(onTag));
        // Armed before the click, since the click is what brings the dialog up and the test body
        // gets control back after the dialog has been worked.
        onModal<frmAddSite>(std::move(drive));
        window.cmdAddSite->click();
    }
    // The source is picked by its visible text. findText returns -1 for a text that is not in the
    // list, which would leave the combo box without a selection, so the name must match an entry
    // exactly.
    static void fill(frmAddSite *d, const QString &name, const QString &source)
    {
        d->txtNewName->setText(name);
        d->cmbSites->setCurrentIndex(d->cmbSites->findText(source));
    }
    // The label is bound as a parameter, so a name with an apostrophe such as O'Brien & Sons needs
    // no escaping. It must be the stored label, without the blanks typed around it.
    qint32 siteIdOf(const QString &label)
    {
        return scalar("SELECT [Site ID] FROM [Site Setup] WHERE [Label] = ?", {label}).toInt();
    }
};

TEST_F(AddSiteTest, ACopyOfABoxSiteGetsItsTanksItsLinkItsNodeAndTheWebApplicationIsTold)
{
    startVorn();
    bool hintShown = false;
    addSite("G10", [&](frmAddSite *d) {
        EXPECT_EQ(d->windowTitle(), T(4817) + " 'North'");
        EXPECT_EQ(d->cmbSites->itemText(0), T(224));
        EXPECT_EQ(d->cmbSites->count(), 5); // the model site and the four sites
        fill(d, "  O'Brien & Sons ", "Box");
        // The hint comes up as a result of Save, so its callback is armed while the Add Site
        // dialog is still open and before Save is clicked. Ticking the box here is what the
        // setting checks at the end of the test depend on.
        onModal<frmNewSite>([&](frmNewSite *hint) {
            hintShown = true;
            hint->chkNotAgain->setChecked(true);
            hint->cmdClose->click();
        });
        d->cmdSave->click();
    });
    EXPECT_TRUE(hintShown);
    const qint32 id = siteIdOf("O'Brien & Sons");
    ASSERT_GT(id, 0);
    EXPECT_EQ(groupOfSite(id), 10);
    // The source site has rows for tanks 1 to 4, yet the copy ends up with 32, so the other 28 are
    // filled in by the copy.
    EXPECT_EQ(count("[Tank Setup Information]", "[Site ID] = ?", {id}), 32);
    // Tank n was seeded with style n + 1, fill 100 + n and text 600 + n, so tank 1 reads
    // 1:2:101:601 and tank 4 reads 4:5:104:604. Tanks 5 and 32 have no source row and show the
    // filled-in values. The subquery sorts the rows before group_concat joins them, which keeps
    // the expected string in tank order.
    EXPECT_EQ(scalar("SELECT group_concat([Tank Number] || ':' || [Graphics Style] || ':' || [Color - Fill] || ':' || [Color - Text], ',')"
                     " FROM (SELECT * FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] IN (1, 4, 5, 32)"
                     " ORDER BY [Tank Number])", {id}).toString(),
              "1:2:101:601,4:5:104:604,5:2:8421504:0,32:2:0:0");
    EXPECT_EQ(scalar("SELECT [Modem Speed] FROM [Site Setup] WHERE [Site ID] = ?", {id}).toInt(), 9600);
    // The name and the phone arrive percent-encoded, with a comma between prefix and number. A
    // single arg() call replaces the lowest-numbered marker, %1, so %20, %26 and %2C in the
    // expected text stay as they are.
    EXPECT_EQ(vorn->calls(), QStringList{QStringLiteral("/vornOmbrixWebApp/UpdateSite?SiteID=%1&SiteName=O'Brien%20%26%20Sons"
                                                        "&Phone=9%2C555%2001&IP=10.0.0.9").arg(id)});
    QTreeWidgetItem *node = item(QStringLiteral("S%1").arg(id));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), item("G10"));
    EXPECT_EQ(node->text(0), "O'Brien & Sons");
    EXPECT_EQ(controller->tree.FindSiteLabel(id), "O'Brien & Sons");
    // The hint is off for good.
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ShowNewSite", ""), "0");
    EXPECT_FALSE(commands->bShowNewSiteInfo);
    // The node was found above without a rebuild in the test, and none is left waiting for the
    // next tick either.
    EXPECT_FALSE(controller->state.bTreeRebuildPending);
}

// The model site ships no tank rows: a copy of it gets the pictures of Restore Defaults (the
// round tank in the default colours), not black.
TEST_F(AddSiteTest, ACopyOfTheModelSiteGetsTheDefaultTankPictures)
{
    addSite("G10", [&](frmAddSite *d) {
        d->txtNewName->setText("Fresh");
        d->cmbSites->setCurrentIndex(0);
        onModal<frmNewSite>([&](frmNewSite *hint) { hint->cmdClose->click(); });
        d->cmdSave->click();
    });
    const qint32 id = siteIdOf("Fresh");
    ASSERT_GT(id, 0);
    // Colours hold red in the lowest byte: 255 is pure red, while 16776960 is 0xFFFF00, green and
    // blue at full and no red, hence cyan. Tanks 16 and 17 are neighbours with different pictures,
    // so the pair pins the place where the defaults change.
    const struct {
        int tank;
        const char *look; // style:fill:level:empty:text:background
    } cases[] = {
        {1, "2:16776960:0:16777215:0:-2147483633"},   // cyan, button-face background
        {16, "2:0:8421504:16777215:0:-2147483633"},   // black fill, grey level
        {17, "2:16776960:0:16777215:0:-2147483637"},  // cyan, inactive-border background
        {28, "2:255:0:16777215:0:-2147483637"},       // red
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tank);
        // In SQLite a NULL operand makes the whole || chain NULL, so a single column left unset
        // would fail the comparison as surely as a wrong value.
        EXPECT_EQ(scalar("SELECT [Graphics Style] || ':' || [Color - Fill] || ':' || [Color - Level] || ':' ||"
                         " [Color - Empty] || ':' || [Color - Text] || ':' || [Color - Background]"
                         " FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = ?", {id, c.tank})
                      .toString(), c.look);
    }
}

TEST_F(AddSiteTest, NamesAreRefusedBlankOrInUseAsTheyAreStored)
{
    // Site 20 gets a label of 60 capital L's. The last case below types 60 small l's plus
    // "-longer", 67 characters, and is refused as in use: the comparison works on the shortened
    // name and ignores case.
    exec("UPDATE [Site Setup] SET [Label] = ? WHERE [Site ID] = 20", {QString(60, 'L')});
    struct Case {
        QString name;
        int message;
    };
    const Case cases[] = {{"   ", 4736}, {"deep", 4674}, {QString(60, 'l') + "-longer", 4674}};
    addSite("R2", [&](frmAddSite *d) {
        for (const Case &c : cases) {
            const qsizetype before = env().prompts.size();
            d->txtNewName->setText(c.name);
            EXPECT_TRUE(d->cmdSave->isEnabled());
            d->cmdSave->click();
            // A failed ASSERT inside the lambda returns from the lambda, not from the test body,
            // so the checks after addSite still run.
            ASSERT_EQ(env().prompts.size(), before + 1);
            EXPECT_EQ(env().prompts.last(), T(c.message)) << c.name.toStdString();
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(d->bSavedSite);
        }
        // Closing with a blank name: the question, Yes saves, refused, the dialog stays.
        d->txtNewName->setText("  ");
        // Style 36 is the question about saving and gets 6, Yes; the refusal that comes after it
        // has another style and gets 1.
        env().answer = [](const QString &, int style) { return style == 36 ? 6 : 1; };
        d->close();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(env().prompts.last(), T(4736));
        // The Yes answer is taken away before the last close, so that closing cannot run into the
        // same refused save again.
        env().answer = nullptr;
        d->txtNewName->clear();
        d->cmdClose->click();
    });
    EXPECT_EQ(count("[Site Setup]"), 5); // the four sites and the model site
}

TEST_F(AddSiteTest, ACopyFailingPartWayStoresNothingAndTellsTheWebApplicationNothing)
{
    startVorn();
    // Tank 20 lies well inside the 32 rows of a copy, so other inserts can precede the failure.
    // RAISE(ABORT) undoes just the failing statement and keeps the transaction open; the unchanged
    // counts below therefore depend on the copy rolling back its earlier work.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON [Tank Setup Information] WHEN NEW.[Tank Number] = 20"
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const int sites = count("[Site Setup]"), links = count("[Group Data]"), tanks = count("[Tank Setup Information]");
    addSite("G10", [&](frmAddSite *d) {
        fill(d, "Half", "Box");
        d->cmdSave->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->bSavedSite);
        ASSERT_FALSE(env().prompts.isEmpty());
        EXPECT_TRUE(env().prompts.last().contains("disk full")) << env().prompts.last().toStdString();
        // Answering 7, No, lets the dialog close without a second attempt at the save that the
        // trigger would refuse again.
        env().answer = [](const QString &, int) { return 7; }; // closing: do not save
        d->close();
    });
    EXPECT_EQ(count("[Site Setup]"), sites);
    EXPECT_EQ(count("[Group Data]"), links);
    EXPECT_EQ(count("[Tank Setup Information]"), tanks);
    EXPECT_TRUE(vorn->calls().isEmpty());
    EXPECT_EQ(item("S0"), nullptr);
    EXPECT_TRUE(SiteManagerFakes::folderText(env().path("log")).contains("CopySite"));
}

TEST_F(AddSiteTest, SaveAndEditOpensTheNewSitesPropertiesAndARefusalIsLogged)
{
    // The fake web application is told to answer UpdateSite with NO ROOM, which has to turn up in
    // the log while the copied site remains in the database.
    startVorn({"[UpdateSite]", "reply=NO ROOM"});
    addSite("R2", [&](frmAddSite *d) {
        fill(d, "Edited", "Box");
        onModal<frmNewSite>([](frmNewSite *hint) { hint->cmdClose->click(); });
        d->cmdSaveEdit->click();
    });
    const qint32 id = siteIdOf("Edited");
    ASSERT_GT(id, 0);
    EXPECT_EQ(groupOfSite(id), 2);
    ASSERT_EQ(windows.requests.size(), 2); // the dialog's own, then moved to the main window's place
    for (const auto &r : windows.requests) {
        EXPECT_EQ(r.window, "frmProperties");
        EXPECT_EQ(r.siteId, id);
    }
    EXPECT_EQ(windows.requests[1].placement.topLeft(), window.placementTwips().topLeft());
    // The web application said no: logged and shown, the site stays.
    EXPECT_TRUE(env().prompts.contains("Error adding site to Vorn.\r\nSee log/ombrix_s_log.txt for details.")) << env().prompts.join('|').toStdString();
    EXPECT_TRUE(SiteManagerFakes::folderText(env().path("log")).contains("Returned: [NO ROOM]"));
    // The hint was closed without ticking its box, so the setting stays at 1 and the hint comes up
    // again for the next copy.
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ShowNewSite", ""), "1");
    // A copy of the model site (entry 0) from an ordinary source: no call.
    addSite("G12", [&](frmAddSite *d) {
        fill(d, "Model copy", T(224));
        onModal<frmNewSite>([](frmNewSite *hint) { hint->cmdClose->click(); });
        // Return in the name field performs the save here, with no button clicked.
        QTest::keyClick(d->txtNewName, Qt::Key_Return);
    });
    EXPECT_EQ(groupOfSite(siteIdOf("Model copy")), 12);
    // The single entry comes from the first copy, which shows that the copy of the model site made
    // no call.
    EXPECT_EQ(vorn->servlets(), QStringList{"UpdateSite"});
}

// Save and Edit through the program's own openers: the new site's properties take the main
// window's place, and the new-site hint comes over them, whole, not behind them.
TEST_F(AddSiteTest, TheNewSiteHintComesOverTheNewSitesProperties)
{
    startVorn();
    // Real openers take the place of the recording ones, because stacking order and parent windows
    // can be checked on real windows alone.
    MainWindowOpeners openers(window, {});
    SiteManagerPropertiesOpener properties(controller->state, &window);
    openers.setPropertiesOpener(&properties);
    commands = std::make_unique<SiteTreeCommands>(window, *controller, openers, SiteTreeCommands::Services{servlets.get()});
    rebuild();
    bool hintShown = false;
    addSite("R2", [&](frmAddSite *d) {
        fill(d, "Edited", "Box");
        // The hint takes input once the properties below it have been filled.
        auto *poll = new QTimer;
        poll->setInterval(10);
        // The pointer is captured by value: the timer lives on the heap and can outlast the lambda
        // that declares poll, where a reference would dangle. A timeout that finds no hint, or one
        // still disabled, returns and tries again 10 ms later.
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto *hint = findModal<frmNewSite>();
            if (!hint || !hint->isEnabled()) return;
            // Stopped before the checks, so that no further timeout repeats them. The timer is
            // running its own signal at this point, so it is handed to deleteLater instead of
            // being deleted.
            poll->stop();
            poll->deleteLater();
            hintShown = true;
            ASSERT_NE(properties.dialog(), nullptr);
            EXPECT_TRUE(properties.dialog()->isVisible());
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(hint->parentWidget(), properties.dialog());
            EXPECT_EQ(WindowGeometry::faults(hint), QStringList());
            if (const QByteArray shots = qgetenv("OMBRIX_SHOTS"); !shots.isEmpty())
                WindowGeometry::save(hint, QString::fromLocal8Bit(shots) + "/frmNewSite.png");
            hint->cmdClose->click();
        });
        poll->start();
        d->cmdSaveEdit->click();
    });
    EXPECT_TRUE(hintShown);
    ASSERT_NE(properties.dialog(), nullptr);
    EXPECT_EQ(properties.dialog()->nCurrentSiteId, siteIdOf("Edited"));
    properties.dialog()->close();
    // Naming DeferredDelete makes Qt carry out pending deletions now, while the local opener and
    // the state the dialog may use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
