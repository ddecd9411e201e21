/*
 * Cuts a modem string into commands at each change from parameter to command characters, and joins
 * them again unchanged.
 */
#include "ModemInitStrings.h"

namespace ModemInitStrings {
bool IsParameterChar(QChar c)
{
    const ushort code = c.unicode();
    return (code >= 39 && code <= 64) || code == 91;
}

QStringList Split(const QString &text)
{
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype n = rest.size();
        qsizetype p = 0; // 0-based: the character at position p + 1
        while (p < n - 1 && !IsParameterChar(rest.at(p)))
            ++p;
        while (p < n - 1 && IsParameterChar(rest.at(p)))
            ++p;
        // ATE0V1 stops at p = 4, giving ATE0; the rest, V1, reaches its last character and is
        // taken whole.
        if (p < n - 1) {
            out << rest.left(p);
            rest = rest.mid(p);
        } else {
            out << rest;
            rest.clear();
        }
    }
    return out;
}

QString Join(const QStringList &commands) { return commands.join(QString()); }
}
