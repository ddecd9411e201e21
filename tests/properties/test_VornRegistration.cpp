// The web application's site registration against its stand-in on loopback: the requests sent,
// the replies taken, and a box site's dispenser type locked while the dialog fills.
#include "PropertiesFixture.h"
#include "StringTable.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
// The connection type is the one thing callers vary. The dial parts and the padded TCP address are
// filled in whatever the type, so a request shows which of them that type lets through.
SiteSetupRecord boxSite(const char *connection)
{
    SiteSetupRecord s;
    s.SiteID = 5;
    s.Label = "Box Five";
    s.IsKelmoSite = true;
    s.ConnectionType = QString::fromLatin1(connection);
    s.DataDialPrefix = "9";
    s.DataDialNumber = "555 1234";
    s.DataDialPostfix = "";
    s.TCPAddress = " 10.0.0.8 ";
    return s;
}
}

TEST_F(PropertiesTest, UpdateAndDeleteSendTheSitesKeys)
{
    startVorn({"[DelSite]", "reply=deleted: success"});
    addSite(5, "Box Five", "[Type] = '4', [Site Set Up Collected] = -1");
    open(5);
    // The name comes from this text box, not from the record's Label "Box Five". It is trimmed,
    // and its ampersand has to travel as %26, or it would end the SiteName parameter early.
    dlg->findChild<QLineEdit *>("txtName")->setText(" Box & Five ");
    const struct { SiteSetupRecord site; const char *target; } cases[] = {
        {boxSite("1"), "/vornOmbrixWebApp/UpdateSite?SiteID=5&SiteName=Box%20%26%20Five&Phone=&IP="},
        {boxSite("2"), "/vornOmbrixWebApp/UpdateSite?SiteID=5&SiteName=Box%20%26%20Five&Phone=9%2C555%201234&IP="},
        {boxSite("3"), "/vornOmbrixWebApp/UpdateSite?SiteID=5&SiteName=Box%20%26%20Five&Phone=&IP=10.0.0.8"},
    };
    for (const auto &c : cases) dlg->UpdateOrDeleteSiteFromVorn(c.site);
    SiteSetupRecord plain = boxSite("1");
    // With the flag off, the same call sends DelSite with nothing but the site's key.
    plain.IsKelmoSite = false;
    dlg->UpdateOrDeleteSiteFromVorn(plain);
    QStringList expected;
    for (const auto &c : cases) expected << QString::fromLatin1(c.target);
    expected << "/vornOmbrixWebApp/DelSite?SiteID=5";
    EXPECT_EQ(vorn->calls(), expected);
    EXPECT_TRUE(env().prompts.isEmpty()) << "every reply held SUCCESS";
}

TEST_F(PropertiesTest, FailedRegistrationIsLoggedAndShownAndTheDialogGoesOn)
{
    // "UNSUCCESSFUL" contains the letters SUCCESS, so a plain substring search would take this
    // refusal for a success. The delete fails differently, at the HTTP level.
    startVorn({"[UpdateSite]", "reply=UNSUCCESSFUL: no box", "[DelSite]", "http=500"});
    addSite(5, "Box Five", "[Type] = '4', [Site Set Up Collected] = -1");
    open(5);
    dlg->UpdateOrDeleteSiteFromVorn(boxSite("1"));
    SiteSetupRecord plain = boxSite("1");
    plain.IsKelmoSite = false;
    dlg->UpdateOrDeleteSiteFromVorn(plain);
    // An assertion that stops the test, because the next lines index the first two prompts.
    ASSERT_EQ(env().prompts.size(), 2);
    EXPECT_TRUE(env().prompts[0].startsWith("Error adding/updating site in Vorn.\r\n"));
    EXPECT_TRUE(env().prompts[0].endsWith("log/Box Five_log.txt"));
    EXPECT_TRUE(env().prompts[1].startsWith("Error deleting site from Vorn."));
    const QString log = errorLog("Box Five");
    EXPECT_TRUE(log.contains("UpdateOrDeleteSiteFromVorn - Updating"));
    EXPECT_TRUE(log.contains("Returned: [UNSUCCESSFUL: no box]"));
    EXPECT_TRUE(log.contains("UpdateOrDeleteSiteFromVorn - Deleting"));
    // The HTTP 500 leaves no reply text to quote, so the log shows empty brackets for the delete.
    EXPECT_TRUE(log.contains("Returned: []"));
    EXPECT_TRUE(dlg->isVisible());
}

// A reply containing "true" in either case locks the dispenser type, "False" leaves it open
// without complaint, and an empty or unrecognised reply leaves it open but shows a prompt. A
// failed check therefore never locks the box's type.
TEST_F(PropertiesTest, BoxSiteAsksWhetherItsBoxIsKnown)
{
    struct Case {
        QStringList behaviour;
        const char *type;
        bool locked;
        bool failure;
    } cases[] = {
        {{"[SiteIsActive]", "reply=TRUE"}, "4", true, false},
        {{"[SiteIsActive]", "reply=the box is true"}, "4", true, false},
        {{"[SiteIsActive]", "reply=TRUE"}, "Z", true, false},
        {{"[SiteIsActive]", "reply=False"}, "4", false, false},
        {{"[SiteIsActive]", "reply="}, "4", false, true},
        {{"[SiteIsActive]", "reply=maybe"}, "4", false, true},
    };
    int id = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour.join(' ').toStdString());
        const int before = vorn ? int(vorn->calls().size()) : 0;
        startVorn(c.behaviour);
        env().prompts.clear();
        addSite(id, QStringLiteral("Box %1").arg(id), "[Type] = ?, [DispType] = '1', [Site Set Up Collected] = 0",
                {QString::fromLatin1(c.type)});
        const bool none = QString::fromLatin1(c.type) == "Z";
        open(id);
        // value() gives an empty string for an index outside the list, so a request that was never
        // sent fails the comparison instead of crashing the test.
        EXPECT_EQ(vorn->calls().value(vorn->calls().size() - 1), QStringLiteral("/vornOmbrixWebApp/SiteIsActive?SiteID=%1").arg(id));
        EXPECT_EQ(vorn->calls().size(), before + 1) << "one request";
        EXPECT_EQ(dlg->dispTypeLocked(), c.locked);
        EXPECT_EQ(dlg->typeLocked(), none && c.locked) << "only a console type of none is fixed with the box";
        EXPECT_EQ(dlg->findChild<QComboBox *>("cboDispenserType")->isHidden(), c.locked);
        if (c.locked && !none) {
            EXPECT_EQ(dlg->findChild<QLabel *>("lblDispenserTypeDisp")->text(), "Talvis 500");
            EXPECT_EQ(dlg->findChild<QComboBox *>("cmbTankGauge")->count(), 3) << "the short list";
        }
        EXPECT_EQ(env().prompts.size(), c.failure ? 1 : 0);
        if (c.failure) EXPECT_TRUE(env().prompts.value(0).startsWith("Error checking site's Vorn MAC Address."));
        // The dialog is destroyed before the next pass opens another one for the next site.
        dlg.reset();
        ++id;
    }
}

TEST_F(PropertiesTest, NoInputWhileASlowAnswerIsAwaited)
{
    startVorn({"[SiteIsActive]", "silent=true"});
    addSite(40, "Slow", "[Type] = 'Z', [DispType] = '2', [Site Set Up Collected] = 0");
    opener.connected = false;
    dlg = std::make_unique<frmProperties>(opener, &opener);
    dlg->fetcher().setRequestTimeout(1500);
    dlg->nCurrentSiteId = 40;
    // Two flags are needed: sawDisabled proves that the probe really ran during the wait, without
    // which a false sawEnabled would prove nothing.
    bool sawDisabled = false, sawEnabled = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Samples taken after the fill are ignored, since the dialog is rightly enabled by then.
        // At one tick per 100 ms, the 1500 ms timeout leaves room for about fifteen samples.
        if (!dlg->dialogFilled()) (dlg->isEnabled() ? sawEnabled : sawDisabled) = true;
    });
    probe.start(100);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->dialogFilled(); }, 20000));
    EXPECT_TRUE(sawDisabled);
    EXPECT_FALSE(sawEnabled) << "the half-filled dialog took input";
    EXPECT_TRUE(dlg->isEnabled());
    EXPECT_EQ(env().prompts.size(), 1) << "the slow answer is a failed one";
    EXPECT_FALSE(dlg->dispTypeLocked());
}

TEST_F(PropertiesTest, SiteWindowNeverAsksTheWebApplication)
{
    startVorn({"[SiteIsActive]", "reply=TRUE"});
    addSite(41, "Window", "[Type] = 'Z', [DispType] = '2', [Site Set Up Collected] = 0");
    open(41, true);
    EXPECT_TRUE(vorn->calls().isEmpty());
    EXPECT_TRUE(dlg->typeLocked());
    EXPECT_EQ(dlg->findChild<QLabel *>("lblDispenserTypeDisp")->text(), "Brenlo");
}
