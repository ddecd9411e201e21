#pragma once
#include <QStringList>
#include <functional>

class QWidget;

// How the e-mail overview gets the address book and the e-mail groups editor: an opener makes
// the window (not shown yet; the address book with its FormName "frmEmailOverview") and returns
// it; the overview places it, hides itself and shows it. Without an opener the request is only
// recorded and nothing opens.
namespace EmailSetupOpeners {
using Opener = std::function<QWidget *()>;
void setAddressBook(Opener opener);
void setEmailGroups(Opener opener);
QWidget *openAddressBook();
QWidget *openEmailGroups();
// The requests that found no opener ("frmAddressBook", "frmEmailGroups"), in order.
QStringList unopened();
void clearUnopened();
}
