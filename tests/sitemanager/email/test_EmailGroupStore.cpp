// The e-mail groups' store on a real database, saved under the real ombrix_eMS's lock.
#include "EmailFixture.h"
#include "EmailGroupStore.h"
#include "OmbrixADODB.h"

class EmailGroupStoreTest : public EmailTest {
protected:
    void contact(const QString &name, const QString &address)
    {
        exec("INSERT INTO EmailList (ContactName, EmailAddress) VALUES (?, ?)", {name, address});
    }
    void group(const QString &name, const QList<QStringList> &members = {})
    {
        exec("INSERT INTO UserDefinedEmailGroups (EmailGroup) VALUES (?)", {name});
        for (const QStringList &m : members)
            exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES (?, ?, ?)",
                 {m[1], m[0], name});
    }
    QStringList memberRows() { return rows("SELECT EmailGroup, ContactName, EmailAddress FROM UserDefinedEmailList"); }
    QStringList assignRows()
    {
        return rows("SELECT SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup FROM "
                    "SiteToAlarmGroupToEmailGroupAssociation");
    }
};

// Members, groups and assignments load; one address under two names is two members; members
// without their group or contact are skipped; the save writes back exactly the working sets.
TEST_F(EmailGroupStoreTest, LoadsSkipsBrokenRowsAndSavesTheWorkingSets)
{
    contact("Ann", "ann@example.test");
    contact("Ann Office", "ann@example.test");
    contact("Bob", "bob@example.test");
    group("Drivers", {{"Ann", "ann@example.test"}, {"Ann Office", "ann@example.test"}});
    group("Empty");
    exec("PRAGMA foreign_keys = OFF"); // rows left by a tool that did not keep the references
    exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('x@example.test', 'X', 'Drivers')");
    exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('bob@example.test', 'Bob', 'Gone')");
    exec("PRAGMA foreign_keys = ON");
    exec("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup) "
         "VALUES ('S', 70000, 'Tanks', 'Drivers'), ('G', 2, 'Tanks', 'Empty'), ('G', 2, 'TANKS', 'empty')");

    QList<EmailGroupStore::Member> shown;
    ASSERT_TRUE(EmailGroupStore::LoadUserEmailRows(shown));
    EXPECT_EQ(shown.size(), 4);
    EmailGroupStore::WorkingSets sets;
    EmailGroupStore::ReadWorkingSets(sets);
    EXPECT_EQ(sets.groups.size(), 2 + 2);
    EXPECT_EQ(sets.associations.size(), 3); // assignments differing in letter case are two
    ASSERT_EQ(sets.skipped.size(), 2);
    EXPECT_TRUE(sets.skipped.join('\n').contains("contact"));
    // The same member again, in other letter case, stays one member.
    EXPECT_FALSE(sets.groups.add({"ANN@example.test", "ann", "drivers"}));

    // Bob joins Empty, Drivers goes with its assignment.
    sets.groups.add({"bob@example.test", "Bob", "Empty"});
    for (const clsUserDefinedEmailList &m : sets.groups.items())
        if (m.EmailGroup == "Drivers")
            sets.groups.remove(m.key());
    sets.associations.remove(clsSiteAlarmEmailAssociation{"S", 70000, "Tanks", "Drivers"}.key());
    connectSender();
    // Twice: the second save works from what the first wrote. The rows the read skipped stay
    // (the orphan of Drivers goes with its group).
    for (int save = 0; save < 2; ++save) {
        EXPECT_EQ(EmailGroupStore::Save(sets), EmailGroupStore::SaveOutcome::Saved);
        EXPECT_EQ(rows("SELECT EmailGroup FROM UserDefinedEmailGroups"), QStringList({"Empty"}));
        EXPECT_EQ(memberRows(), QStringList({"Empty|Bob|bob@example.test", "Gone|Bob|bob@example.test"}));
        EXPECT_EQ(assignRows(), QStringList({"G|2|TANKS|empty", "G|2|Tanks|Empty"}));
    }
    EXPECT_EQ(EmailEngine::object()->ConfigLock().value, 1); // given back
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);

    // Deleting a contact deletes its memberships.
    exec("DELETE FROM EmailList WHERE ContactName = 'Bob'");
    EXPECT_TRUE(memberRows().isEmpty());
}

// A failing step rolls the whole rewrite back; a Cancel at the lock prompt writes nothing.
TEST_F(EmailGroupStoreTest, AFailedStepOrACancelLeavesTheTablesAsTheyWere)
{
    contact("Ann", "ann@example.test");
    group("Drivers", {{"Ann", "ann@example.test"}});
    exec("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup) "
         "VALUES ('S', 1, 'Tanks', 'Drivers')");
    EmailGroupStore::WorkingSets sets;
    EmailGroupStore::ReadWorkingSets(sets);
    sets.groups.add({QString(), QString(), "Office"});
    connectSender();
    // The groups are written after every deletion: a failure there must undo those too.
    exec("CREATE TRIGGER fail_groups BEFORE INSERT ON UserDefinedEmailGroups "
         "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_EQ(EmailGroupStore::Save(sets), EmailGroupStore::SaveOutcome::NotSaved);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("injected"));
    EXPECT_EQ(rows("SELECT EmailGroup FROM UserDefinedEmailGroups"), QStringList({"Drivers"}));
    EXPECT_EQ(memberRows(), QStringList({"Drivers|Ann|ann@example.test"}));
    EXPECT_EQ(assignRows(), QStringList({"S|1|Tanks|Drivers"}));
    exec("DROP TRIGGER fail_groups");

    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1); // another holder
    env().prompts.clear();
    env().answer = [](const QString &, int) { return 2; }; // Cancel
    EXPECT_EQ(EmailGroupStore::Save(sets), EmailGroupStore::SaveOutcome::Cancelled);
    EXPECT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(rows("SELECT EmailGroup FROM UserDefinedEmailGroups"), QStringList({"Drivers"}));
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 0); // no lock of the save's left
}
