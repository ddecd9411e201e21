#pragma once
#include <QString>
#include <QVariant>

namespace General {
// Root keys as the callers pass them (decimal text of the predefined handles).
inline const QString HKEY_CURRENT_USER = QStringLiteral("2147483649");
inline const QString HKEY_LOCAL_MACHINE = QStringLiteral("2147483650");

// Reads one value of the data-source entries: sub key "Software\ODBC\ODBC.INI\<name>" below the
// user's root (the machine's for HKEY_LOCAL_MACHINE); the value "DBQ" is the entry's database file.
// The default, as text, when nothing can be read. Values of any length are read whole.
QString ReadRegistryValue(const QString &rootKey, const QString &subKey, const QString &valueName,
                          const QVariant &defaultValue);
}
