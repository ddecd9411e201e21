/*
 * Deletes groups through DeleteGroupSetup and compares the tables involved before and after. The
 * helpers give each group and site its rows, and snapshot() folds five tables into one string, so
 * a row too many or too few anywhere shows up. The tests cover a subtree with a cycle, a group
 * without sites, a very deep chain and a deletion that fails halfway and has to leave everything
 * as it was.
 */
#include "GroupRecords.h"
#include "OmbrixADODB.h"
#include "QueueFixture.h"

class GroupDeletion : public QueueTest {
protected:
    // The link row with Site ID 0 ties the group to its parent; a site's row instead repeats its
    // own group as the parent.
    void group(qint32 id, qint32 parent)
    {
        exec("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)", {id, QString("Group %1").arg(id)});
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)", {id, parent});
    }
    // Leaves a trace in the setup, link, assignment and queue tables, which a deletion has to deal
    // with one by one.
    void site(qint32 id, qint32 inGroup)
    {
        addSite({id, 3, "2", "0", -1});
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)", {inGroup, inGroup, id});
        exec("INSERT INTO [SiteToAlarmGroupToEmailGroupAssociation] ([SiteOrGroupType], [SiteOrGroupID], [AlarmGroup],"
             " [EmailGroup]) VALUES ('S', ?, 'a', 'e')", {id});
        addQueueRow(id, "2026-12-01 00:00:00");
    }
    void assignGroup(qint32 id)
    {
        exec("INSERT INTO [SiteToAlarmGroupToEmailGroupAssociation] ([SiteOrGroupType], [SiteOrGroupID], [AlarmGroup],"
             " [EmailGroup]) VALUES ('G', ?, 'a', 'e')", {id});
    }
    // The parts between the '#' signs are links, group ids, sites as id:Remove:collection type,
    // assignments, and queue rows as site:in process. group_concat over no rows is NULL and would
    // turn the whole string NULL, hence the IFNULL around each part.
    QString snapshot()
    {
        return scalar("SELECT IFNULL((SELECT group_concat(x) FROM (SELECT [Group ID] || '/' || [Parent Group ID] || '/' || [Site ID] x"
                      " FROM [Group Data] ORDER BY [ID])), '') || '#' ||"
                      " IFNULL((SELECT group_concat([Group ID]) FROM [Group Setup Information]), '') || '#' ||"
                      " IFNULL((SELECT group_concat([Site ID] || ':' || [Remove] || ':' || [Collection Type Id]) FROM [Site Setup]), '') || '#' ||"
                      " IFNULL((SELECT group_concat(x) FROM (SELECT [SiteOrGroupType] || [SiteOrGroupID] x FROM [SiteToAlarmGroupToEmailGroupAssociation] ORDER BY 1)), '') || '#' ||"
                      " IFNULL((SELECT group_concat([Site ID] || ':' || [Poll in Process]) FROM [Polling Queue]), '')")
            .toString();
    }
};

TEST_F(GroupDeletion, ASubtreeWithACycleAndSitesOnEveryLevel)
{
    // 40000 under the root; 40001 and 40002 below it; 40003 below 40001, which also links back up
    // to 40000 (a cycle). Sites on every level; group 50 and site 90 lie outside.
    group(40000, 2);
    group(40001, 40000);
    group(40002, 40000);
    group(40003, 40001);
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (40000, 40003, 0)");
    group(50, 2);
    site(70000, 40000);
    site(70001, 40001);
    site(70002, 40002);
    site(70003, 40003);
    site(90, 50);
    // A second queue row for the site, marked as in process. It has to survive with its due time,
    // while the idle row from site() goes.
    const qint64 busy = addQueueRow(70003, "2026-12-01 00:00:00", "5", "1", 0, 3, 1, 1);
    assignGroup(40001);
    assignGroup(40003);
    assignGroup(50);

    // The empty entry stands for a list without sites; it must not remain in front of the ids
    // found.
    QStringList removed{""};
    ASSERT_TRUE(SiteSEtupADOR::DeleteGroupSetup(40000, removed));
    EXPECT_EQ(removed, QStringList({"70000", "70001", "70002", "70003"}));
    // The deleted sites keep their setup rows but change from 0:3 to 1:0, that is Remove set and
    // no collection type. Group 50 and site 90 are untouched.
    EXPECT_EQ(snapshot(), "50/2/0,50/50/90#1,2,50#1:0:0,70000:1:0,70001:1:0,70002:1:0,70003:1:0,90:0:3#G50,S90#90:0,70003:1");
    EXPECT_EQ(dueOf(busy), "2026-12-01 00:00:00");
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(GroupDeletion, AnEmptyGroupLeavesTheCallersListAlone)
{
    group(60, 2);
    group(61, 2);
    assignGroup(60);
    QStringList removed{"", "keep"};
    ASSERT_TRUE(SiteSEtupADOR::DeleteGroupSetup(60, removed));
    // Without a removed site even the leading empty entry stays.
    EXPECT_EQ(removed, QStringList({"", "keep"}));
    EXPECT_EQ(snapshot(), "61/2/0#1,2,61#1:0:0##");
}

TEST_F(GroupDeletion, MoreThanAThousandGroupsDeep)
{
    // A chain of 1,101 groups, 100 to 1200, with the one site at the very bottom. Two label rows
    // remain at the end, those of groups 1 and 2.
    group(100, 2);
    for (int g = 101; g <= 1200; ++g)
        group(g, g - 1);
    site(5000, 1200);
    QStringList removed{""};
    ASSERT_TRUE(SiteSEtupADOR::DeleteGroupSetup(100, removed));
    EXPECT_EQ(removed, QStringList({"5000"}));
    EXPECT_EQ(count("[Group Data]"), 0);
    EXPECT_EQ(count("[Group Setup Information]"), 2);
}

TEST_F(GroupDeletion, AFailureLeavesNoOrphanedGroups)
{
    group(70, 2);
    group(71, 70);
    site(80, 71);
    const QString before = snapshot();
    // Refuses the deletion of label rows, so work already done on links, sites and queue has to be
    // undone as well.
    exec("CREATE TRIGGER no_label_delete BEFORE DELETE ON [Group Setup Information] BEGIN SELECT RAISE(ABORT, 'busy'); END");
    QStringList removed{""};
    EXPECT_FALSE(SiteSEtupADOR::DeleteGroupSetup(70, removed));
    EXPECT_EQ(removed, QStringList({""}));
    EXPECT_EQ(snapshot(), before);
    // Nine pauses lie between ten attempts, and one report follows the last.
    EXPECT_EQ(env().pauses.size(), 9);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().contains(" Function Name: DeleteGroupSetup"));
}
