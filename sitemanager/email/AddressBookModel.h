#pragma once
#include "AddressBookStore.h"
#include <optional>

// The address book's working copy: every contact and every group membership of them, edited by
// the window and written back whole by Save.
class AddressBookModel {
public:
    // The four text boxes as typed.
    struct Boxes {
        QString address, name, company, phone;
    };
    // A contact named by its address and full name.
    struct Pair {
        QString address, name;
    };
    enum class Change {
        Done,         // the working copy holds the new or changed contact
        BadAddress,   // refused: the address is empty or not valid (2507, 2514 shown)
        Refused,      // refused: the full name is empty (2508 shown)
        Duplicate,    // refused: the contact, or one of its memberships, is there already (2501 shown)
    };

    // Empties the working copy and reads it from the tables.
    void load();
    // Adds a contact from the boxes; with `old`, the contact it replaces, whose memberships then
    // carry the new address and name. A refused change leaves the working copy as it was.
    Change addOrUpdate(const Boxes &boxes, const std::optional<Pair> &old);
    // Takes out the contact and all its memberships; false when it is not there.
    bool remove(const Pair &contact);
    AddressBookStore::SaveOutcome save(ISenderApi *engine);

    // The contacts in working-copy order.
    QList<clsAddressBookEntry> bookEntries() const;
    const AddressBookCollection &entries() const { return m_entries; }
    const QStringList &skipped() const { return m_skipped; }
    bool changesPending() const { return bChangesPending; }

private:
    AddressBookCollection m_entries;
    AddressBookCollection m_loaded; // what the tables held of the working copy at the last load or save
    QStringList m_skipped;
    bool bChangesPending = false;
};
