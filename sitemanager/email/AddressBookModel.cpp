/*
 * Holds the edited address book in memory next to a snapshot of what was loaded or last saved.
 * Edits touch only `m_entries` and raise the pending flag; `save` hands both collections to the
 * store, which works out from their difference which rows to delete. `load` has to run before
 * editing, as it sets both collections to the same content. Contacts and their group memberships
 * share one collection, so a change to a contact's address or name has to be carried to its
 * memberships as well.
 */
#include "AddressBookModel.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QSet>

namespace {
QString fold(const QString &key) { return key.toCaseFolded(); }
}

void AddressBookModel::load()
{
    AddressBookStore::Read(m_entries, m_skipped);
    m_loaded = m_entries;
    bChangesPending = false;
}

AddressBookModel::Change AddressBookModel::addOrUpdate(const Boxes &boxes, const std::optional<Pair> &old)
{
    clsAddressBookEntry entry;
    // `entry` starts with an empty address, so an address that is still empty after the setter
    // means it was not accepted.
    entry.setEmailAddress(clsAddressBookEntry::trimBlanks(boxes.address));
    if (entry.EmailAddress().isEmpty())
        return Change::BadAddress;
    entry.setContactName(clsAddressBookEntry::trimBlanks(boxes.name));
    entry.setCompanyName(boxes.company);
    entry.setPhoneNumber(boxes.phone);
    if (!entry.IsValid())
        return Change::Refused;

    const QString oldKey = old ? clsAddressBookEntry::keyOf(old->address, old->name) : QString();
    // If `old` is no longer in the working copy, the call goes on as a plain addition.
    const bool replacing = old && m_entries.contains(oldKey);
    // The memberships that follow the contact, checked before anything is taken out.
    QList<clsAddressBookEntry> moved;
    QSet<QString> movedKeys;
    if (replacing)
        for (const clsAddressBookEntry &m : m_entries.items())
            if (m.isMembership() && m.isContact(old->address, old->name)) {
                moved.append(m);
                movedKeys.insert(fold(m.key()));
            }
    // A key counts as taken only if an entry that stays holds it. Correcting "ann" to "Ann", or
    // just the phone number, folds to the old key and so does not clash with itself.
    auto taken = [&](const QString &key) {
        return m_entries.contains(key) && !(replacing && fold(key) == fold(oldKey)) && !movedKeys.contains(fold(key));
    };
    bool clash = taken(entry.key());
    for (const clsAddressBookEntry &m : moved)
        clash = clash || taken(clsAddressBookEntry::keyOf(entry.EmailAddress(), entry.ContactName(), m.EmailGroup()));
    if (clash) {
        modModelessMsgBox::ModelessMsgBox(StringTable::text(2501), 0, StringTable::text(1006));
        return Change::Duplicate;
    }

    if (replacing) {
        m_entries.remove(oldKey);
        for (clsAddressBookEntry m : moved) {
            // The old key has to be removed before the setters run, since they change what `key()`
            // returns.
            m_entries.remove(m.key());
            m.setEmailAddress(entry.EmailAddress());
            m.setContactName(entry.ContactName());
            m_entries.add(m);
        }
    }
    m_entries.add(entry);
    bChangesPending = true;
    return Change::Done;
}

bool AddressBookModel::remove(const Pair &contact)
{
    bool removed = false;
    // `items()` returns a copy, so entries can be removed during the loop. `remove` stands left of
    // `||` so that it still runs once `removed` is true.
    for (const clsAddressBookEntry &e : m_entries.items())
        if (e.isContact(contact.address, contact.name))
            removed = m_entries.remove(e.key()) || removed;
    if (removed)
        bChangesPending = true;
    return removed;
}

AddressBookStore::SaveOutcome AddressBookModel::save(ISenderApi *engine)
{
    const AddressBookStore::SaveOutcome outcome = AddressBookStore::Save(m_entries, m_loaded, engine);
    // After a save that did not succeed the old snapshot stays, so the next attempt still knows
    // which rows to delete.
    if (outcome == AddressBookStore::SaveOutcome::Saved) {
        m_loaded = m_entries;
        bChangesPending = false;
    }
    return outcome;
}

QList<clsAddressBookEntry> AddressBookModel::bookEntries() const
{
    QList<clsAddressBookEntry> out;
    for (const clsAddressBookEntry &e : m_entries.items())
        if (!e.isMembership())
            out.append(e);
    return out;
}
