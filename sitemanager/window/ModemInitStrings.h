#pragma once
#include <QString>
#include <QStringList>

// The system-wide modem initialisation string as a list of single commands: a command is a run of
// command characters followed by its parameter characters; the last command runs to the end.
namespace ModemInitStrings {
bool IsParameterChar(QChar c); // codes 39 to 64 and 91
QStringList Split(const QString &text);
QString Join(const QStringList &commands);
}
