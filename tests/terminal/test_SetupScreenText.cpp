// The texts and command tables of the setup menus and screens (pure).
#include "ConsoleSetupModel.h"
#include "OmbrixFixture.h"
#include "SetupMenuTables.h"
#include "SetupScreenText.h"
#include "StringTable.h"
#include "model/TankMembers.h"

namespace t = SetupScreenText;

TEST(SetupScreenText, ProbeTypeTexts)
{
    // A null text stands for string 4599, the answer where type and code match nothing. D010 is
    // such a code although its neighbour D009 is known, the lower-case d000 shows that case
    // counts, and types 0 and 4 get it even with codes that type 3 knows.
    const struct {
        int type;
        const char *code, *text;
    } cases[] = {{1, "ABCD", "CAP0"},   {2, "0000", "CAP1"},   {3, "C000", "ZORV1"},  {3, "D011", "ZORV1"},
                 {3, "D012", "ZORV2"},  {3, "D000", "ZORV3"},  {3, "D005", "ZORV8"},  {3, "D021", "ZORV8"},
                 {3, "D024", "ZORV11"}, {3, "D009", "ZORV12"}, {3, "D010", nullptr},  {3, "d000", nullptr},
                 {0, "C000", nullptr},  {4, "D000", nullptr}};
    for (const auto &c : cases)
        EXPECT_EQ(t::probeTypeText(c.type, c.code), c.text ? QString(c.text) : StringTable::text(4599)) << c.code;
}

TEST(SetupScreenText, LinesAndValues)
{
    // The gap before the colon depends on the label's length: 18 characters get three spaces, 10
    // get five so that the colon follows column 15, and a label of exactly 15 gets none.
    EXPECT_EQ(t::diagnosticLine(QString(18, 'x'), "v"), QString(18, 'x') + "   :  v");
    EXPECT_EQ(t::diagnosticLine(QString(10, 'x'), "v"), QString(10, 'x') + "     :  v");
    EXPECT_EQ(t::diagnosticLine(QString(15, 'x'), "v"), QString(15, 'x') + ":  v");
    // A text shorter than the limit comes back whole; the 24 characters of the next line lose
    // their first eight.
    EXPECT_EQ(t::lastChars("abc", 14), "abc");
    EXPECT_EQ(t::lastChars("ABCDEFGH0123456789abcdef", 16), "0123456789abcdef");

    ProbeConfigEntry p;
    p.ProbeLength = 0.04;
    p.Gradient = 12.3456;
    const QStringList lines = t::diagnosticLines(QString(), 4, p);
    EXPECT_EQ(lines.at(0), StringTable::text(5055) + "    ");
    EXPECT_TRUE(lines.at(3).endsWith(":  " + StringTable::text(4599)));
    EXPECT_TRUE(lines.at(5).endsWith(":  0X"));
    EXPECT_TRUE(lines.at(6).endsWith(":  0.0"));
    EXPECT_TRUE(lines.at(7).endsWith(":  12.346"));
    EXPECT_TRUE(lines.at(8).endsWith(":  0"));

    // The null name leaves its label with the space after it, and the 24-character code is cut to
    // its last 16 as lastChars does. The flag decides the closing line: true ends the list with
    // string 753.
    const QStringList about = t::aboutLines(QString(), "ABCDEFGH0123456789abcdef", false);
    ASSERT_EQ(about.size(), 7);
    EXPECT_EQ(about.at(1), StringTable::text(5056) + " ");
    EXPECT_EQ(about.at(2), StringTable::text(5057) + " 0123456789abcdef");
    EXPECT_EQ(t::aboutLines("n", "c", true).last(), StringTable::text(753));

    // The flag picks S052 or S053 and the number follows in two digits, 3 as 03; -99 goes out as
    // 00.
    EXPECT_EQ(t::testCommand(true, 3), "S05203");
    EXPECT_EQ(t::testCommand(false, 3), "S05303");
    EXPECT_EQ(t::testCommand(true, -99), "S05200");
    EXPECT_EQ(t::testCommand(false, -99), "S05300");
}

// The buttons that set a port read it as "01"; the tank test set-up reads tanks 1 to 6 one by one.
TEST(SetupMenuTables, PortAndTankCommands)
{
    ConsoleSetupModel m;
    // Both ports start away from 1, so the checks for 1 further down prove that prepare wrote the
    // model; without that the reads would end in 04 or 05.
    m.jqxm1.ConsoleCommPort = 4;
    m.jqxm1.AutoDialPort = 5;
    QHash<QString, QStringList> reads;
    // The key joins control and menu name, which keeps equal control names of two menus apart.
    // Where a button has a prepare function it is used in place of the fixed list, and all of them
    // run on the one model before the checks.
    for (const auto *table : {&SetupMenuTables::mainMenu(), &SetupMenuTables::systemMenu(), &SetupMenuTables::tankMenu()})
        for (const SetupMenuButton &b : table->buttons) reads[b.control + table->name] = b.prepare ? b.prepare(m) : b.reads;
    EXPECT_EQ(reads["cmdCOMfrmMenuSystemSetup"], QStringList({"i88A01", "i88B01", "i88101", "i88401", "i88501", "i50C00"}));
    EXPECT_EQ(m.jqxm1.ConsoleCommPort, 1);
    EXPECT_EQ(reads["cmdDialingSetUpfrmMenuSystemSetup"], QStringList({"i52100", "i52301", "i52601", "i52701"}));
    EXPECT_EQ(m.jqxm1.AutoDialPort, 1);
    EXPECT_EQ(reads["cmdTankTestSetUpfrmMenuTankSetup"],
              QStringList({"i60100", "i50F00", "i50100", "i61101", "i61102", "i61103", "i61104", "i61105", "i61106",
                           "i61A00"}));
    EXPECT_EQ(reads["cmdDialTankAlarmsfrmMenuSystemSetup"], reads["cmdDialHvbAlarmsfrmMenuSystemSetup"]);
    EXPECT_EQ(reads["cmdReconDiagsfrmMenuMainSetup"], QStringList({"I@A200"}));

    // The button is taken by its position, so inserting one before it in the system menu breaks
    // this check.
    const SetupMenuButton &comm = SetupMenuTables::systemMenu().buttons.at(2);
    // The target follows the model's CommType at the moment of the call; 7, a value without a row
    // of its own kind, lands on the same screen as 2.
    for (const auto &[type, screen] : {std::pair{0, "frmSetupCommPrinter"}, {1, "frmSetupCommModem"}, {2, "frmSetUpComm"}, {7, "frmSetUpComm"}}) {
        m.jqxm1.CommType = qint16(type);
        EXPECT_EQ(comm.chooseTarget(m), screen);
    }
}
