/*
 * Moves the address book between two database tables and one keyed collection. Reading takes
 * contacts first and memberships second, because a membership is accepted only if its contact is
 * already in the collection. Saving compares the working copy with the loaded snapshot, deletes
 * what has gone and writes the rest, all as one callback run by `EmailSetupTables::SaveUnderLock`.
 * Rows skipped on reading are in neither collection, so the comparison never picks them for
 * deletion.
 */
#include "AddressBookStore.h"
#include "OmbrixADODB.h"
#include <QSet>

namespace {
const QString kModule = QStringLiteral("frmAddressBook");
using EmailSetupTables::hasNull;
using EmailSetupTables::skipRow;

// Fills the collection with contacts only; the group of each entry stays unset, which sets it
// apart from a membership. If the table cannot be opened nothing is added, and the snapshot taken
// from this collection then gives a save no contact to delete.
void LoadEmailList(AddressBookCollection &entries, QStringList &skipped)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("EmailList"), rs))
        return;
    const QString routine = QStringLiteral("LoadEmailList");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        clsAddressBookEntry e;
        const QString address = rs.text("EmailAddress"), name = rs.text("ContactName");
        const QString row = QStringLiteral("EmailList (%1, %2)").arg(address, name);
        if (hasNull(rs, {"EmailAddress", "ContactName"}) || address.isEmpty() || name.isEmpty()) {
            skipRow(skipped, kModule, routine, row, QStringLiteral("a column is empty"));
            continue;
        }
        // Checked before the setter is called, so a bad address in the table ends as a logged row
        // and the loop goes on with the next one.
        if (clsAddressBookEntry::checkEmailAddress(address) != clsAddressBookEntry::Address::Good) {
            skipRow(skipped, kModule, routine, row, QStringLiteral("the e-mail address is not valid"));
            continue;
        }
        e.setEmailAddress(address);
        e.setContactName(name);
        e.setCompanyName(rs.text("CompanyName"));
        e.setPhoneNumber(rs.text("PhoneNumber"));
        // Keys compare without regard to letter case, so of two rows that differ only in case the
        // first read is kept and the second is logged.
        if (!entries.add(e))
            skipRow(skipped, kModule, routine, row, QStringLiteral("duplicate"));
    }
    rs.close();
}

// The names are case-folded here and again at the lookup, so a membership of "Night Shift" finds a
// group stored as "night shift". The set is empty if the table cannot be opened, and then no
// membership is loaded.
QSet<QString> groupNames()
{
    QSet<QString> names;
    Recordset rs;
    if (OmbrixADODB::OpenTable(QStringLiteral("UserDefinedEmailGroups"), rs)) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names.insert(rs.text("EmailGroup").toCaseFolded());
        rs.close();
    }
    return names;
}

void LoadUserDefinedEmailList(AddressBookCollection &entries, QStringList &skipped)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedEmailList"), rs))
        return;
    // Read once before the loop, so that each row needs only a set lookup and not a query of its
    // own.
    const QSet<QString> groups = groupNames();
    const QString routine = QStringLiteral("LoadUserDefinedEmailList");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString address = rs.text("EmailAddress"), name = rs.text("ContactName"), group = rs.text("EmailGroup");
        const QString row = QStringLiteral("UserDefinedEmailList (%1, %2, %3)").arg(group, name, address);
        // Stays empty for a good row; otherwise it holds the first reason that applies. The null
        // and empty test comes first because the two lookups after it need real values.
        QString why;
        if (hasNull(rs, {"EmailAddress", "ContactName", "EmailGroup"}) || address.isEmpty() || name.isEmpty()
            || group.isEmpty())
            why = QStringLiteral("a column is empty");
        else if (!entries.contains(clsAddressBookEntry::keyOf(address, name)))
            why = QStringLiteral("its contact does not exist");
        else if (!groups.contains(group.toCaseFolded()))
            why = QStringLiteral("its group does not exist");
        if (!why.isEmpty()) {
            skipRow(skipped, kModule, routine, row, why);
            continue;
        }
        clsAddressBookEntry m;
        m.setEmailAddress(address);
        m.setContactName(name);
        m.setEmailGroup(group);
        // The same contact may appear once per group, since the group is part of the key; only a
        // repeat within one group is a duplicate.
        if (!entries.add(m))
            skipRow(skipped, kModule, routine, row, QStringLiteral("duplicate"));
    }
    rs.close();
}

// ClearEmailList confined to the loaded rows that are gone (their memberships with them), then
// SaveEmailList and SaveUserDefinedEmailList. A contact that stays is written over, not deleted,
// so the memberships a load skipped keep their contact.
OmbrixADODB::Unit rewrite(const AddressBookCollection &entries, const AddressBookCollection &loaded,
                          ErrorReport::Failure &f)
{
    using OmbrixADODB::ExecuteStep;
    using OmbrixADODB::Unit;
    const QList<clsAddressBookEntry> items = entries.items();
    // Found by key, not by content. A contact renamed from "Ann" to "Anne" is gone under the old
    // key, so its old row and old memberships are deleted below and the new ones inserted. A
    // changed phone number leaves the key alone, so that contact is only written over.
    const QList<clsAddressBookEntry> gone = loaded.itemsNotIn(entries);
    // Memberships go before contacts, so no step deletes a contact while a membership from this
    // list still refers to it.
    for (const clsAddressBookEntry &m : gone)
        if (m.isMembership()
            && !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedEmailList WHERE EmailAddress = ? AND ContactName = ? "
                                           "AND EmailGroup = ?"),
                            {m.EmailAddress(), m.ContactName(), m.EmailGroup()}, f))
            return Unit::Failed;
    for (const clsAddressBookEntry &e : gone)
        if (!e.isMembership()
            && !ExecuteStep(QStringLiteral("DELETE FROM EmailList WHERE EmailAddress = ? AND ContactName = ?"),
                            {e.EmailAddress(), e.ContactName()}, f))
            return Unit::Failed;
    // All contacts are written, changed or not; the conflict clause turns the insert into an
    // update where the row exists. The key columns are set too, so that where the table regards a
    // new letter case as the same key, the new spelling is stored.
    for (const clsAddressBookEntry &e : items)
        if (!e.isMembership()
            && !ExecuteStep(QStringLiteral("INSERT INTO EmailList (EmailAddress, ContactName, CompanyName, PhoneNumber) "
                                           "VALUES (?, ?, ?, ?) ON CONFLICT (EmailAddress, ContactName) DO UPDATE SET "
                                           "EmailAddress = excluded.EmailAddress, ContactName = excluded.ContactName, "
                                           "CompanyName = excluded.CompanyName, PhoneNumber = excluded.PhoneNumber"),
                            {e.EmailAddress(), e.ContactName(), e.CompanyName(), e.PhoneNumber()}, f))
            return Unit::Failed;
    // Written after the contacts, because a membership of a new or renamed contact needs that
    // contact's row to be there.
    for (const clsAddressBookEntry &m : items)
        if (m.isMembership()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) "
                                           "VALUES (?, ?, ?) ON CONFLICT (EmailGroup, EmailAddress, ContactName) DO UPDATE SET "
                                           "EmailAddress = excluded.EmailAddress, ContactName = excluded.ContactName, "
                                           "EmailGroup = excluded.EmailGroup"),
                            {m.EmailAddress(), m.ContactName(), m.EmailGroup()}, f))
            return Unit::Failed;
    return Unit::Done;
}
}

namespace AddressBookStore {
void Read(AddressBookCollection &entries, QStringList &skipped)
{
    // Both outputs are emptied first, so a repeated read does not report its own earlier rows as
    // duplicates.
    entries.clear();
    skipped.clear();
    LoadEmailList(entries, skipped);
    LoadUserDefinedEmailList(entries, skipped);
}

SaveOutcome Save(const AddressBookCollection &entries, const AddressBookCollection &loaded, ISenderApi *engine)
{
    // The lambda captures the collections by reference, which relies on `SaveUnderLock` running it
    // before it returns.
    return EmailSetupTables::SaveUnderLock(engine, kModule, QStringLiteral("cmdSave_Click"),
                                           [&](ErrorReport::Failure &f) { return rewrite(entries, loaded, f); });
}
}
