// The address book driven through its controls on a real database, saved under the real
// ombrix_eMS's configuration lock.
#include "EmailGroupsFixture.h"
#include "StringTable.h"
#include "frmAddressBook.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Keeps a plain pointer to the window opened last; open() has to come before listed(),
// selectContact() and type(), which all go through it. The fixture does not own the window:
// EmailGroupsTest::TearDown deletes what is still there.
class AddressBook : public EmailGroupsTest {
protected:
    frmAddressBook &open(const QString &formName = QStringLiteral("frmEmailOverview"))
    {
        window = frmAddressBook::Open(nullptr, formName);
        return *window;
    }
    // The list as "address|name|company|phone", in list order.
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < window->lvwAddressBook->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = window->lvwAddressBook->topLevelItem(i);
            out << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join('|');
        }
        return out;
    }
    void selectContact(const QString &address, const QString &name)
    {
        for (int i = 0; i < window->lvwAddressBook->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = window->lvwAddressBook->topLevelItem(i);
            // Both address and name are compared, case included, because two contacts may share an
            // address, as Ann and Ann Office do.
            if (item->text(0) == address && item->text(1) == name) {
                window->lvwAddressBook->setCurrentItem(item);
                return;
            }
        }
        // This marks the test as failed but does not stop it; the steps after it then act on
        // whatever was selected before.
        ADD_FAILURE() << "no contact " << address.toStdString();
    }
    void type(const QString &address, const QString &name, const QString &company = {}, const QString &phone = {})
    {
        const std::pair<QLineEdit *, QString> boxes[] = {{window->txtEmailAddress, address},
                                                         {window->txtName, name},
                                                         {window->txtCompanyName, company},
                                                         {window->txtPhoneNumber, phone}};
        for (const auto &[box, text] : boxes) {
            box->clear();
            QTest::keyClicks(box, text);
        }
    }
    // Ann in two groups, Bob in one.
    void twoGroups()
    {
        contact("Ann", "ann@example.test", "Acme", "555-1");
        contact("Bob", "bob@example.test");
        group("Drivers", {{"Ann", "ann@example.test"}, {"Bob", "bob@example.test"}});
        group("Office", {{"Ann", "ann@example.test"}});
    }

    frmAddressBook *window = nullptr;
};

// Contacts typed in: each check of the address and the name, and the duplicate rule.
TEST_F(AddressBook, AddsContactsAndRefusesBadInput)
{
    frmAddressBook &w = open();
    EXPECT_EQ(w.windowTitle(), StringTable::text(2611));
    for (QPushButton *b : {w.cmdAddorUpdate, w.cmdRemove, w.cmdClear, w.cmdSave})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w.txtEmailAddress->maxLength(), 255);
    EXPECT_EQ(w.txtName->maxLength(), 50);
    EXPECT_EQ(w.txtPhoneNumber->maxLength(), 48);

    const struct {
        QString address, name;
        int message; // 0: none
        QString added; // the new list row, empty: none
    } cases[] = {
        {"ann@example.test", "  Ann  ", 0, "ann@example.test|Ann| Acme |555 "},
        {"", "Bob", 2507, ""},
        {"@example.test", "Bob", 2514, ""},
        {"bob@example", "Bob", 2514, ""},
        {"bob@.test", "Bob", 2514, ""},
        {"x@y.z", "", 2508, ""},
        {"ANN@Example.test", "ann", 2501, ""},
        {"ann@example.test", "Ann Office", 0, "ann@example.test|Ann Office| Acme |555 "},
        {"  bob  ", "Bob", 0, "bob|Bob| Acme |555 "}, // no "@": taken as typed
        {"a@b@c.d.e", "Multi", 0, "a@b@c.d.e|Multi| Acme |555 "},
    };
    QStringList expected;
    for (const auto &c : cases) {
        env().prompts.clear();
        type(c.address, c.name, " Acme ", "555 ");
        const std::string what = c.address.toStdString();
        // The button does not wait for valid input: it is on even with an empty address or name,
        // and the click reports the fault.
        EXPECT_TRUE(w.cmdAddorUpdate->isEnabled()) << what;
        w.cmdAddorUpdate->click();
        EXPECT_EQ(env().prompts, c.message ? QStringList{StringTable::text(c.message)} : QStringList()) << what;
        if (!c.added.isEmpty())
            expected << c.added;
        // Both sides are sorted because the contacts are added in another order than the list
        // shows them.
        QStringList shownRows = listed(), sorted = expected;
        shownRows.sort();
        sorted.sort();
        EXPECT_EQ(shownRows, sorted) << what;
        // The address box is emptied after an add, but a refused address such as "bob@example"
        // stays there to be corrected.
        EXPECT_EQ(w.txtEmailAddress->text().isEmpty(), !c.added.isEmpty() || c.address.isEmpty()) << what;
        // Asking the window rather than the application gives an answer even when the window is
        // not the active one.
        EXPECT_EQ(w.focusWidget(), w.txtEmailAddress) << what;
    }
    EXPECT_TRUE(w.model().changesPending());
    EXPECT_TRUE(w.cmdSave->isEnabled());

    // Opening, checking and adding worked without a sender; the save needs one for its lock.
    connectSender();
    w.cmdSave->click();
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.model().changesPending());
    // Four of the ten cases were accepted. "Ann Office" sorts before "Ann|" because a blank comes
    // before '|'.
    EXPECT_EQ(contactRows(), QStringList({"a@b@c.d.e|Multi| Acme |555 ", "ann@example.test|Ann Office| Acme |555 ",
                                          "ann@example.test|Ann| Acme |555 ", "bob|Bob| Acme |555 "}));
    expectLockFree();
}

// A contact in two groups takes a new address: after Save both memberships carry it. A refused
// change leaves the contact and its memberships as they were.
TEST_F(AddressBook, UpdateCarriesTheContactsMembershipsOrLeavesThemAlone)
{
    twoGroups();
    frmAddressBook &w = open();
    EXPECT_EQ(listed(), QStringList({"ann@example.test|Ann|Acme|555-1", "bob@example.test|Bob||"}));
    // Contacts and memberships share one collection: Ann and Bob, then Ann in Drivers, Bob in
    // Drivers and Ann in Office make five.
    EXPECT_EQ(w.model().entries().size(), 2 + 3);

    const struct {
        QString address, name;
        // The first and last rows run into Ann's entry, the last one only if case is ignored;
        // "bob@" has nothing after the "@".
        int message;
    } refused[] = {{"ann@example.test", "Ann", 2501}, {"bob@", "Bob", 2514}, {"ANN@example.test", "ann", 2501}};
    for (const auto &r : refused) {
        env().prompts.clear();
        selectContact("bob@example.test", "Bob");
        EXPECT_TRUE(w.updateMode());
        EXPECT_EQ(w.cmdAddorUpdate->text(), StringTable::text(2502));
        EXPECT_TRUE(w.cmdRemove->isEnabled());
        type(r.address, r.name);
        w.cmdAddorUpdate->click();
        EXPECT_EQ(env().prompts, QStringList{StringTable::text(r.message)}) << r.address.toStdString();
        EXPECT_EQ(listed(), QStringList({"ann@example.test|Ann|Acme|555-1", "bob@example.test|Bob||"}));
        EXPECT_EQ(w.model().entries().size(), 5) << r.address.toStdString();
        // The count would stay at five even if Bob's membership had moved to another key, so the
        // old key is looked up too.
        EXPECT_TRUE(w.model().entries().contains(clsAddressBookEntry::keyOf("bob@example.test", "Bob", "Drivers")));
    }
    EXPECT_FALSE(w.model().changesPending());

    env().prompts.clear();
    selectContact("ann@example.test", "Ann");
    EXPECT_EQ(w.txtCompanyName->text(), "Acme");
    // Only address and phone change; the company is typed again because type() would otherwise
    // clear it.
    type("ann@new.test", "Ann", "Acme", "555-2");
    w.cmdAddorUpdate->click();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(listed(), QStringList({"ann@new.test|Ann|Acme|555-2", "bob@example.test|Bob||"}));
    EXPECT_FALSE(w.updateMode());
    EXPECT_FALSE(w.cmdRemove->isEnabled());

    connectSender();
    w.cmdSave->click();
    EXPECT_EQ(contactRows(), QStringList({"ann@new.test|Ann|Acme|555-2", "bob@example.test|Bob||"}));
    // Each membership row holds its own copy of the address, so both of Ann's rows have to change
    // and Bob's must not.
    EXPECT_EQ(memberRows(), QStringList({"Drivers|Ann|ann@new.test", "Drivers|Bob|bob@example.test",
                                         "Office|Ann|ann@new.test"}));
    expectLockFree();
}

// Remove takes the selected contact, whatever the boxes hold, with its memberships.
TEST_F(AddressBook, RemoveTakesTheSelectedContactAndItsMemberships)
{
    twoGroups();
    frmAddressBook &w = open();
    selectContact("ann@example.test", "Ann");
    // The boxes now name Bob while Ann is still selected; a Remove that went by the boxes would
    // take the wrong contact.
    type("bob@example.test", "Bob");
    w.cmdRemove->click();
    EXPECT_EQ(listed(), QStringList({"bob@example.test|Bob||"}));
    // Of five entries Ann and her two memberships go, which leaves Bob and Bob in Drivers.
    EXPECT_EQ(w.model().entries().size(), 2);
    EXPECT_TRUE(w.txtEmailAddress->text().isEmpty());
    connectSender();
    w.cmdSave->click();
    EXPECT_EQ(contactRows(), QStringList({"bob@example.test|Bob||"}));
    EXPECT_EQ(memberRows(), QStringList({"Drivers|Bob|bob@example.test"}));
    // Office has lost its only member but stays as a group.
    EXPECT_EQ(groupRows(), QStringList({"Drivers", "Office"}));
}

// Rows that break the book are skipped and reported; the rest loads.
TEST_F(AddressBook, SkipsRowsThatBreakTheBook)
{
    twoGroups();
    contact("Bad", "bad@nowhere");
    contact("", "noname@example.test");
    // With foreign keys off SQLite accepts members whose group or contact is missing, and it does
    // not recheck existing rows when they are switched on again.
    exec("PRAGMA foreign_keys = OFF");
    exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('ann@example.test', 'Ann', 'Gone')");
    exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('x@example.test', 'X', 'Drivers')");
    exec("PRAGMA foreign_keys = ON");
    frmAddressBook &w = open();
    EXPECT_EQ(listed(), QStringList({"ann@example.test|Ann|Acme|555-1", "bob@example.test|Bob||"}));
    // Two contacts, Bad and the one without a name, and two memberships, Ann in Gone and X in
    // Drivers. They are reported through the model only; no prompt appears.
    ASSERT_EQ(w.model().skipped().size(), 4);
    EXPECT_TRUE(w.model().skipped().join('\n').contains("not valid"));
    EXPECT_TRUE(w.model().skipped().join('\n').contains("its group does not exist"));
    EXPECT_TRUE(w.model().skipped().join('\n').contains("its contact does not exist"));
    EXPECT_TRUE(env().prompts.isEmpty());

    // A save keeps every row it did not load; twice, so the second save works from the first's.
    connectSender();
    QStringList contacts{"ann@example.test|Ann|Acme|555-1", "bob@example.test|Bob||555-2", "bad@nowhere|Bad||",
                         "noname@example.test|||"};
    contacts.sort();
    const QStringList members{"Drivers|Ann|ann@example.test", "Drivers|Bob|bob@example.test", "Drivers|X|x@example.test",
                              "Gone|Ann|ann@example.test", "Office|Ann|ann@example.test"};
    // Both passes type the same phone, so the tables must read the same after each; a save that
    // dropped or doubled the skipped rows would show here.
    for (const QString &phone : {QStringLiteral("555-2"), QStringLiteral("555-2")}) {
        selectContact("bob@example.test", "Bob");
        type("bob@example.test", "Bob", "", phone);
        w.cmdAddorUpdate->click();
        w.cmdSave->click();
        EXPECT_EQ(contactRows(), contacts);
        EXPECT_EQ(memberRows(), members);
    }
    // A contact removed takes only its own memberships, loaded or not.
    selectContact("ann@example.test", "Ann");
    w.cmdRemove->click();
    w.cmdSave->click();
    // Ann's memberships in Drivers and Office go, and so does the skipped one in Gone; X was
    // skipped as well but belongs to another contact.
    EXPECT_EQ(memberRows(), QStringList({"Drivers|Bob|bob@example.test", "Drivers|X|x@example.test"}));
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('\n').toStdString();
}

// Cancel at the lock prompt writes nothing and leaves no lock; a failed step rolls every table
// back and keeps the changes to be saved; a later Save writes them.
TEST_F(AddressBook, CancelOrAFailedStepLeavesTheTablesAsTheyWere)
{
    twoGroups();
    // This row refers to Drivers and must come through the cancelled, the failed and the final
    // save unchanged.
    assign("S", 1, "Tanks", "Drivers");
    connectSender();
    frmAddressBook &w = open();
    selectContact("ann@example.test", "Ann");
    type("ann@new.test", "Ann");
    w.cmdAddorUpdate->click();
    const QStringList before = tables();

    // The test takes the lock itself, so the save is refused and has to ask.
    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1); // another holder
    answerAll(kCancel);
    w.cmdSave->click();
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(2598)});
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.model().changesPending());
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 1); // the other holder's
    EXPECT_EQ(EmailEngine::object()->ConfigRelease().value, 0); // none of the save's

    // Every insert of a member now fails, so whatever the save wrote before that point must be
    // undone for the tables to match the snapshot.
    exec("CREATE TRIGGER fail_members BEFORE INSERT ON UserDefinedEmailList BEGIN SELECT RAISE(ABORT, 'injected'); END");
    env().prompts.clear();
    w.cmdSave->click();
    EXPECT_EQ(tables(), before);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("injected"));
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.model().changesPending());
    expectLockFree();

    exec("DROP TRIGGER fail_members");
    // Nothing is typed again: the change kept from the two earlier attempts is what gets written.
    w.cmdSave->click();
    EXPECT_EQ(memberRows(), QStringList({"Drivers|Ann|ann@new.test", "Drivers|Bob|bob@example.test",
                                         "Office|Ann|ann@new.test"}));
    EXPECT_EQ(assignRows(), QStringList({"S|1|Tanks|Drivers"}));
}

// Closing with changes asks 4818: No leaves the tables, Yes saves; the overview shows again.
TEST_F(AddressBook, ClosingAsksToSaveAndShowsTheOverview)
{
    connectSender();
    // No comes first so that the table is still empty for it; after Yes the saved contact would be
    // counted in the other round.
    for (int answer : {kNo, kYes}) {
        env().prompts.clear();
        overview.calls.clear();
        frmAddressBook &w = open();
        type("new@example.test", "New");
        w.cmdAddorUpdate->click();
        answerAll(answer);
        w.cmdClose->click();
        EXPECT_EQ(env().prompts, QStringList{StringTable::text(4818)});
        EXPECT_EQ(contactRows().size(), answer == kYes ? 1 : 0);
        // The order matters: the overview's data is fetched again before it is shown.
        EXPECT_EQ(overview.calls, QStringList({"GetSiteAlarmEmailData", "Show"}));
        EXPECT_EQ(shown<frmAddressBook>(), nullptr);
        // Deferred deletions wait for an event loop, which this test does not run. Sending them
        // here removes a closed window that awaits deletion before the next round opens another; w
        // must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
