/*
 * Checks what the reset at the start of a collection clears in the console model, what it keeps,
 * and that the program shares one model. The first test resets the same object three times, so its
 * later expectations build on the earlier calls.
 */
#include "OmbrixFixture.h"
#include "ConsoleSetupModel.h"

namespace {

class ConsoleSetupModelTest : public OmbrixTest {
protected:
    ConsoleSetupModelTest() { openDatabase = false; }
};

TEST_F(ConsoleSetupModelTest, CollectionStartResetTouchesOnlyItsMembers)
{
    ConsoleSetupModel m;
    m.identification.ConsoleRevisionText1 = "JQX-M3 1";
    m.identification.ConsoleRevisionText2 = "rev";
    m.identification.M2VersionGroupFlag = true;
    m.units.UnitsCode = 2;
    m.units.LanguageCode = 7;
    m.units.SystemDateTimeFormat = 5;
    m.units.bTime24Hour = true;
    m.liveTanks.M2ActiveTankCount = 4;
    m.tankSetup.TankTestSchedule[5].TestDuration = 3;
    m.charts.FiftyPointChartFormat = true;

    // The arguments are units and language as text. They land in UnitsCode and LanguageCode, and
    // again in LanguageAndUnits with the language first.
    m.collectionStartReset("2", "1");
    EXPECT_TRUE(m.identification.ConsoleRevisionText1.isEmpty());
    EXPECT_TRUE(m.identification.ConsoleRevisionText2.isEmpty());
    EXPECT_EQ(m.units.UnitsCode, 2);
    EXPECT_EQ(m.units.LanguageCode, 1);
    EXPECT_EQ(m.units.LanguageAndUnits[0], 1);
    EXPECT_EQ(m.units.LanguageAndUnits[1], 2);
    EXPECT_EQ(m.units.SystemDateTimeFormat, 1);
    EXPECT_FALSE(m.units.bTime24Hour);
    // The model held language 7 before this reset and the flag is still false, so it does not come
    // from comparing with the old LanguageCode.
    EXPECT_FALSE(m.units.bReloadSiteSetup);
    EXPECT_EQ(m.liveTanks.M2ActiveTankCount, 0);
    // Everything else keeps what an earlier console reported.
    EXPECT_TRUE(m.identification.M2VersionGroupFlag);
    EXPECT_EQ(m.tankSetup.TankTestSchedule[5].TestDuration, 3);
    EXPECT_TRUE(m.charts.FiftyPointChartFormat);

    m.collectionStartReset("1", "3"); // the site's language changes to 1 with the reset
    EXPECT_TRUE(m.units.bReloadSiteSetup);
    EXPECT_EQ(m.units.UnitsCode, 1);
    // Empty units text gives 0 and does not keep the 1 of the reset before.
    m.collectionStartReset("", "x");
    EXPECT_EQ(m.units.UnitsCode, 0);
}

TEST_F(ConsoleSetupModelTest, OneModelPerProgram)
{
    consoleSetupModel().units.UnitsCode = 9;
    EXPECT_EQ(consoleSetupModel().units.UnitsCode, 9);
    // The shared model outlives the test, so the 9 must not stay for tests that run later in this
    // process.
    consoleSetupModel() = ConsoleSetupModel{};
}

}
