#pragma once
#include "AlarmGroupModel.h"
#include "EmailSetupTables.h"
#include <QList>
#include <QString>

class ISenderApi;

// The tables of the user alarm groups (UserDefinedAlarmGroups, UserDefinedAlarmList) with the
// assignment table that names them: the rows the alarm groups window shows, its working sets read
// from them, and its save.
namespace AlarmGroupStore {
// A node of one of the trees: its group, its text and its tag (category & type).
struct AlarmRow {
    QString group;
    QString text;
    QString tag;
};

// The master alarm list joined with the alarm texts; false when the query failed (reported).
bool LoadMasterAlarmRows(QList<AlarmRow> &rows);
// The names of the user groups, in table order.
bool LoadUserAlarmGroupNames(QStringList &names);
// The alarms of the user groups that have a text to show.
bool LoadUserAlarmRows(QList<AlarmRow> &rows);

// The working sets, filled from the tables in the window's order (list rows, groups, then
// assignments). A row that cannot join its set (a duplicate, a null column, a list row whose
// group does not exist) is skipped and logged; the others load.
struct WorkingSets {
    AlarmGroupCollection groups;
    AssociationCollection associations;
    QStringList skipped; // a description of each skipped row
    // A table could not be read: the sets are not what the tables hold, and nothing is saved.
    bool readFailed = false;
    // What the tables held of the sets at the last read or save.
    AlarmGroupCollection loaded;
    EmailSetupTables::AssignmentIds associationIds;
};
void ReadWorkingSets(WorkingSets &sets);

using SaveOutcome = EmailSetupTables::SaveOutcome;
// Writes the working sets back, as one transaction under the e-mail sender's configuration lock:
// the groups, alarms and assignments that were loaded and are no longer in the sets are deleted
// (a group with all its alarm rows), the sets are written. Rows the read skipped, or never read,
// stay as they are. After a save the sets count as loaded. Sets whose read failed are not saved.
SaveOutcome Save(WorkingSets &sets, ISenderApi *engine);
SaveOutcome Save(WorkingSets &sets);
}
