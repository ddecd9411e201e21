/*
 * Answers a registry-style read from the data-source entries, returning the default for another
 * root key, another path or a missing attribute.
 */
#include "GeneralRegistry.h"
#include "ODBC_DSN.h"

namespace General {
QString ReadRegistryValue(const QString &rootKey, const QString &subKey, const QString &valueName,
                          const QVariant &defaultValue)
{
    const QString fallback = defaultValue.toString();
    const bool system = rootKey == HKEY_LOCAL_MACHINE;
    if (!system && rootKey != HKEY_CURRENT_USER)
        return fallback;
    QString key = subKey;
    // Slashes are accepted as separators: "Software/ODBC/ODBC.INI/Main" passes the prefix test,
    // whatever its case, and leaves "Main" as the entry name.
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString prefix = QStringLiteral("Software\\ODBC\\ODBC.INI\\");
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
        return fallback;
    const QString dsn = key.mid(prefix.size());
    const QString attr = valueName.compare(QStringLiteral("DBQ"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("Database") : valueName;
    return ODBC_DSN::attribute(dsn, attr, system).value_or(fallback);
}
}
