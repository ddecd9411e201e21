/*
 * Holds the two window openers and the list of requests made while an opener was empty, as state
 * shared by the whole program. The list grows until clearUnopened empties it.
 */
#include "EmailSetupOpeners.h"

namespace {
EmailSetupOpeners::Opener g_addressBook, g_emailGroups;
QStringList g_unopened;

QWidget *open(const EmailSetupOpeners::Opener &opener, const char *name)
{
    // Calling an empty std::function throws, so the request is recorded instead.
    if (opener)
        return opener();
    g_unopened.append(QLatin1String(name));
    return nullptr;
}
}

namespace EmailSetupOpeners {
void setAddressBook(Opener opener) { g_addressBook = std::move(opener); }
void setEmailGroups(Opener opener) { g_emailGroups = std::move(opener); }
QWidget *openAddressBook() { return open(g_addressBook, "frmAddressBook"); }
QWidget *openEmailGroups() { return open(g_emailGroups, "frmEmailGroups"); }
QStringList unopened() { return g_unopened; }
void clearUnopened() { g_unopened.clear(); }
}
