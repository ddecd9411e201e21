/*
 * Exercises a control made of a modem box and a port box, both as a user clicking and as a host
 * program calling it. Modem definitions go into SettingsStore before create() builds the control,
 * which takes its list from them. A selection then comes from pick() or from ListIndex and
 * SelectedModemCommPort, and a QSignalSpy counts the Click signals it raises. The port setter
 * takes an entry counted from 0 while the getter gives the port's number, so setting "3" reads
 * back as "4" for COM4.
 */
#include "cmbDialsel.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {
class DialselTest : public OmbrixTest {
protected:
    DialselTest() { openDatabase = false; }

    // Defines the machine's modems: model and port ("" for a modem whose port is not known).
    void defineModems(const QList<QPair<QString, QString>> &modems, int count = -1)
    {
        // A count above the number of modems given leaves entries that are announced but not
        // defined; -1 means the size of the list.
        SettingsStore::SaveSetting("Ombrix", "Modem", "ModemCount", QString::number(count < 0 ? modems.size() : count));
        for (int i = 0; i < modems.size(); ++i) {
            // A null model leaves the key out altogether, whereas an empty one would be written.
            // For the port, null and empty both leave the key out.
            if (!modems[i].first.isNull())
                SettingsStore::SaveSetting("Ombrix", "Modem", QString("Model%1").arg(i), modems[i].first);
            if (!modems[i].second.isEmpty())
                SettingsStore::SaveSetting("Ombrix", "Modem", QString("AttachedTo%1").arg(i), modems[i].second);
        }
    }

    std::unique_ptr<cmbDialsel> create()
    {
        auto control = std::make_unique<cmbDialsel>();
        control->show();
        // The popups and mouse clicks of pick() need a window that is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(control.get()));
        // The control owns both boxes, so these pointers are good only while the returned control
        // lives.
        modemList = control->findChild<QComboBox *>("cmbModemList");
        comPort = control->findChild<QComboBox *>("cmbComPort");
        EXPECT_TRUE(modemList && comPort);
        return control;
    }

    // The user opens the box's list and clicks one entry.
    static void pick(QComboBox *box, int row)
    {
        box->showPopup();
        QAbstractItemView *view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
        // Row positions are known only once the list is laid out, hence the wait for it to show.
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        // Waits for the list to close again, so the caller sees the finished selection and a next
        // pick starts from closed boxes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    }

    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    QComboBox *modemList = nullptr;
    QComboBox *comPort = nullptr;
};
}

TEST_F(DialselTest, NoModemsGivesAnEmptyDisabledList)
{
    auto control = create();
    QSignalSpy clicks(control.get(), &cmbDialsel::Click);
    EXPECT_EQ(modemList->count(), 0);
    EXPECT_FALSE(modemList->isEnabled());
    EXPECT_TRUE(comPort->isHidden());
    EXPECT_EQ(control->IndexOf("Hayes"), -1);
    // Entry 0 is accepted even with an empty list, and raises no Click.
    EXPECT_TRUE(control->ListIndex(0));
    // Enabling has no effect while there is no modem to choose.
    control->Enabled(true);
    EXPECT_FALSE(control->Enabled());
    EXPECT_EQ(control->SelectedModemName(), "");
    EXPECT_EQ(control->SelectedModemCommPort(), "");
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(DialselTest, ListsTheDefinedModemsInOrderWithNothingSelected)
{
    // Count 5: entry 2 has no model and is skipped, entry 4 is not defined at all.
    defineModems({{"Hayes Accura", "COM3"}, {"Zoom 3095", ""}, {QString(), "COM9"}, {"Hayes Accura", "COM5"}}, 5);
    auto control = create();
    EXPECT_EQ(items(modemList), QStringList({"Hayes Accura", "Zoom 3095", "Hayes Accura"}));
    EXPECT_TRUE(modemList->isEnabled());
    EXPECT_EQ(modemList->currentIndex(), -1);
    EXPECT_EQ(modemList->currentText(), "");
    // A modem without a known port: the port box shows from the start, still disabled.
    EXPECT_FALSE(comPort->isHidden());
    EXPECT_FALSE(comPort->isEnabled());
    const QList<clsModemSettings> &modems = control->ModemSettingsCollection();
    ASSERT_EQ(modems.size(), 3);
    // The index is the place in the list and not in the settings: entry 2 was skipped, so the
    // modem defined as number 3 has index 2.
    EXPECT_EQ(modems[2].index, 2);
    EXPECT_EQ(modems[2].CommPort, "COM5");
    // True for the modem that came with a stored port, false for the one without.
    EXPECT_TRUE(modems[2].GetCommPortFromRegistry);
    EXPECT_FALSE(modems[1].GetCommPortFromRegistry);
    EXPECT_EQ(modems[1].CommPort, "");
    // Case-sensitive, first of equal names.
    EXPECT_EQ(control->IndexOf("Hayes Accura"), 0);
    EXPECT_EQ(control->IndexOf("hayes accura"), -1);
    EXPECT_EQ(control->IndexOf("Zoom 3095"), 1);
    EXPECT_EQ(control->SelectedModemName(), "");
}

TEST_F(DialselTest, AllPortsKnownKeepsThePortBoxHidden)
{
    defineModems({{"Hayes Accura", "COM3"}});
    auto control = create();
    EXPECT_TRUE(comPort->isHidden());
    control->Enabled(false);
    EXPECT_FALSE(control->Enabled());
    EXPECT_FALSE(modemList->isEnabled());
    control->Enabled(true);
    EXPECT_TRUE(control->Enabled());
    // Enabling the control brings back the modem list only; the port box stays disabled while no
    // modem without a port is selected.
    EXPECT_FALSE(comPort->isEnabled());
}

TEST_F(DialselTest, PickingAModemWithItsPortGivesThatPort)
{
    defineModems({{"Zoom 3095", ""}, {"Hayes Accura", "COM3"}});
    auto control = create();
    QSignalSpy clicks(control.get(), &cmbDialsel::Click);
    pick(modemList, 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(control->SelectedModemName(), "Hayes Accura");
    // The getter drops the "COM" and gives the number alone.
    EXPECT_EQ(control->SelectedModemCommPort(), "3");
    EXPECT_FALSE(comPort->isEnabled());
    // The host has added no ports yet, so this text comes from the modem's own definition.
    EXPECT_EQ(comPort->currentText(), "COM3");
    // Host fills its ports afterwards: the shown port stays.
    for (int i = 1; i <= 16; ++i)
        control->ComPortAddItem(QString("COM%1").arg(i));
    EXPECT_EQ(comPort->currentText(), "COM3");
}

TEST_F(DialselTest, PickingAModemWithoutPortLetsTheUserPickOne)
{
    defineModems({{"Zoom 3095", ""}, {"Hayes Accura", "COM3"}});
    auto control = create();
    QSignalSpy clicks(control.get(), &cmbDialsel::Click);
    for (int i = 1; i <= 32; ++i)
        control->ComPortAddItem(QString("COM%1").arg(i));
    EXPECT_EQ(comPort->currentText(), "");

    // A port pick while no modem is selected raises nothing.
    EXPECT_TRUE(control->SelectedModemCommPort("2"));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(control->SelectedModemCommPort(), "");

    pick(modemList, 0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(comPort->isEnabled());
    EXPECT_FALSE(comPort->isHidden());
    pick(comPort, 3);
    // One Click came from the modem and one from the port.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(control->SelectedModemCommPort(), "4");

    // Entry 3 counted from 0 is COM4; COM12 gives two digits.
    EXPECT_TRUE(control->SelectedModemCommPort("11"));
    EXPECT_EQ(control->SelectedModemCommPort(), "12");
    EXPECT_TRUE(control->SelectedModemCommPort("3"));
    EXPECT_EQ(control->SelectedModemCommPort(), "4");
    // Setting the port from code raises Click just as a pick does: two picks and two calls make 4.
    EXPECT_EQ(clicks.count(), 4);

    // Not a number, past the end, negative: nothing changes and no event.
    EXPECT_FALSE(control->SelectedModemCommPort("COM2"));
    // The 32 ports are entries 0 to 31, so 32 is the first one past the end.
    EXPECT_FALSE(control->SelectedModemCommPort("32"));
    // Unlike the two refused values, -1 returns true, yet the port stays at 4.
    EXPECT_TRUE(control->SelectedModemCommPort("-1"));
    EXPECT_EQ(control->SelectedModemCommPort(), "4");
    EXPECT_EQ(clicks.count(), 4);

    control->Enabled(false);
    EXPECT_FALSE(comPort->isEnabled());
    EXPECT_FALSE(modemList->isEnabled());
}

TEST_F(DialselTest, HostRestoresAndSavesModemAndPort)
{
    defineModems({{"Hayes Accura", "COM3"}, {"Zoom 3095", ""}});
    // Stored: modem "Zoom 3095" on port entry 6 (COM7).
    auto control = create();
    QSignalSpy clicks(control.get(), &cmbDialsel::Click);
    const int index = control->IndexOf("Zoom 3095");
    // The modem is chosen before the port, because a port set without a modem raises nothing and
    // reads back empty. A stored name no longer found falls back to entry 0.
    EXPECT_TRUE(control->ListIndex(index < 0 ? 0 : index));
    for (int i = 1; i <= 16; ++i)
        control->ComPortAddItem(QString("COM%1").arg(i));
    // The ports must have been added first, or entry 6 would not exist.
    EXPECT_TRUE(control->SelectedModemCommPort(QString::number(6)));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(control->SelectedModemName(), "Zoom 3095");
    // COM7 gives "7", and less 1 that is the stored entry 6 again, so saving and restoring agree.
    EXPECT_EQ(control->SelectedModemCommPort().toInt() - 1, 6);
    // With two modems the entries are 0 and 1; a refused index leaves the selection as it was.
    EXPECT_FALSE(control->ListIndex(2));
    EXPECT_EQ(control->SelectedModemName(), "Zoom 3095");
}

TEST_F(DialselTest, BoxesKeepTheirPlaces)
{
    defineModems({{"Zoom 3095", ""}});
    auto control = create();
    EXPECT_EQ(modemList->geometry(), QRect(0, 0, 137, 21));
    // The port box starts at 136, on the last pixel column of the 137 wide modem box, so the two
    // overlap by one pixel.
    EXPECT_EQ(comPort->geometry(), QRect(136, 0, 81, 21));
    EXPECT_TRUE(modemList->isEditable());
    EXPECT_TRUE(comPort->isEditable());
}

TEST_F(DialselTest, AvailablePortsIncludeTheDefinedOnes)
{
    defineModems({{"Hayes Accura", "COM3"}, {"Zoom 3095", "COM3"}, {"USR", "ttyUSB7"}});
    // Called on the class without a control, so a host can ask for the ports before it has one.
    const QStringList ports = cmbDialsel::AvailablePorts();
    // Two modems share COM3, but it is listed once. Counts and positions are checked instead of
    // the whole list, so further ports on the machine do no harm.
    EXPECT_EQ(ports.count("COM3"), 1);
    EXPECT_EQ(ports.count("ttyUSB7"), 1);
    EXPECT_GT(ports.indexOf("ttyUSB7"), ports.indexOf("COM3"));
}
