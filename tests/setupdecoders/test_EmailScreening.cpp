/*
 * Checks which waiting alarm rows of a site are kept for e-mail and which are marked as not to be
 * sent. The fixture builds a small group tree with alarm rows in different states; the tests then
 * change the server name, the assignments or the tree, run ScreenAlarmsForEmail and read the marks
 * back. A row at 0 stays 0 when the site qualifies and becomes 3 when it does not, while rows at 1
 * and 2 are left as they are.
 */
#include "EmailScreening.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"

namespace {
constexpr qint32 kScreenedSite = 40;
}

// Site 40 sits in group 17, under group 5, under the root 2; site 41 is its neighbour in group 17.
class EmailScreening : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // Rows with site 0 describe a group and its parent; the others place a site in a group.
        // Group 17 therefore has three rows, and only the one with site 0 leads on to 5.
        ASSERT_TRUE(exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES "
                         "(2, 0, 0), (5, 2, 0), (17, 5, 0), (17, 0, 40), (17, 0, 41)"));
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Site Set Up Collected]) VALUES (40, 'S40', -1), (41, 'S41', -1)"));
        // These become rows 1 to 4, the numbers marks() reads; site 41's row comes after them.
        for (int state : {0, 0, 1, 2})
            ASSERT_TRUE(exec("INSERT INTO [Alarm Data] ([Site ID], [Sent To Email Engine]) VALUES (40, ?)", {state}));
        ASSERT_TRUE(exec("INSERT INTO [Alarm Data] ([Site ID], [Sent To Email Engine]) VALUES (41, 0)"));
    }
    void setServer(const QString &name)
    {
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("Email"), QStringLiteral("ServerName"), name);
    }
    void assign(const char *type, qint32 id)
    {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(exec("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup) "
                         "VALUES (?, ?, 'Leaks', 'Office')", {QString::fromLatin1(type), id}));
    }
    // The marks of site 40's rows, in row order.
    QString marks()
    {
        QStringList m;
        for (int id = 1; id <= 4; ++id)
            m << scalar("SELECT [Sent To Email Engine] FROM [Alarm Data] WHERE [ID] = ?", {id}).toString();
        return m.join(QLatin1Char(','));
    }
};

// A site qualifies when a server is named, its set-up has been collected, and it or a group above
// it has an assignment. Each "3,3" case breaks just one of these; the last shows that a
// neighbour's assignment in the same group does not count.
TEST_F(EmailScreening, DecisionRule)
{
    const struct { const char *name; const char *server; const char *type; qint32 id; int collected; const char *want; } cases[] = {
        {"no server", "", "S", 40, -1, "3,3,1,2"},
        {"site assignment", "smtp.example", "S", 40, -1, "0,0,1,2"},
        {"grandparent group", "smtp.example", "G", 5, -1, "0,0,1,2"},
        {"root group", "smtp.example", "G", 2, -1, "0,0,1,2"},
        {"set-up not collected", "smtp.example", "S", 40, 0, "3,3,1,2"},
        {"other site's assignment", "smtp.example", "S", 41, -1, "3,3,1,2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM SiteToAlarmGroupToEmailGroupAssociation");
        // Puts back the rows an earlier case may have turned to 3, so that the marks read below
        // come from this case.
        exec("UPDATE [Alarm Data] SET [Sent To Email Engine] = 0 WHERE [ID] IN (1, 2)");
        exec("UPDATE [Site Setup] SET [Site Set Up Collected] = ? WHERE [Site ID] = 40", {c.collected});
        setServer(QString::fromLatin1(c.server));
        assign(c.type, c.id);
        General::ScreenAlarmsForEmail(kScreenedSite);
        EXPECT_EQ(marks(), c.want);
        // Screening one site must not touch its neighbour's waiting row.
        EXPECT_EQ(scalar("SELECT [Sent To Email Engine] FROM [Alarm Data] WHERE [Site ID] = 41").toInt(), 0);
    }
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(EmailScreening, SitesOutsideTheTreeOrWithoutASetupRowAreNeverEmailed)
{
    setServer(QStringLiteral("smtp.example"));
    assign("S", 40);
    exec("DELETE FROM [Site Setup] WHERE [Site ID] = 40");
    General::ScreenAlarmsForEmail(kScreenedSite);
    EXPECT_EQ(marks(), "3,3,1,2");
    // Without this reset the 3s of the first screening would satisfy the last check.
    exec("UPDATE [Alarm Data] SET [Sent To Email Engine] = 0 WHERE [ID] IN (1, 2)");
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Site Set Up Collected]) VALUES (40, 'S40', -1)");
    // The site keeps its own assignment and its set-up row, yet without a place in a group it does
    // not qualify.
    exec("DELETE FROM [Group Data] WHERE [Site ID] = 40");
    EXPECT_FALSE(General::areSiteAndAncestorsConfiguredForEmail(kScreenedSite));
    General::ScreenAlarmsForEmail(kScreenedSite);
    EXPECT_EQ(marks(), "3,3,1,2");
}

TEST_F(EmailScreening, AncestorListAndBrokenTree)
{
    EXPECT_EQ(General::getAncestorGroupIds(2), "2");
    // The list begins with the group asked for and climbs to the root: 17, its parent 5, then 2.
    EXPECT_EQ(General::getAncestorGroupIds(17), "17,5,2");
    EXPECT_TRUE(env().prompts.isEmpty());

    // Group 5's row is missing: the walk stops with the root, reported once.
    exec("DELETE FROM [Group Data] WHERE [Group ID] = 5");
    // Group 17 still names 5 as its parent, but 5 has no row to go on from, so it is left out and
    // the root closes the list.
    EXPECT_EQ(General::getAncestorGroupIds(17), "17,2");
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("Error In Ancestor Group ID List - Verify [Group Data] Table"));
    EXPECT_TRUE(env().prompts[0].contains("-2147220504"));
    EXPECT_TRUE(env().prompts[0].contains("General"));
    setServer(QStringLiteral("smtp.example"));
    assign("G", 17); // walked before the break: still counts
    EXPECT_TRUE(General::areSiteAndAncestorsConfiguredForEmail(kScreenedSite));
}

TEST_F(EmailScreening, AGroupCycleEndsTheWalk)
{
    // Now 17 leads to 5 and 5 back to 17. The walk has to notice the repeat, add the root and
    // report once instead of running forever.
    exec("UPDATE [Group Data] SET [Parent Group ID] = 17 WHERE [Group ID] = 5 AND [Site ID] = 0");
    EXPECT_EQ(General::getAncestorGroupIds(17), "17,5,2");
    EXPECT_EQ(env().prompts.size(), 1);
    setServer(QStringLiteral("smtp.example"));
    General::ScreenAlarmsForEmail(kScreenedSite);
    EXPECT_EQ(marks(), "3,3,1,2");
}

TEST_F(EmailScreening, ADatabaseFailureLeavesTheRowsToBeScreenedAgain)
{
    setServer(QStringLiteral("smtp.example"));
    assign("S", 40);
    // With the table out of reach the assignment query fails. A failed lookup must not be taken
    // for a "no", so the rows stay at 0.
    exec("ALTER TABLE SiteToAlarmGroupToEmailGroupAssociation RENAME TO AssignmentsAway");
    General::ScreenAlarmsForEmail(kScreenedSite);
    EXPECT_EQ(marks(), "0,0,1,2");
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("areSiteAndAncestorsConfiguredForEmail"));
    // Once the database answers again, the next screening decides.
    exec("ALTER TABLE AssignmentsAway RENAME TO SiteToAlarmGroupToEmailGroupAssociation");
    // With the set-up still collected the marks would stay 0,0 and look as if nothing had run; the
    // change makes the expected result 3,3.
    exec("UPDATE [Site Setup] SET [Site Set Up Collected] = 0 WHERE [Site ID] = 40");
    General::ScreenAlarmsForEmail(kScreenedSite);
    EXPECT_EQ(marks(), "3,3,1,2");
}

TEST_F(EmailScreening, FirstCollectAndServerSetting)
{
    EXPECT_FALSE(General::IsEmailServerConfigured());
    setServer(QStringLiteral("mail"));
    EXPECT_TRUE(General::IsEmailServerConfigured());
    EXPECT_FALSE(General::SiteFirstManualDataCollect(40));
    // Site 99 has no set-up row and counts as a first collect; site 40 is already marked as
    // collected.
    EXPECT_TRUE(General::SiteFirstManualDataCollect(99));
}
