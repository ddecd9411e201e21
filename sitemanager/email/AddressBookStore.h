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
// Writes the working copy back, as one transaction under the e-mail sender's configuration lock:
// the rows of `loaded` (what Read gave) that the working copy no longer holds are deleted, every
// contact and then every membership of the working copy is written. A row that Read skipped, or
// that was never read, stays as it is.
SaveOutcome Save(const AddressBookCollection &entries, const AddressBookCollection &loaded, ISenderApi *engine);
}
