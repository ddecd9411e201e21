#pragma once
#include <QByteArray>
#include <QString>

// The progress line a request adds to the connection list, by its three-character function code.
namespace RequestStatusCodes {
// The string number of the code's line; 0 when the code has none.
int stringId(const QString &code);
// The line's text; empty when the code has none.
QString line(const QString &code);
// The code of a framed request (SOH, security code, command): the three characters after the
// command's first one, or for model-M2 consoles (type "B") the command's first three.
QString codeOf(const QByteArray &request, qsizetype prefixLength, bool m2Console);
}
