#pragma once
#include "EmailSetupTables.h"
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
};
void ReadWorkingSets(WorkingSets &sets);

using SaveOutcome = EmailSetupTables::SaveOutcome;
// Rewrites the group tables and the assignment table from the working sets, as one transaction
// under the e-mail sender's configuration lock.
SaveOutcome Save(const WorkingSets &sets, ISenderApi *engine);
SaveOutcome Save(const WorkingSets &sets);
}
