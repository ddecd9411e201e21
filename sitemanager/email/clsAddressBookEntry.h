#pragma once
#include "AlarmGroupModel.h"
#include <QString>

// One contact of the address book (EmailGroup empty) or one group membership of a contact. The
// setters check what they are given and show their messages themselves.
class clsAddressBookEntry {
public:
    // What an e-mail address is worth: empty (2507), holding an "@" without the form
    // "x@y.z" (2514, stored as empty), or taken as it is.
    enum class Address { Empty, Bad, Good };
    static Address checkEmailAddress(const QString &value);
    // The message a refused value shows (0: none).
    static int addressMessage(Address verdict);

    QString EmailAddress() const { return m_address; }
    QString ContactName() const { return m_name; }
    QString CompanyName() const { return m_company; }
    QString PhoneNumber() const { return m_phone; }
    QString EmailGroup() const { return m_group; }
    // An empty value shows 2507 and keeps the stored one; a bad one shows 2514 and empties it.
    void setEmailAddress(const QString &value);
    // An empty value shows 2508 and keeps the stored one.
    void setContactName(const QString &value);
    void setCompanyName(const QString &value) { m_company = value; }
    void setPhoneNumber(const QString &value) { m_phone = value; }
    void setEmailGroup(const QString &value) { m_group = value; }
    bool IsValid() const { return !m_address.isEmpty() && !m_name.isEmpty(); }
    bool isMembership() const { return !m_group.isEmpty(); }

    // Address, name and group, compared without regard to letter case.
    QString key() const { return keyOf(m_address, m_name, m_group); }
    static QString keyOf(const QString &address, const QString &name, const QString &group = QString())
    {
        return joinKeyParts({address, name, group});
    }
    // The same contact: address and name equal without regard to letter case, as the tables
    // compare them.
    bool isContact(const QString &address, const QString &name) const;
    // Leading and trailing blanks removed (blanks only; tabs stay).
    static QString trimBlanks(const QString &text);

private:
    QString m_address, m_name, m_company, m_phone, m_group;
};
using AddressBookCollection = KeyedCollection<clsAddressBookEntry>;
