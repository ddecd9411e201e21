#pragma once
#include "EmailSetupTables.h"
#include "clsAddressBookEntry.h"

class ISenderApi;

// The address book's tables: the contacts (EmailList) and every group membership of them
// (UserDefinedEmailList), read into one working copy and written back together.
namespace AddressBookStore {
// The contacts, then the memberships, in table order. A row that cannot join the working copy
// (an empty column, an address that is not valid, a duplicate, a membership whose contact or
// group does not exist) is skipped and logged.
void Read(AddressBookCollection &entries, QStringList &skipped);

using SaveOutcome = EmailSetupTables::SaveOutcome;
// Rewrites both tables from the working copy, the contacts before their memberships, as one
// transaction under the e-mail sender's configuration lock.
SaveOutcome Save(const AddressBookCollection &entries, ISenderApi *engine);
}
