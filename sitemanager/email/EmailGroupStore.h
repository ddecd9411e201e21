#pragma once
#include "EmailSetupTables.h"
#include <QHash>
#include <QList>
#include <QString>

class ISenderApi;

// One item of the e-mail groups' working set: a group (address and name empty) or one member,
// a contact of the address book, of a group.
struct clsUserDefinedEmailList {
    QString EmailAddress;
    QString ContactName;
    QString EmailGroup;
    bool isGroup() const { return ContactName.isEmpty(); }
    QString key() const { return joinKeyParts({EmailAddress, ContactName, EmailGroup}); }
    static QString groupKey(const QString &group) { return joinKeyParts({QString(), QString(), group}); }
};
using EmailGroupCollection = KeyedCollection<clsUserDefinedEmailList>;

// The tables of the user e-mail groups (UserDefinedEmailGroups, UserDefinedEmailList) with the
// assignment table that names them: the rows the e-mail groups window shows, its working sets
// and its save.
namespace EmailGroupStore {
struct Member {
    QString group;
    QString name;
    QString address;
};
struct Contact {
    QString name;
    QString address;
};
// The group names, the members with a name, and the address book's contacts, in table order.
bool LoadUserEmailGroupNames(QStringList &names);
bool LoadUserEmailRows(QList<Member> &rows);
bool LoadContactRows(QList<Contact> &rows);

// The working sets in the window's order (members, groups, assignments). A row that cannot join
// its set (a null or empty column, a duplicate, a member whose group or contact does not exist)
// is skipped and logged.
struct WorkingSets {
    EmailGroupCollection groups;
    AssociationCollection associations;
    QStringList skipped;
    // What the tables held of the sets at the last read or save: the groups and members, and the
    // assignment rows behind each assignment.
    EmailGroupCollection loaded;
    EmailSetupTables::AssignmentIds associationIds;
};
void ReadWorkingSets(WorkingSets &sets);

using SaveOutcome = EmailSetupTables::SaveOutcome;
// Writes the working sets back, as one transaction under the e-mail sender's configuration lock:
// the loaded groups, members and assignment rows that the sets no longer hold are deleted, then
// the sets are written (assignments only where no row was read for them). A row that the read
// skipped, or never read, stays as it is. After a save the sets count as loaded.
SaveOutcome Save(WorkingSets &sets, ISenderApi *engine);
SaveOutcome Save(WorkingSets &sets);
}
