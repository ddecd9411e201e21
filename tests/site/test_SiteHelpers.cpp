/*
 * Checks the helpers that look up, reset and open site data. A test inserts rows, calls a helper
 * and reads the outcome back from the database, from the shared current site or from the alarm
 * labels. Several helpers take no site argument and work on the current site, so it has to be
 * loaded or set before they are called. Where a reset changes both memory and the row, the tests
 * look at both, since the two must agree afterwards.
 */
#include "CustomAlarmLabels.h"
#include "DecodingContext.h"
#include "OmbrixFixture.h"
#include "SiteSEtupADOR.h"
#include "SiteState.h"
#include "ombrixdb.h"

namespace {
class SiteHelpers : public OmbrixTest {
protected:
    // The tests here write to globals such as the current site and the alarm labels, so site state
    // is put back through the base fixture's hook.
    void resetProgramState() override { site::ResetState(); }
};
}

TEST_F(SiteHelpers, CollectionTypeAndLabelLookups)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Collection Type Id], [Label], [Remove]) VALUES "
                        "(41, 0, 'North', 0), (42, 14, 'South', -1)"));
    EXPECT_EQ(SiteSEtupADOR::GetSiteCollectionType(41), 0);
    EXPECT_EQ(SiteSEtupADOR::GetSiteCollectionType(42), 14);
    // 0 is a real collection type, as site 41 shows, so a site without a row is reported as -99.
    EXPECT_EQ(SiteSEtupADOR::GetSiteCollectionType(43), -99);
    // The second argument is the site to leave out: North belongs to site 41 itself, so it is not
    // taken by another. Case is ignored, which is why "south" finds South.
    EXPECT_FALSE(SiteSEtupADOR::IsSiteLabelInUse(QStringLiteral("North"), 41));
    EXPECT_TRUE(SiteSEtupADOR::IsSiteLabelInUse(QStringLiteral("south"), 41)); // a removed site counts
    // The text is compared as a plain label. Joined into the statement, its quotes would make the
    // condition true for other rows.
    EXPECT_FALSE(SiteSEtupADOR::IsSiteLabelInUse(QStringLiteral("x' OR '1'='1"), 41));
}

TEST_F(SiteHelpers, GroupLookups)
{
    // 12 -> 15, 16; 15 -> 31; 16 -> 40; sites 100, 101 in 15 and one in 40.
    exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES "
                        "(15, 12, 0), (16, 12, 0), (31, 15, 0), (40, 16, 0), (15, 0, 100), (15, 0, 101), (40, 0, 102)"));
    // The list holds the group itself, then its children 15 and 16, then theirs, 31 and 40. A
    // group without children gives just its own number.
    EXPECT_EQ(SiteSEtupADOR::GetDescendantGroupIds(12), QStringLiteral("12,15,16,31,40"));
    EXPECT_EQ(SiteSEtupADOR::GetDescendantGroupIds(31), QStringLiteral("31"));
    // Two sites in group 15 and one in 40. Both groups also have a row that links them to a parent
    // with site 0, and those rows are not counted.
    EXPECT_EQ(SiteSEtupADOR::CountSitesInGroups(QStringLiteral("15, 40")), 3);
    // Input that is not a plain list of numbers gives 0 instead of reaching the query as a
    // condition.
    EXPECT_EQ(SiteSEtupADOR::CountSitesInGroups(QStringLiteral("15) OR (1=1")), 0);

    // Puts 12 under 31, which closes the circle 12, 15, 31, 12. Each group must be visited once,
    // or the walk would not end.
    exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (12, 31, 0)"));
    EXPECT_EQ(SiteSEtupADOR::GetDescendantGroupIds(12), QStringLiteral("12,15,16,31,40")); // a loop ends
}

TEST_F(SiteHelpers, CharsetFollowsTheLanguage)
{
    // Three language codes have a charset of their own; the other two, the empty one included,
    // fall back to 0.
    for (auto [lang, charset] : {std::pair{"10", 161}, {"11", 204}, {"12", 162}, {"1", 0}, {"", 0}}) {
        CurrentSite().Language = QString::fromLatin1(lang);
        SiteSEtupADOR::SetSiteCharset();
        EXPECT_EQ(SiteCharset(), charset) << lang;
    }
}

TEST_F(SiteHelpers, ResetsClearFeaturesCollectSwitchesAndProductCodes)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type], [Liquid], [Zorv], [Collect Line Leak Test], "
                        "[Collect Sensor Test], [Collect Adjusted Delivery], [Collect DPX]) VALUES "
                        "(5, 'B', -1, -1, 0, -1, -1, -1), (6, '6', -1, -1, -1, -1, -1, -1), (7, '3', -1, -1, -1, -1, -1, -1)"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Product Code]) VALUES "
                        "(5, 1, 'UL'), (6, 1, 'DS')"));

    // The reset works on the current site, so the row is loaded into it first. Without this it
    // would act on whichever site was there before.
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(5);
    SiteSEtupADOR::ResetSiteFeaturesForCollection();
    // The reset does not just clear: this switch was 0 and is turned on for type B, while Liquid
    // goes to 0 and Zorv is left as it was.
    EXPECT_EQ(CurrentSite().CollectLineLeakTest, -1);
    EXPECT_EQ(CurrentSite().CollectSensorTest, -1);
    EXPECT_EQ(CurrentSite().Liquid, 0);
    EXPECT_EQ(CurrentSite().Zorv, -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Collect Line Leak Test] FROM [Site Setup] WHERE [Site ID] = 5")).toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Liquid] FROM [Site Setup] WHERE [Site ID] = 5")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Zorv] FROM [Site Setup] WHERE [Site ID] = 5")).toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Product Code] FROM [Tank Setup Information] WHERE [Site ID] = 5")).toString(), "NA");
    // Product codes are replaced only for the site being reset, so the tank of site 6 still has
    // its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Product Code] FROM [Tank Setup Information] WHERE [Site ID] = 6")).toString(), "DS");

    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(6);
    SiteSEtupADOR::ResetSiteFeaturesForCollection();
    // For type 6 the same call turns adjusted delivery off but leaves the DPX switch on.
    EXPECT_EQ(CurrentSite().CollectAdjustedDelivery, 0);
    EXPECT_EQ(CurrentSite().CollectDPX, -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Collect DPX] FROM [Site Setup] WHERE [Site ID] = 6")).toInt(), -1);

    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(7);
    SiteSEtupADOR::ResetSiteFeatures();
    // The flags are 0 or -1 and cannot cancel each other out, so a sum of 0 shows that each of the
    // four was cleared.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Collect DPX] + [Collect Adjusted Delivery] + [Collect Sensor Test] "
                                    "+ [Liquid] FROM [Site Setup] WHERE [Site ID] = 7")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Zorv] FROM [Site Setup] WHERE [Site ID] = 7")).toInt(), -1);
}

TEST_F(SiteHelpers, ManifoldClearing)
{
    QString cols, vals;
    // Sets the 32 partner columns to 1, so that a cleared column stands out from one left alone.
    for (int n = 1; n <= 32; ++n) {
        cols += QStringLiteral(", [Manifolds w/ tank %1]").arg(n);
        vals += QStringLiteral(", 1");
    }
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number]%1) VALUES (9, 1%2), (9, 2%2), (10, 1%2)")
             .arg(cols, vals));
    // ClearTankManifolds gets only a tank number, so the site must come from shared state; the
    // current site and the parsing context are both set to 9.
    CurrentSite().SiteID = 9;
    parser::context().ParseSiteID = 9;
    SiteSEtupADOR::ClearTankManifolds(2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Manifolds w/ tank 16] + [Manifolds w/ tank 1] FROM [Tank Setup Information] "
                                    "WHERE [Site ID] = 9 AND [Tank Number] = 2")).toInt(), 0);
    // Columns 1 and 16 are cleared but 17 and 32 keep their 1, so the sum is 2. A change that
    // clears further columns fails here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Manifolds w/ tank 17] + [Manifolds w/ tank 32] FROM [Tank Setup Information] "
                                    "WHERE [Site ID] = 9 AND [Tank Number] = 2")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Manifolds w/ tank 1] FROM [Tank Setup Information] "
                                    "WHERE [Site ID] = 9 AND [Tank Number] = 1")).toInt(), 1);
    SiteSEtupADOR::ClearSiteManifolds();
    // Unlike the call for one tank, this one reaches column 32 and both tanks of the site; the row
    // of site 10 keeps its 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum([Manifolds w/ tank 32]) FROM [Tank Setup Information] WHERE [Site ID] = 9")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum([Manifolds w/ tank 32]) FROM [Tank Setup Information] WHERE [Site ID] = 10")).toInt(), 1);
}

TEST_F(SiteHelpers, CustomAlarmsLoadIntoTheFirstElement)
{
    // Planted values in an element that the load does not fill, to see which fields are emptied.
    CustomAlarmLabels()[2].DeviceType = 7;
    CustomAlarmLabels()[2].Text = QStringLiteral("kept");
    SiteSEtupADOR::LoadCustomAlarms(3);
    for (int i = 1; i <= kCustomAlarmLabelCount; ++i)
        ASSERT_EQ(CustomAlarmLabels()[i].DeviceType, 0);
    // With no rows for the site, only the device type is known to be cleared and the old text
    // stays. A text alone therefore does not show that a label is in use.
    EXPECT_EQ(CustomAlarmLabels()[2].Text, QStringLiteral("kept"));

    for (int i = 1; i <= 5; ++i)
        exec(QStringLiteral("INSERT INTO [Custom Alarms] ([Site ID], [Device No], [Alarm Category], [Alarm Type], "
                            "[Alarm Text], [LED], [BEEP]) VALUES (3, 0, '05', ?, ?, -1, 0)"),
             {QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Label %1").arg(i)});
    SiteSEtupADOR::LoadCustomAlarms(3);
    // The category text '05' becomes the number 5. Five rows match, yet the first is what element
    // 1 holds and element 2 stays empty.
    EXPECT_EQ(CustomAlarmLabels()[1].DeviceType, 5);
    EXPECT_EQ(CustomAlarmLabels()[1].AlarmType, 1);
    EXPECT_EQ(CustomAlarmLabels()[1].LED, -1);
    EXPECT_EQ(CustomAlarmLabels()[1].BEEP, 0);
    EXPECT_EQ(CustomAlarmLabels()[2].DeviceType, 0);
}

TEST_F(SiteHelpers, EditRecordsetsStandOnTheSiteRow)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (51, 'One'), (52, 'Two')"));
    Recordset rs;
    ASSERT_TRUE(SiteSEtupADOR::OpenSiteSetupForEdit(52, rs));
    ASSERT_FALSE(rs.eof());
    rs.setValue(QStringLiteral("[Label]"), QStringLiteral("Second"));
    // setValue alone does not finish the edit; update writes it, and only to the row of site 52.
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 52")).toString(), "Second");
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 51")).toString(), "One");
    Recordset none;
    // Opening succeeds even when the site has no row, so a caller must test eof before it sets a
    // value.
    ASSERT_TRUE(SiteSEtupADOR::OpenSiteSetupForEdit(53, none));
    EXPECT_TRUE(none.eof());
}
