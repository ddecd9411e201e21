// The Inbound Connections dialog driven through its controls, the restarts a save asks for (held
// while a call is up), and the web page window's placement.
#include "DialInFixture.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "StringTable.h"
#include "Twips.h"
#include "cmbDialsel.h"
#include "frmBrowser.h"
#include "WebPageView.h"
#include "frmDialIn.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

// Drives the dialog against a settings store that names two modems, with a callback that logs the
// restarts a save asks for instead of carrying them out. A test opens the dialog, works its
// controls and then compares the System keys and the restart log. The last two tests use the
// fixture without the dialog, one for the dial-in service and one for the web page window.
class InboundDialog : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        const auto modem = [](const char *key, const char *value) {
            SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", QString::fromLatin1(key), QString::fromLatin1(value));
        };
        // Modem entries are numbered from 0, so a count of 2 goes with Model0 and Model1.
        modem("ModemCount", "2");
        modem("Model0", "Alpha 56k");
        modem("AttachedTo0", "COM3");
        modem("Model1", "Beta 33k");
    }
    std::unique_ptr<frmDialIn> open()
    {
        // The callback writes into this fixture's list, so the dialog must not outlive the test.
        // The address is the one the dialog displays.
        auto d = std::make_unique<frmDialIn>([this](bool tcpToo) { restarts.append(tcpToo); }, QStringLiteral("10.0.0.9"));
        // Shown at once, because Qt reports the children of a hidden window as not visible and the
        // visibility checks would then prove nothing.
        d->show();
        return d;
    }
    // The tests take an empty result to mean that the key was never written.
    QString stored(const char *key) { return SettingsStore::GetSetting(SettingsStore::kApp, "System", QString::fromLatin1(key)); }

    QList<bool> restarts; // one per save: whether the TCP path restarts too
};

TEST_F(InboundDialog, AFirstOpeningShowsTheDefaultsWithTheControlsOff)
{
    auto d = open();
    EXPECT_FALSE(d->chkModemEnable->isChecked());
    EXPECT_EQ(d->ctlDialsel->SelectedModemName(), QStringLiteral("Alpha 56k"));
    EXPECT_EQ(d->cmbBPS->currentText(), QStringLiteral("2400"));
    EXPECT_EQ(d->cmbData->currentText(), QStringLiteral("7"));
    EXPECT_EQ(d->cmbParity->currentIndex(), 1);
    EXPECT_EQ(d->cmbStop->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(d->chkTCPEnable->isChecked());
    EXPECT_EQ(d->txtTCPPort->text(), QStringLiteral("20001"));
    EXPECT_EQ(d->lblTCPAddressDisplay->text(), QStringLiteral("10.0.0.9"));
    EXPECT_FALSE(d->cmbBPS->isEnabled());
    EXPECT_FALSE(d->ctlDialsel->Enabled());
    EXPECT_FALSE(d->txtTCPPort->isEnabled());
    EXPECT_FALSE(d->cmbConnectionType->isVisible());
    // Filling the controls while opening must not count as a change, or closing an untouched
    // dialog would ask the save question.
    EXPECT_FALSE(d->bSettingsChanged);
    // Digits only in the port box; backspace works.
    d->chkTCPEnable->setChecked(true);
    d->txtTCPPort->setFocus();
    // Puts the cursor at the end with nothing selected, so the keys below act on the last digit.
    d->txtTCPPort->end(false);
    QTest::keyClicks(d->txtTCPPort, "a");
    EXPECT_EQ(d->txtTCPPort->text(), QStringLiteral("20001"));
    QTest::keyClick(d->txtTCPPort, Qt::Key_Backspace);
    // Backspace left 2000; adding 99 would make 200099, above the highest port, so the box shows
    // 65535 instead.
    QTest::keyClicks(d->txtTCPPort, "99");
    EXPECT_EQ(d->txtTCPPort->text(), QStringLiteral("65535"));
}

TEST_F(InboundDialog, SaveStoresTheNineKeysAndRestartsThePaths)
{
    auto d = open();
    d->chkModemEnable->click();
    d->ctlDialsel->ListIndex(1);
    // The control takes the port one lower than it is stored: 4 here becomes 5 in
    // 0DialInModemPort.
    d->ctlDialsel->SelectedModemCommPort(QStringLiteral("4"));
    d->cmbBPS->setCurrentText(QStringLiteral("9600"));
    d->cmbData->setCurrentText(QStringLiteral("8"));
    // The list runs none, odd, even: index 2 is stored as E, and index 0 further down as N.
    d->cmbParity->setCurrentIndex(2);
    d->cmbStop->setCurrentText(QStringLiteral("2"));
    d->chkTCPEnable->click();
    d->txtTCPPort->setText(QStringLiteral("6000"));
    EXPECT_TRUE(d->bSettingsChanged);
    d->cmdSave->click();
    EXPECT_EQ(stored("0DialInModemEnabled"), "1");
    EXPECT_EQ(stored("0DialInModemName"), "Beta 33k");
    EXPECT_EQ(stored("0DialInModemPort"), "5");
    EXPECT_EQ(stored("0DialInModemBPS"), "9600");
    EXPECT_EQ(stored("0DialInModemDataBits"), "8");
    EXPECT_EQ(stored("0DialInModemParity"), "E");
    EXPECT_EQ(stored("0DialInModemStopBits"), "2");
    EXPECT_EQ(stored("0DialInTCPEnabled"), "1");
    EXPECT_EQ(stored("0DialInTCPPort"), "6000");
    // The TCP box and port both changed, so this save asks for the TCP path too.
    EXPECT_EQ(restarts, QList<bool>{true});
    EXPECT_FALSE(d->bSettingsChanged);
    // Reopened: what was stored is shown; a parity letter of no list shows as odd.
    d.reset();
    setSystem(QStringLiteral("0DialInModemParity"), QStringLiteral("X"));
    // A stored modem name that is not among the installed ones falls back to the first modem in
    // the list.
    setSystem(QStringLiteral("0DialInModemName"), QStringLiteral("Gone"));
    auto again = open();
    EXPECT_TRUE(again->chkModemEnable->isChecked());
    EXPECT_EQ(again->ctlDialsel->SelectedModemName(), QStringLiteral("Alpha 56k"));
    EXPECT_EQ(again->cmbParity->currentIndex(), 1);
    EXPECT_EQ(again->txtTCPPort->text(), QStringLiteral("6000"));
    EXPECT_TRUE(again->txtTCPPort->isEnabled());
    // Only the modem changed: the modem path restarts, the TCP path not.
    again->cmbParity->setCurrentIndex(0);
    again->cmdSave->click();
    EXPECT_EQ(stored("0DialInModemParity"), "N");
    EXPECT_EQ(restarts, (QList<bool>{true, false}));
}

TEST_F(InboundDialog, ATcpPortOutsideItsRangeIsRefusedAndNothingStored)
{
    // setText does not meet the limits that apply to typed keys, so 70000 and 12a stay in the box
    // and reach the check made on saving.
    for (const char *port : {"0", "", "70000", "12a"}) {
        SCOPED_TRACE(port);
        auto d = open();
        d->chkTCPEnable->click();
        d->txtTCPPort->setText(QString::fromLatin1(port));
        // Emptied so that the count below covers this save alone.
        env().prompts.clear();
        d->cmdSave->click();
        ASSERT_EQ(env().prompts.size(), 1);
        EXPECT_TRUE(env().prompts[0].contains("1 - 65,535"));
        // The port is checked before the first key is written, so even the valid tick is not
        // stored.
        EXPECT_TRUE(stored("0DialInTCPEnabled").isEmpty());
        // The changes still count as unsaved, so the user can correct the port and save again.
        EXPECT_TRUE(d->bSettingsChanged);
        EXPECT_TRUE(restarts.isEmpty());
    }
    auto d = open();
    d->chkTCPEnable->click();
    d->txtTCPPort->setText(QStringLiteral("65535"));
    d->cmdSave->click();
    EXPECT_EQ(stored("0DialInTCPPort"), "65535");
    // Unticked with another port: the stored port stays, but the TCP path restarts (and stops).
    d->chkTCPEnable->click();
    d->txtTCPPort->setText(QStringLiteral("7000"));
    d->cmdSave->click();
    EXPECT_EQ(stored("0DialInTCPPort"), "65535");
    EXPECT_EQ(stored("0DialInTCPEnabled"), "0");
    // Only the two accepted saves are logged. The second has true because switching TCP off is a
    // change to that path, even though the port typed with it is not stored.
    EXPECT_EQ(restarts, (QList<bool>{true, true}));
}

TEST_F(InboundDialog, ClosingWithChangesAsks)
{
    auto d = open();
    d->chkTCPEnable->click();
    d->txtTCPPort->setText(QStringLiteral("0"));
    env().answer = [](const QString &, int) { return 7; }; // No
    // With No the changes are dropped without checking the port, so the invalid 0 does not hold
    // the dialog open.
    EXPECT_TRUE(d->close());
    EXPECT_TRUE(stored("0DialInTCPEnabled").isEmpty());
    auto e = open();
    e->chkTCPEnable->click();
    e->txtTCPPort->setText(QStringLiteral("0"));
    env().answer = [](const QString &, int) { return 6; }; // Yes: the port is refused, the dialog stays
    EXPECT_FALSE(e->close());
    EXPECT_TRUE(e->isVisible());
    e->txtTCPPort->setText(QStringLiteral("3000"));
    // The answer is still Yes, so this close saves as well, now with a valid port.
    EXPECT_TRUE(e->close());
    EXPECT_EQ(stored("0DialInTCPPort"), "3000");
}

// Close and Esc close alike: the save question when changed, No drops the changes, Yes saves.
TEST_F(InboundDialog, EscAndCloseAskTheSaveQuestion)
{
    // The third way sends Esc to the port box, which has to let the key through to the dialog.
    const struct {
        const char *how;
        std::function<void(frmDialIn &)> close;
    } ways[] = {
        {"Close", [](frmDialIn &d) { d.cmdClose->click(); }},
        {"Esc", [](frmDialIn &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Esc in the port box", [](frmDialIn &d) { QTest::keyClick(d.txtTCPPort, Qt::Key_Escape); }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.how);
        for (const int answer : {7, 6}) {
            // A Yes round leaves 4100 stored, so the port is put back for 4100 to be a change
            // again. The enabled key stays on after the first Yes; from then on the port alone
            // marks the dialog changed, and setChecked is used because a click would untick the
            // box.
            SettingsStore::SaveSetting(SettingsStore::kApp, "System", "0DialInTCPPort", "20001");
            auto d = open();
            d->chkTCPEnable->setChecked(true);
            d->txtTCPPort->setText(QStringLiteral("4100"));
            ASSERT_TRUE(d->bSettingsChanged);
            env().prompts.clear();
            env().answer = [answer](const QString &, int) { return answer; };
            w.close(*d);
            // Comparing the whole list also proves that the question came only once.
            EXPECT_EQ(env().prompts, QStringList{StringTable::text(4818)});
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(stored("0DialInTCPPort"), answer == 6 ? "4100" : "20001");
        }
    }
}

TEST_F(InboundDialog, ASaveDuringACallRestartsThePathsWhenTheCallEnds)
{
    const quint16 port = SiteManagerFakes::freePort();
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
    makeService();
    // The flag stands in for a real call; the service goes by it when deciding whether a restart
    // must wait.
    service->dialIn.bDialInCallUp = true;
    service->RestartPaths(true);
    EXPECT_FALSE(service->tcp.isListening()) << "the call is not cut";
    // Applying while the call is up must leave the request pending, since the same request has to
    // take effect after the call ends.
    service->applyPendingRestarts();
    EXPECT_FALSE(service->tcp.isListening());
    service->dialIn.bDialInCallUp = false;
    service->applyPendingRestarts();
    EXPECT_TRUE(service->tcp.isListening());
    EXPECT_EQ(service->tcp.localPort(), port);
}

TEST_F(InboundDialog, TheWebPageWindowOpensAtTheSitesPlacement)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"),
            {{"Left", 100}, {"Top", 50}, {"Width", 800}, {"Height", 600}});
    SiteSetupRecord wide;
    wide.Left = wide.Top = wide.Height = 10;
    wide.Width = 2400;
    // Placements are multiplied by 15 to get twips: 2400 gives 36000, more than a signed 16-bit
    // integer can hold (32767).
    EXPECT_EQ(frmBrowser::placementTwips(wide).width(), 36000);
    // Site 12 has a placement; 0 and 99 are not added here, and for them the window opens
    // maximized.
    for (qint32 site : {12, 0, 99}) {
        SCOPED_TRACE(site);
        frmBrowser b;
        int shown = 0;
        b.showCommWindow = [&] { ++shown; };
        b.nCurrentSiteId = site;
        // The address names site 12 in each round, yet the placement follows nCurrentSiteId. The
        // text must come back unchanged, including the upper-case scheme that QUrl would turn to
        // lower case.
        b.setURL(QStringLiteral("HTTP://127.0.0.1:8080/vornOmbrixWebApp/x?SiteID=12"));
        b.Load();
        b.show();
        EXPECT_EQ(b.URL(), QStringLiteral("HTTP://127.0.0.1:8080/vornOmbrixWebApp/x?SiteID=12"));
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Reports"));
        EXPECT_EQ(b.cmdClose->text(), QStringLiteral("Close"));
        if (site == 12) {
            EXPECT_EQ(frmBrowser::placementTwips(b.SiteRecord), QRect(1500, 750, 12000, 9000));
            EXPECT_FALSE(b.isMaximized());
            EXPECT_EQ(b.size(), Twips::toPixels(QSize(12000, 9000), &b));
        } else {
            EXPECT_TRUE(b.windowState() & Qt::WindowMaximized);
        }
        // A fixed size gives the layout checks the same basis whether the window opened placed or
        // maximized.
        b.resize(Twips::toPixels(QSize(9000, 6000), &b));
        const int edge = Twips::toPixels(30, &b);
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. At 96 dpi (15
        // twips a pixel) the window is 600 pixels wide, right() is 582 and the gap is 17 pixels,
        // or 255 twips.
        EXPECT_EQ(b.width() - b.cmdClose->geometry().right() - 1, Twips::toPixels(255, &b));
        EXPECT_EQ(b.cmdClose->geometry().bottom() + 1, b.height());
        // The page keeps one edge on each side and another between itself and the button, so two
        // edges come off both its width and the height above the button.
        EXPECT_EQ(b.webVorn->geometry(), QRect(edge, edge, b.width() - 2 * edge, b.cmdClose->y() - 2 * edge));
        b.cmdClose->click();
        // Closing the window calls back exactly once.
        EXPECT_EQ(shown, 1);
    }
}
