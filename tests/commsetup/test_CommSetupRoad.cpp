// The auto-dial, advanced communication, port and alarm relay screens against the console
// simulator, driven through their controls.
#include "CommSetupRoad.h"
#include "ConsoleSetupModel.h"
#include "PortScreens.h"
#include "SetupContext.h"
#include "frmAdvancedCommSetUp.h"
#include "frmAutoDialSetup.h"
#include "frmSetUpAlarmRelay.h"
#include "frmTankGraphics.h"
#include "modModelessMsgBox.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

namespace {
QByteArray padded(const QByteArray &text) { return text.leftJustified(20, ' '); }
}

// Out-of-range values are corrected, spinners wrap, a phone number with an unprintable character
// sends nothing, and the number with "&&" and "++" in it goes out whole in its set command.
TEST_F(CommSetupRoadTest, DialingSetupCorrectsRefusesAndSaves)
{
    startConsole("3");
    reply("i52100", "011");
    reply("i52301", "01" + padded("5550100"));
    reply("i52601", "0101");
    reply("i52701", "0100");
    openSiteWindow();
    openMenus();
    press("cmdSystemSetUp");
    const int before = recorded().size();
    press("cmdDialingSetUp");
    EXPECT_EQ(recordedFrom(before), QStringList({"i52100", "i52301", "i52601", "i52701"}));
    auto *screen = qobject_cast<frmAutoDialSetup *>(shown());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->txtPhoneNumber->text(), "5550100");
    EXPECT_EQ(screen->lblNumRetries->text(), "3");
    EXPECT_EQ(screen->lblRetryDelayVal->text(), "1");
    EXPECT_FALSE(screen->bChangesMade);
    screen->udRetries->stepDown();
    EXPECT_EQ(screen->lblNumRetries->text(), "99");
    screen->udRetries->stepUp();
    EXPECT_EQ(screen->lblNumRetries->text(), "3");
    screen->udRetryDelay->stepDown();
    EXPECT_EQ(screen->udRetryDelay->value(), 99);
    EXPECT_TRUE(screen->bChangesMade);

    const int refusedAt = recorded().size();
    const QString refusal = StringTable::text(4968) + StringTable::text(4927);
    for (const QString bad : {QString("555") + QChar(0xE9) + "0100", QString("5550100") + QChar(1)}) {
        screen->txtPhoneNumber->setText(bad);
        screen->cmdSave->click();
        EXPECT_EQ(shown(), screen);
        EXPECT_TRUE(screen->bChangesMade);
    }
    EXPECT_EQ(asked(refusal), 2);
    EXPECT_EQ(recorded().size(), refusedAt);
    // The refused values were taken into the model: CANCEL shows them, not the console's.
    screen->cmdCancel->click();
    EXPECT_EQ(screen->txtPhoneNumber->text(), QString("5550100") + QChar(1));
    EXPECT_EQ(screen->lblRetryDelayVal->text(), "99");
    EXPECT_FALSE(screen->bChangesMade);

    const QString number = "555&&0199++";
    screen->txtPhoneNumber->setText(number);
    screen->udRetries->setValue(5);
    screen->udRetryDelay->setValue(15);
    const QString setNumber = "S52301" + number.leftJustified(20, ' ');
    for (const QString &c : {QString("S521011"), setNumber, QString("S5260105"), QString("S5270115")}) takes(c);
    reply("i52301", "01" + padded("5550199"));
    reply("i52601", "0105");
    reply("i52701", "0115");
    const int saveAt = recorded().size();
    screen->cmdSave->click();
    EXPECT_EQ(recordedFrom(saveAt),
              QStringList({"S521011", setNumber, "S5260105", "S5270115", "i52301", "i52601", "i52701"}));
    EXPECT_EQ(asked(4899), 1);
    EXPECT_EQ(asked(4896), 0);
    EXPECT_EQ(shown(), screen);
    EXPECT_EQ(screen->txtPhoneNumber->text(), "5550199");
    EXPECT_EQ(screen->lblNumRetries->text(), "5");
    EXPECT_EQ(screen->lblRetryDelayVal->text(), "15");
    EXPECT_FALSE(screen->bChangesMade);
}

// A type "3" console whose port 1 is a modem port and port 2 a serial port, with the dial
// strings of port 1 for the advanced screen.
class AdvancedCommRoad : public CommSetupRoadTest {
protected:
    void modemConsole(const QString &type = QStringLiteral("3"))
    {
        startConsole(type);
        reply("i88A01", "1");
        reply("i88B01", "0");
        reply("i88101", "09600018103");
        reply("i88401", "0");
        reply("i88501", "01");
        reply("i50C00", "0");
        reply("i88601", padded("ATS0=1"));
        reply("i88C01", padded("ATDT"));
        reply("i88102", "19200018103");
        reply("i88A02", "2");
        reply("i88402", "1");
        openSiteWindow();
    }
    // The advanced screen opened from the modem port screen.
    frmAdvancedCommSetUp *openAdvanced()
    {
        auto *modem = openFromSystemMenu<frmSetupCommModem>("cmdCOM");
        if (!modem) return nullptr;
        modem->cmdAdvanced->click();
        return qobject_cast<frmAdvancedCommSetUp *>(shown());
    }
};

// COMM on a modem port opens the modem screen, whose ADVANCED reads the two dial strings of
// port 1; SAVE writes both whole and padded, then reads them back; BACK shows the system menu.
TEST_F(AdvancedCommRoad, FromTheModemScreen)
{
    modemConsole();
    auto *modem = openFromSystemMenu<frmSetupCommModem>("cmdCOM");
    ASSERT_TRUE(modem);
    EXPECT_FALSE(modem->bIgnore);
    EXPECT_EQ(modem->lstValues->item(0)->text(), "COMM 1");
    const int before = recorded().size();
    modem->cmdAdvanced->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"i88601", "i88C01"}));
    auto *screen = qobject_cast<frmAdvancedCommSetUp *>(shown());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->txtDialIn->text(), "ATS0=1");
    EXPECT_EQ(screen->txtDialOut->text(), "ATDT");
    EXPECT_TRUE(screen->cmdComm1->isVisibleTo(screen));
    EXPECT_FALSE(screen->cmdTCPIP->isVisibleTo(screen));

    const QString dialIn = "AT&&S0=2++";
    screen->txtDialIn->setText(dialIn);
    screen->txtDialOut->clear();
    const QString setIn = "S88601" + dialIn.leftJustified(20, ' ');
    const QString setOut = "S88C01" + QString(20, ' ');
    takes(setIn);
    takes(setOut);
    reply("i88601", padded("ATS0=2"));
    const int saveAt = recorded().size();
    screen->cmdSave->click();
    EXPECT_EQ(recordedFrom(saveAt), QStringList({setIn, setOut, "i88601", "i88C01"}));
    EXPECT_EQ(asked(4899), 1);
    EXPECT_EQ(screen->txtDialIn->text(), "ATS0=2");
    screen->cmdBack->click();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
}

// The relay: a value outside 0 to 2 selects entry 0, typed keys change nothing, the overfill entry
// is written and read back; a link cut during the next save gives 4896 and the chain collapses.
TEST_F(CommSetupRoadTest, AlarmRelaySavesAndALinkCutCollapsesTheChain)
{
    startConsole("3");
    reply("i55C00", "05");
    openSiteWindow();
    auto *screen = openFromSystemMenu<frmSetUpAlarmRelay>("cmdAlarmRelay");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->cmbAlarmRelay->currentIndex(), 0);
    EXPECT_EQ(screen->cmbAlarmRelay->currentText(), StringTable::text(4948));
    EXPECT_EQ(screen->context().model().jqxm1.AlarmRelay, 0);
    QTest::keyClicks(screen->cmbAlarmRelay, "ao2");
    EXPECT_EQ(screen->cmbAlarmRelay->currentIndex(), 0);
    EXPECT_FALSE(screen->bChangesMade);

    screen->cmbAlarmRelay->setCurrentIndex(1);
    EXPECT_TRUE(screen->bChangesMade);
    takes("S55C001");
    reply("i55C00", "01");
    int before = recorded().size();
    screen->cmdSave->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"S55C001", "i55C00"}));
    EXPECT_EQ(asked(4899), 1);
    EXPECT_EQ(screen->cmbAlarmRelay->currentIndex(), 1);

    screen->cmbAlarmRelay->setCurrentIndex(2);
    // The line drops on the set command; the console stays silent afterwards.
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "S55C002", "hangup-after 0\n", 1));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "S55C002", "silence\n"));
    before = recorded().size();
    screen->cmdSave->click();
    EXPECT_EQ(recordedFrom(before).value(0), "S55C002");
    EXPECT_FALSE(recordedFrom(before).contains("i55C00"));
    EXPECT_EQ(asked(4896), 1);
    EXPECT_EQ(asked(849), 0);
    ASSERT_TRUE(waitFor([&] { return shownSetupWindows() == 0; }, 5000));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->logic().state().bChildWindowUp());
}

// A type "D" console: the lower port bar stands in the upper row; TCPIP only tells that it is not
// available; COMM 2 reads its port and hands over to the serial port screen, whose BACK shows the
// system menu.
TEST_F(AdvancedCommRoad, PortBarOfATypeDConsole)
{
    modemConsole(QStringLiteral("D"));
    auto *screen = openAdvanced();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->cmdComm1->isVisibleTo(screen));
    EXPECT_TRUE(screen->cmdTCPIP->isVisibleTo(screen));
    EXPECT_EQ(screen->cmdTCPIP->y(), screen->cmdComm1->y());
    int before = recorded().size();
    screen->cmdTCPIP->click();
    screen->cmdUSB->click();
    EXPECT_EQ(asked(5237), 2);
    EXPECT_EQ(recorded().size(), before);
    EXPECT_EQ(shown(), screen);

    screen->cmdComm[1]->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"i88102", "i88A02", "i88402"}));
    auto *serial = qobject_cast<frmSetUpComm *>(shown());
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->lstValues->item(0)->text(), "COMM 2");
    EXPECT_EQ(serial->lstValues->item(1)->text(), "BAUD RATE 19200");
    serial->cmdBack->click();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
}

// COMM 2 with unsaved dial strings asks the close question; Yes saves first. The serial port
// screen of port 2 follows only a done save: when the line drops during the save, or the console
// answers the set command as unknown, message 4896 and every setup window closes back to the site
// window.
TEST_F(AdvancedCommRoad, HandsOverOnlyAfterADoneSave)
{
    enum Outcome { Done, Drops, Refused };
    for (const Outcome outcome : {Done, Drops, Refused}) {
        const bool drop = outcome != Done;
        SCOPED_TRACE(outcome == Done ? "save done" : outcome == Drops ? "line drops" : "set command unknown");
        modemConsole();
        auto *screen = openAdvanced();
        ASSERT_TRUE(screen);
        screen->txtDialIn->setText("ATS0=3");
        const QString setIn = "S88601" + QString("ATS0=3").leftJustified(20, ' ');
        if (outcome == Drops) ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), setIn.toLatin1(), "hangup-after 0\n"));
        else if (outcome == Refused) ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), setIn.toLatin1(), "unknown\n"));
        else takes(setIn);
        takes("S88C01" + QString("ATDT").leftJustified(20, ' '));
        const int before = recorded().size();
        screen->cmdComm2->click();
        EXPECT_EQ(asked(849), 1);
        // Port 2 is read first; the question comes as the screen unloads, and its save writes
        // the strings of port 1, the port the screen shows.
        const QStringList reads{"i88102", "i88A02", "i88402"};
        EXPECT_EQ(recordedFrom(before).mid(0, 4), reads + QStringList{setIn});
        if (drop) {
            EXPECT_EQ(asked(4896), 1);
            EXPECT_EQ(asked(4899), 0);
            ASSERT_TRUE(waitFor([&] { return shownSetupWindows() == 0; }, 5000));
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->logic().state().bChildWindowUp());
        } else {
            EXPECT_EQ(asked(4899), 1);
            EXPECT_EQ(recordedFrom(before).mid(4), QStringList({"S88C01" + QString("ATDT").leftJustified(20, ' '),
                                                                "i88601", "i88C01"}));
            auto *serial = qobject_cast<frmSetUpComm *>(shown());
            ASSERT_TRUE(serial);
            EXPECT_EQ(serial->lstValues->item(0)->text(), "COMM 2");
            serial->cmdBack->click();
            ASSERT_TRUE(shown());
            EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
        }
        restartSite();
    }
}

// COMM 1 reads port 1 and shows its port screen in place of the advanced screen, asking nothing
// and writing nothing, whatever the boxes hold; the port screen's BACK shows the system menu.
TEST_F(AdvancedCommRoad, Comm1AsksNothing)
{
    modemConsole();
    QPointer<frmAdvancedCommSetUp> screen = openAdvanced();
    ASSERT_TRUE(screen);
    screen->txtDialOut->setText("ATDP");
    const int before = recorded().size();
    screen->cmdComm1->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"i88A01", "i88B01", "i88101", "i88401", "i88501", "i50C00"}));
    EXPECT_EQ(asked(849), 0);
    auto *port = qobject_cast<frmSetupCommModem *>(shown());
    ASSERT_TRUE(port);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull()); // it never shows again
    port->cmdBack->click();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
    EXPECT_EQ(asked(849), 0);
}

// A click on the relay list is an edit, even one that picks the entry already chosen: closing
// then asks whether to save.
TEST_F(CommSetupRoadTest, AlarmRelayListClickMarksAChange)
{
    startConsole("3");
    reply("i55C00", "02");
    openSiteWindow();
    auto *screen = openFromSystemMenu<frmSetUpAlarmRelay>("cmdAlarmRelay");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->cmbAlarmRelay->currentIndex(), 2);
    EXPECT_FALSE(screen->bChangesMade);
    screen->cmbAlarmRelay->showPopup();
    QAbstractItemView *list = screen->cmbAlarmRelay->view();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }, 2000));
    const QRect entry = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    EXPECT_EQ(screen->cmbAlarmRelay->currentIndex(), 2);
    EXPECT_TRUE(screen->bChangesMade);
    screen->cmdCancel->click();
    EXPECT_FALSE(screen->bChangesMade);
    QTest::keyClick(screen->cmbAlarmRelay, Qt::Key_Up);
    EXPECT_EQ(screen->cmbAlarmRelay->currentIndex(), 1);
    EXPECT_TRUE(screen->bChangesMade);
    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbNo); };
    screen->cmdBack->click();
    EXPECT_EQ(asked(849), 1);
}
