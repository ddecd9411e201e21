// The alarm dial-out screens of tanks and of the dispenser interface module against the console
// simulator.
#include "CommSetupRoad.h"
#include "frmAutodialAlarmSetup.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
QStringList tank3Batch(const QSet<int> &on)
{
    const char *entries[] = {"0203", "0204", "0205", "0212", "0208", "0209", "0211", "0213", "0214", "0215", "0227", "2002"};
    QStringList out;
    for (int i = 0; i < 12; ++i) out << QString("S52C01") + entries[i] + "03" + (on.contains(i) ? "01" : "00");
    return out << "i52C01";
}
}

// Tanks 1 to 3 configured on a type "C" console: the screen opens on tank 1; tank 3 shows the
// console's high water entry; a changed tank dropped by No; SAVE writes all twelve entries of
// tank 3 and reads the table back. The module screen ticks from device 4 and writes device 01.
TEST_F(CommSetupRoadTest, TankAndModuleDialOutTables)
{
    startConsole("C", 3);
    reply("i52C01", "0103" "02030301" "19030401" "02050300");
    openSiteWindow();
    openMenus();
    press("cmdSystemSetUp");
    int before = recorded().size();
    press("cmdDialTankAlarms");
    EXPECT_EQ(recordedFrom(before), QStringList({"i52C01"}));
    auto *tanks = qobject_cast<frmAutodialAlarmSetup *>(shown());
    ASSERT_TRUE(tanks);
    EXPECT_EQ(tanks->currentTank(), 1);
    for (int t = 1; t <= 6; ++t) EXPECT_EQ(tanks->cmdTank[t]->isVisibleTo(tanks), t <= 3) << t;
    EXPECT_EQ(tanks->lblHeader->text(), StringTable::text(4931) + " 1");
    EXPECT_FALSE(tanks->box("chkbxHighWater")->isChecked());
    EXPECT_TRUE(tanks->box("chkbxDPXVariance")->isVisibleTo(tanks));

    tanks->cmdTank[3]->click();
    EXPECT_TRUE(tanks->box("chkbxHighWater")->isChecked());
    EXPECT_FALSE(tanks->box("chkbxLowProduct")->isChecked()); // its entry does not dial out
    EXPECT_FALSE(tanks->bChangesMade);
    tanks->box("chkbxProbeOut")->setChecked(true);
    env().answer = [](const QString &, int) { return 7; }; // No
    tanks->cmdTank[1]->click();
    EXPECT_EQ(asked(849), 1);
    EXPECT_EQ(tanks->currentTank(), 1);
    EXPECT_FALSE(tanks->box("chkbxProbeOut")->isChecked());
    env().answer = nullptr;

    tanks->cmdTank[3]->click();
    tanks->box("chkbxProbeOut")->setChecked(true);
    const QStringList batch = tank3Batch({0, 5});
    for (int i = 0; i < 12; ++i) takes(batch.at(i));
    before = recorded().size();
    tanks->cmdSave->click();
    EXPECT_EQ(recordedFrom(before), batch);
    EXPECT_TRUE(batch.contains("S52C0102030301"));
    EXPECT_EQ(asked(4899), 1);
    EXPECT_EQ(shown(), tanks);
    tanks->cmdBack->click();

    press("cmdDialHvbAlarms");
    auto *module = qobject_cast<frmAutodialHVBAlarmSetup *>(shown());
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->chkbxHVBComm->isChecked());
    EXPECT_FALSE(module->chkbxDisabledHVB->isChecked());
    takes("S52C0119030101");
    takes("S52C0119020100");
    before = recorded().size();
    module->cmdSave->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"S52C0119030101", "S52C0119020100", "i52C01"}));
    EXPECT_EQ(asked(4899), 2);
}

// No tank configured among tanks 1 to 6: string 5086 and the system menu comes back.
TEST_F(CommSetupRoadTest, TankDialOutWithoutAConfiguredTankRefusesToOpen)
{
    startConsole("3", 0);
    reply("i52C01", "0100");
    openSiteWindow();
    openMenus();
    press("cmdSystemSetUp");
    press("cmdDialTankAlarms");
    EXPECT_EQ(asked(5086), 1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
}
