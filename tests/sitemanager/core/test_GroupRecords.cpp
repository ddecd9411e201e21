/*
 * Exercises the records that form the site tree: label rows of groups, and link rows that place a
 * group below its parent or a site in its group. Groups are added, renamed and moved, sites are
 * moved and unlinked, and links() shows the resulting rows as short strings. Failures are forced
 * with triggers, to see that a site keeps its old place and that the retries come to an end.
 */
#include "GroupRecords.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QSqlQuery>

class GroupRecords : public OmbrixTest {
protected:
    // "group/parent/site" of every [Group Data] row, in table order.
    QStringList links(const QString &where = "1")
    {
        QStringList out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.exec("SELECT [Group ID], [Parent Group ID], [Site ID] FROM [Group Data] WHERE " + where + " ORDER BY [ID]");
        while (q.next())
            out << QString("%1/%2/%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
};

TEST_F(GroupRecords, AddingGroupsAndTheirLinks)
{
    const qint32 a = ombrixdb::AppendGroupSetup("Region North");
    // Groups 1 and 2 exist beforehand, so a new id has to lie above them.
    ASSERT_GT(a, 2);
    ombrixdb::AppendGroupData(a, 2, 0);
    // 62 characters, of which the first 60 are stored; the closing X must be gone.
    const qint32 b = ombrixdb::AppendGroupSetup(QString(61, 'g') + "X");
    ASSERT_GT(b, a);
    ombrixdb::AppendGroupData(b, a, 0);
    EXPECT_EQ(scalar("SELECT [Label] FROM [Group Setup Information] WHERE [Group ID] = ?", {b}).toString(), QString(60, 'g'));
    EXPECT_EQ(links(), QStringList({QString("%1/2/0").arg(a), QString("%1/%2/0").arg(b).arg(a)}));

    // A label another group has (case ignored): -1 at once, no row, no retry, no report.
    const int groups = count("[Group Setup Information]");
    EXPECT_EQ(ombrixdb::AppendGroupSetup("REGION NORTH"), -1);
    EXPECT_EQ(count("[Group Setup Information]"), groups);
    EXPECT_TRUE(env().pauses.isEmpty());
    EXPECT_TRUE(env().prompts.isEmpty());

    // Renaming cuts in the same way: 7 + 70 = 77 characters become 60.
    SiteSEtupADOR::ModifyGroupSetup(a, "Region " + QString(70, 'n'));
    EXPECT_EQ(scalar("SELECT [Label] FROM [Group Setup Information] WHERE [Group ID] = ?", {a}).toString().size(), 60);
}

TEST_F(GroupRecords, AppendGroupSetupGivesUpAfterTenFailures)
{
    exec("CREATE TRIGGER no_group BEFORE INSERT ON [Group Setup Information] BEGIN SELECT RAISE(ABORT, 'busy'); END");
    // -2 stands for a database that kept failing, unlike the -1 for a label already taken, which
    // isn't retried.
    EXPECT_EQ(ombrixdb::AppendGroupSetup("Any"), -2);
    EXPECT_EQ(env().pauses.size(), 9);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().contains(" Module Name: ombrixDB"));
    EXPECT_TRUE(env().prompts.first().contains(" Function Name: AppendGroupSetup"));
}

TEST_F(GroupRecords, MovingSitesAndGroups)
{
    // Wide ids: a site and groups above the 16-bit range.
    SiteSEtupADOR::UpdateSiteGroup(70001, 40000);
    EXPECT_EQ(links(), QStringList({"40000/40000/70001"}));
    // The move replaces the site's link; a second row would show the site in two groups.
    SiteSEtupADOR::UpdateSiteGroup(70001, 2);
    EXPECT_EQ(links(), QStringList({"2/2/70001"}));

    ombrixdb::AppendGroupData(40000, 2, 0);
    ombrixdb::AppendGroupData(40001, 40000, 0);
    ombrixdb::AppendGroupData(40000, 40000, 9);
    // Changes just the group's own row, the one with Site ID 0. The child 40001 and site 9 still
    // refer to 40000 and so move along with it.
    SiteSEtupADOR::UpdateGroupGroup(40000, 50000);
    EXPECT_EQ(links("[Group ID] <> 2"), QStringList({"40000/50000/0", "40001/40000/0", "40000/40000/9"}));
    const QStringList before = links();
    SiteSEtupADOR::UpdateGroupGroup(123, 2); // no group row: nothing
    SiteSEtupADOR::RemoveSiteGroupData(0);   // never a group's own row
    EXPECT_EQ(links(), before);
    SiteSEtupADOR::RemoveSiteGroupData(9);
    EXPECT_EQ(links("[Site ID] = 9"), QStringList());
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(GroupRecords, AMoveThatFailsKeepsTheSiteInTheTree)
{
    SiteSEtupADOR::UpdateSiteGroup(5, 3);
    exec("CREATE TRIGGER no_link BEFORE INSERT ON [Group Data] BEGIN SELECT RAISE(ABORT, 'busy'); END");
    // The trigger refuses the new link. The old one, 3/3/5, has to stand, or the site would belong
    // to no group and drop out of the tree.
    SiteSEtupADOR::UpdateSiteGroup(5, 4);
    EXPECT_EQ(links(), QStringList({"3/3/5"}));
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().contains(" Function Name: UpdateSiteGroup"));
}

TEST_F(GroupRecords, AssignmentsOfOneNodeOnly)
{
    exec("INSERT INTO [SiteToAlarmGroupToEmailGroupAssociation] ([SiteOrGroupType], [SiteOrGroupID], [AlarmGroup], [EmailGroup])"
         " VALUES ('S', 7, 'a', 'e'), ('S', 7, 'b', 'e'), ('G', 7, 'a', 'e'), ('S', 8, 'a', 'e')");
    SiteSEtupADOR::DeleteAlarmEmailAssociation("S", 7);
    // The type is compared as a plain value, so this text matches no row. Left over are group 7,
    // which shares its number with site 7, and site 8.
    SiteSEtupADOR::DeleteAlarmEmailAssociation("S' OR '1'='1", 8);
    EXPECT_EQ(count("[SiteToAlarmGroupToEmailGroupAssociation]"), 2);
    EXPECT_EQ(count("[SiteToAlarmGroupToEmailGroupAssociation]", "[SiteOrGroupType] = 'S' AND [SiteOrGroupID] = 7"), 0);
}
