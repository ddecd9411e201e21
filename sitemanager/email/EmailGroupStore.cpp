/*
 * Reads the e-mail group tables into working sets and writes the changes back. ReadWorkingSets
 * fills the members, then the groups, removes members that lack a group or contact, and keeps a
 * copy of the result in `loaded`. A save compares the edited sets with that copy to find what to
 * delete, then writes what remains. It therefore relies on sets filled by ReadWorkingSets, because
 * an item missing from `loaded` is not seen as removed. The Load functions read plain row lists
 * and leave the working sets alone.
 */
#include "EmailGroupStore.h"
#include "EmailEngine.h"
#include "OmbrixADODB.h"
#include <QSet>

namespace {
const QString kModule = QStringLiteral("frmEmailGroups");
using EmailSetupTables::hasNull;

QString memberRow(const clsUserDefinedEmailList &m)
{
    return QStringLiteral("UserDefinedEmailList (%1, %2, %3)").arg(m.EmailGroup, m.ContactName, m.EmailAddress);
}

// Folding the case lets a member match its contact even when the two tables spell the address or
// name with different letter case.
QString contactKey(const QString &address, const QString &name)
{
    return joinKeyParts({address, name}).toCaseFolded();
}

// Adds members without checking their group, since the groups are not read yet;
// ReadUserDefinedEmailGroups does that check afterwards. A table that does not open adds nothing.
void ReadUserDefinedEmailList(EmailGroupStore::WorkingSets &sets)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedEmailList"), rs))
        return;
    const QString routine = QStringLiteral("ReadUserDefinedEmailList");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const clsUserDefinedEmailList item{rs.text("EmailAddress"), rs.text("ContactName"), rs.text("EmailGroup")};
        // A row with an empty contact name has to be stopped here, because as an item it would
        // pass for a group. The order of the tests also decides the logged reason: the duplicate
        // check is reached only by complete rows.
        if (hasNull(rs, {"EmailAddress", "ContactName", "EmailGroup"}) || item.ContactName.isEmpty()
            || item.EmailAddress.isEmpty() || item.EmailGroup.isEmpty())
            EmailSetupTables::skipRow(sets.skipped, kModule, routine, memberRow(item), QStringLiteral("a column is empty"));
        else if (!sets.groups.add(item))
            EmailSetupTables::skipRow(sets.skipped, kModule, routine, memberRow(item), QStringLiteral("duplicate"));
    }
    rs.close();
}

// Must run after ReadUserDefinedEmailList, because its last part checks the members already in the
// set. If the groups table does not open, it returns before that check and the members stay.
void ReadUserDefinedEmailGroups(EmailGroupStore::WorkingSets &sets)
{
    Recordset rs;
    if (!OmbrixADODB::OpenTable(QStringLiteral("UserDefinedEmailGroups"), rs))
        return;
    const QString routine = QStringLiteral("ReadUserDefinedEmailGroups");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const clsUserDefinedEmailList item{QString(), QString(), rs.text("EmailGroup")};
        const QString row = QStringLiteral("UserDefinedEmailGroups (%1)").arg(item.EmailGroup);
        if (hasNull(rs, {"EmailGroup"}) || item.EmailGroup.isEmpty())
            EmailSetupTables::skipRow(sets.skipped, kModule, routine, row, QStringLiteral("a column is empty"));
        else if (!sets.groups.add(item))
            EmailSetupTables::skipRow(sets.skipped, kModule, routine, row, QStringLiteral("duplicate"));
    }
    rs.close();
    // Every member belongs to a group and is a contact of the address book.
    QList<EmailGroupStore::Contact> contacts;
    // When the address book cannot be read, the contact check is left out; otherwise the empty
    // `known` would remove every member that has a group.
    const bool haveContacts = EmailGroupStore::LoadContactRows(contacts);
    QSet<QString> known;
    for (const EmailGroupStore::Contact &c : contacts)
        known.insert(contactKey(c.address, c.name));
    for (const clsUserDefinedEmailList &m : sets.groups.items()) {
        if (m.isGroup())
            continue;
        QString why;
        // The group is tested first, so a member lacking both group and contact is logged for its
        // group.
        if (!sets.groups.contains(clsUserDefinedEmailList::groupKey(m.EmailGroup)))
            why = QStringLiteral("its group does not exist");
        else if (haveContacts && !known.contains(contactKey(m.EmailAddress, m.ContactName)))
            why = QStringLiteral("its contact does not exist");
        if (why.isEmpty())
            continue;
        // Happens before ReadWorkingSets copies the set to `loaded`, so a later save does not take
        // this member for a removed one and its row is not deleted.
        sets.groups.remove(m.key());
        EmailSetupTables::skipRow(sets.skipped, kModule, routine, memberRow(m), why);
    }
}

// The steps of the save in their order; the first failure ends the unit (rolled back). A group or
// member that stays is written over, not deleted, so what a load skipped keeps its group.
OmbrixADODB::Unit rewrite(const EmailGroupStore::WorkingSets &sets, EmailSetupTables::AssignmentIds &assignmentsAfter,
                          ErrorReport::Failure &f)
{
    using OmbrixADODB::ExecuteStep;
    using OmbrixADODB::Unit;
    // Holds what was loaded and is no longer in the set. If Ops was loaded with Ann and Bob and
    // Bob was taken out, only Bob's item is here, and only his row is deleted.
    const QList<clsUserDefinedEmailList> gone = sets.loaded.itemsNotIn(sets.groups);
    for (const clsUserDefinedEmailList &m : gone)
        if (!m.isGroup()
            && !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedEmailList WHERE EmailAddress = ? AND ContactName = ? "
                                           "AND EmailGroup = ?"),
                            {m.EmailAddress, m.ContactName, m.EmailGroup}, f))
            return Unit::Failed;
    // A group that is gone takes its members with it (the cascade).
    for (const clsUserDefinedEmailList &g : gone)
        if (g.isGroup()
            && !ExecuteStep(QStringLiteral("DELETE FROM UserDefinedEmailGroups WHERE EmailGroup = ?"), {g.EmailGroup}, f))
            return Unit::Failed;
    if (!EmailSetupTables::SaveSiteAlarmEmailAssociationChanges(sets.associations, sets.associationIds, assignmentsAfter, f))
        return Unit::Failed;
    // Groups are written before members, because a member row refers to its group and a new group
    // must exist first. The conflict clause lets the same statement serve new and existing rows,
    // so the loops need not tell them apart.
    const QList<clsUserDefinedEmailList> items = sets.groups.items();
    for (const clsUserDefinedEmailList &g : items)
        if (g.isGroup()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedEmailGroups (EmailGroup) VALUES (?) "
                                           "ON CONFLICT (EmailGroup) DO UPDATE SET EmailGroup = excluded.EmailGroup"),
                            {g.EmailGroup}, f))
            return Unit::Failed;
    for (const clsUserDefinedEmailList &m : items)
        if (!m.isGroup()
            && !ExecuteStep(QStringLiteral("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) "
                                           "VALUES (?, ?, ?) ON CONFLICT (EmailGroup, EmailAddress, ContactName) DO UPDATE SET "
                                           "EmailAddress = excluded.EmailAddress, ContactName = excluded.ContactName, "
                                           "EmailGroup = excluded.EmailGroup"),
                            {m.EmailAddress, m.ContactName, m.EmailGroup}, f))
            return Unit::Failed;
    return Unit::Done;
}
}

namespace EmailGroupStore {
// Appends to `names` without clearing it, so a caller that wants only this result passes an empty
// list. When the query fails the list is unchanged.
bool LoadUserEmailGroupNames(QStringList &names)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT UserDefinedEmailGroups.EmailGroup FROM UserDefinedEmailGroups;"),
                                     rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names.append(rs.text("EmailGroup"));
    return true;
}

// Rows without a contact name are left out without a log entry. Like the other Load functions it
// appends to the list it is given.
bool LoadUserEmailRows(QList<Member> &rows)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT UserDefinedEmailList.EmailGroup, UserDefinedEmailList.ContactName,"
                           "UserDefinedEmailList.EmailAddress FROM UserDefinedEmailList;"),
            rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rs.text("ContactName").isEmpty())
            rows.append({rs.text("EmailGroup"), rs.text("ContactName"), rs.text("EmailAddress")});
    return true;
}

// Also supplies the contact check in ReadUserDefinedEmailGroups. Contact takes the name first and
// the address second, the reverse of clsUserDefinedEmailList, which matters when the fields are
// filled by position.
bool LoadContactRows(QList<Contact> &rows)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT EmailList.ContactName, EmailList.EmailAddress FROM EmailList;"),
                                     rs))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.text("ContactName"), rs.text("EmailAddress")});
    return true;
}

void ReadWorkingSets(WorkingSets &sets)
{
    // All five parts are emptied first, so a second read neither finds its own earlier items as
    // duplicates nor repeats old skip messages.
    sets.groups.clear();
    sets.associations.clear();
    sets.skipped.clear();
    sets.loaded.clear();
    sets.associationIds.clear();
    ReadUserDefinedEmailList(sets);
    ReadUserDefinedEmailGroups(sets);
    // Taken after both reads, so it holds just the rows that were accepted. Copied any earlier, it
    // would include members that the check then drops, and the next save would delete their rows.
    sets.loaded = sets.groups;
    EmailSetupTables::ReadSiteAlarmEmailAssociation(sets.associations, sets.skipped, kModule, &sets.associationIds);
}

// Passes `rewrite` on as the step that does the writing, and kModule as the module name. `sets` is
// not const because a successful save updates what counts as loaded.
SaveOutcome Save(WorkingSets &sets, ISenderApi *engine)
{
    return EmailSetupTables::SaveWorkingSets(sets, engine, kModule, rewrite);
}

// Uses the program's e-mail sender object; the other overload lets the caller supply one.
SaveOutcome Save(WorkingSets &sets) { return Save(sets, EmailEngine::object()); }
}
