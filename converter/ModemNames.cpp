#include "ModemNames.h"
#include "clsAssigns.h"

namespace ModemNames {
std::optional<int> portNumber(const QString &commPort)
{
    if (commPort.isEmpty())
        return std::nullopt;
    const QString digits = commPort.size() == 4 ? commPort.right(1) : commPort.right(2);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<QString> onlyModemOn(const QList<clsModemSettings> &modems, int lCOM)
{
    std::optional<QString> found;
    for (const clsModemSettings &m : modems) {
        if (portNumber(m.CommPort) != lCOM)
            continue;
        if (found)
            return std::nullopt; // a second modem on the port
        found = m.ModemName;
    }
    return found;
}

void AssignModemNames(ConversionRun &run)
{
    if (run.sngOldVersion >= 3.0f)
        return;
    clsAssigns assigns;
    DbError error;
    QSqlQuery rs;
    if (run.exec(QStringLiteral("SELECT [Site Id], [Modem COM Port] FROM [Site Setup] "
                                "WHERE [Connection Type] = '2' AND [Site Id] <> 1 ORDER BY [Site Id]"),
                 &error, {}, &rs)) {
        DBAccess::Message(error.blankText());
        return;
    }
    QList<std::pair<qint64, int>> sites;
    while (rs.next()) {
        bool ok = false;
        const int port = rs.value(1).toString().trimmed().toInt(&ok);
        if (ok)
            sites.append({rs.value(0).toLongLong(), port + 1});
    }
    rs.finish();
    const QList<clsModemSettings> modems = run.view->installedModems();
    for (const auto &[site, lCOM] : sites) {
        QString name;
        if (const clsAssign *known = assigns.ItemCOM(lCOM)) {
            name = known->strModemName;
        } else if (const std::optional<QString> only = onlyModemOn(modems, lCOM)) {
            name = *only;
            assigns.Add(lCOM, name);
        } else {
            name = run.view->askModem(lCOM);
            assigns.Add(lCOM, name);
        }
        if (name.isNull())
            name = QStringLiteral(""); // declined: an empty name, not none
        if (run.exec(QStringLiteral("UPDATE [Site Setup] SET [Modem Name] = ? WHERE [Site Id] = ?"), &error, {name, site})) {
            DBAccess::Message(QString::number(error.number) + QStringLiteral(": ") + error.description);
            return;
        }
    }
}
}
