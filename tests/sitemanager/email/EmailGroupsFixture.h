/*
 * Seeds the address book, e-mail group, membership and assignment tables by plain SQL and reads
 * them back as sorted rows, so a test can compare what a window saved with what was there before.
 * SetUp hands a recording overview to EmailOverviewLink. TearDown deletes the windows first, then
 * withdraws the overview, and leaves the base fixture to last.
 */
#pragma once
// The address book and e-mail groups windows on a real database, with the real ombrix_eMS's lock.
#include "EmailFixture.h"
#include "EmailOverviewLink.h"
#include <QApplication>
#include <QPointer>
#include <QWidget>

class RecordingOverview : public IEmailOverview {
public:
    QStringList calls;
    void GetSiteAlarmEmailData() override { calls << "GetSiteAlarmEmailData"; }
    void Show() override { calls << "Show"; }
};

class EmailGroupsTest : public EmailTest {
protected:
    static constexpr int kOK = 1, kCancel = 2, kYes = 6, kNo = 7;
    void SetUp() override
    {
        EmailTest::SetUp();
        // A skip inside the base SetUp only returns here, so it has to be asked for before going
        // on.
        if (!IsSkipped())
            EmailOverviewLink::setOverview(&overview);
    }
    void TearDown() override
    {
        // Collected first: deleting a window deletes its menus, which are in the list too.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmAddressBook" || w->objectName() == "frmEmailGroups")
                windows << w;
        // QPointer turns null if deleting one window takes another listed one with it, and
        // deleting null does nothing.
        qDeleteAll(windows);
        EmailOverviewLink::setOverview(nullptr);
        EmailTest::TearDown();
    }
    void contact(const QString &name, const QString &address, const QString &company = {}, const QString &phone = {})
    {
        exec("INSERT INTO EmailList (ContactName, EmailAddress, CompanyName, PhoneNumber) VALUES (?, ?, ?, ?)",
             {name, address, company, phone});
    }
    // A group with members given as {name, address}.
    void group(const QString &name, const QList<QStringList> &members = {})
    {
        exec("INSERT INTO UserDefinedEmailGroups (EmailGroup) VALUES (?)", {name});
        for (const QStringList &m : members)
            exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES (?, ?, ?)",
                 {m[1], m[0], name});
    }
    void assign(const QString &type, qint64 id, const QString &alarmGroup, const QString &emailGroup)
    {
        exec("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, AlarmGroup, "
             "EmailGroup) VALUES (?, ?, ?, ?)", {type, id, alarmGroup, emailGroup});
    }
    QStringList contactRows() { return rows("SELECT EmailAddress, ContactName, CompanyName, PhoneNumber FROM EmailList"); }
    QStringList groupRows() { return rows("SELECT EmailGroup FROM UserDefinedEmailGroups"); }
    QStringList memberRows() { return rows("SELECT EmailGroup, ContactName, EmailAddress FROM UserDefinedEmailList"); }
    QStringList assignRows()
    {
        return rows("SELECT SiteOrGroupType, SiteOrGroupID, AlarmGroup, EmailGroup FROM "
                    "SiteToAlarmGroupToEmailGroupAssociation");
    }
    // Each part is sorted and the order is fixed, so one comparison shows a change in any of the
    // four tables.
    QStringList tables() { return contactRows() + groupRows() + memberRows() + assignRows(); }
    void answerAll(int button)
    {
        env().answer = [button](const QString &, int) { return button; };
    }
    // The lock is free: taken and given back at once.
    void expectLockFree()
    {
        // Needs connectSender() first, as object() is used unchecked.
        EXPECT_EQ(EmailEngine::object()->ConfigLock().value, 1);
        EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1);
    }
    template <typename W> static W *shown()
    {
        // A closed window can still be listed while it waits for deletion, hence the visibility
        // test.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<W *>(w); found && found->isVisible())
                return found;
        return nullptr;
    }

    RecordingOverview overview;
};
