/*
 * Holds the rules for a contact's address and name: a value is judged first, a refused one shows
 * its message, and only then is the stored field kept, replaced or emptied.
 */
#include "clsAddressBookEntry.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QRegularExpression>

namespace {
void refuse(int message) { modModelessMsgBox::ModelessMsgBox(StringTable::text(message), 0, StringTable::text(1006)); }
}

clsAddressBookEntry::Address clsAddressBookEntry::checkEmailAddress(const QString &value)
{
    if (value.isEmpty())
        return Address::Empty;
    // Something, "@", something, ".", something; each run may hold "@" or "." itself.
    static const QRegularExpression form(QStringLiteral("^.+@.+\\..+$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The form is asked for only when there is an "@": "operator" passes as Good, while "a@b" is
    // Bad for want of a dot after the "@".
    if (value.contains(QLatin1Char('@')) && !form.match(value).hasMatch())
        return Address::Bad;
    return Address::Good;
}

int clsAddressBookEntry::addressMessage(Address verdict)
{
    switch (verdict) {
    case Address::Empty: return 2507;
    case Address::Bad: return 2514;
    case Address::Good: break;
    }
    return 0;
}

void clsAddressBookEntry::setEmailAddress(const QString &value)
{
    const Address verdict = checkEmailAddress(value);
    if (verdict != Address::Good)
        refuse(addressMessage(verdict));
    // Empty matches neither branch and leaves the address alone; a bad value wipes it, so
    // IsValid() is false until a good one follows.
    if (verdict == Address::Good)
        m_address = value;
    else if (verdict == Address::Bad)
        m_address.clear();
}

void clsAddressBookEntry::setContactName(const QString &value)
{
    if (value.isEmpty())
        refuse(2508);
    else
        m_name = value;
}

bool clsAddressBookEntry::isContact(const QString &address, const QString &name) const
{
    return m_address.compare(address, Qt::CaseInsensitive) == 0 && m_name.compare(name, Qt::CaseInsensitive) == 0;
}

QString clsAddressBookEntry::trimBlanks(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    // Stopping at b covers a text of blanks only: three blanks give b = e = 3 and an empty result.
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}
