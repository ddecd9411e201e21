#pragma once
#include <QString>

// The poller's status texts of the requests it sends: the function code of a command (the three
// characters behind its first one) to a text of the string table, its leading "..." removed.
namespace PollerStatusTexts {
// The string number of the code (exact, case included); 0 when the code has none.
int stringId(const QString &code);
// The status text of the code; empty when the code has none or its text is empty.
QString GetRequestStatusText(const QString &code);
}
