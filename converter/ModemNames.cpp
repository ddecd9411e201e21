/*
 * Gives the modem sites of old databases below version 3 the name of their modem, in two phases
 * joined by run.modemNames. The first reads the sites from the old file, matches their ports
 * against the installed modems and asks the operator where that gives no single answer. The second
 * runs after the site rows are copied and writes the names by site id. Both phases pick sites with
 * the same conditions, so they agree on which rows count.
 */
#include "ModemNames.h"
#include "clsAssigns.h"

namespace ModemNames {
std::optional<int> portNumber(const QString &commPort)
{
    if (commPort.isEmpty())
        return std::nullopt;
    // COM3 has four characters and gives 3; COM12 has five and gives 12. A bare "COM" leaves "OM",
    // which is no number, so there is no port.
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
        // A modem without a readable port compares unequal to lCOM and is skipped.
        if (portNumber(m.CommPort) != lCOM)
            continue;
        if (found)
            return std::nullopt; // a second modem on the port
        found = m.ModemName;
    }
    return found;
}

namespace {
// The modem sites of `table` with their COM port number (the stored port + 1), by site id.
QList<std::pair<qint64, int>> modemSites(ConversionRun &run, const QString &table, DbError *error)
{
    QList<std::pair<qint64, int>> sites;
    QSqlQuery rs;
    if (run.exec(QStringLiteral("SELECT [Site Id], [Modem COM Port] FROM %1 "
                                "WHERE [Connection Type] = '2' AND [Site Id] > 1 ORDER BY [Site Id]").arg(table),
                 error, {}, &rs))
        return sites;
    while (rs.next()) {
        bool ok = false;
        const int port = rs.value(1).toString().trimmed().toInt(&ok);
        // A stored 2 stands for COM3. Sites whose port is no number are neither asked about nor
        // updated.
        if (ok)
            sites.append({rs.value(0).toLongLong(), port + 1});
    }
    return sites;
}
}

void AskModemNames(ConversionRun &run)
{
    run.modemNames.clear();
    if (run.sngOldVersion >= 3.0f)
        return;
    DbError error;
    PreparedOldTable old(*run.cnOld, *run.cnNew, QStringLiteral("Site Setup"), &error);
    if (!old.ok())
        return; // the copy names the fault
    const QList<std::pair<qint64, int>> sites = modemSites(run, run.oldTable(QStringLiteral("Site Setup")), &error);
    clsAssigns assigns;
    const QList<clsModemSettings> modems = run.view->installedModems();
    for (const auto &[site, lCOM] : sites) {
        QString name;
        // Ports settled earlier in this run are looked up first, so two sites on COM3 lead to one
        // question at most.
        if (const clsAssign *known = assigns.ItemCOM(lCOM)) {
            name = known->strModemName;
        } else if (const std::optional<QString> only = onlyModemOn(modems, lCOM)) {
            name = *only;
            assigns.Add(lCOM, name);
        } else {
            name = run.view->askModem(lCOM);
            assigns.Add(lCOM, name);
        }
        // A null QString would later be bound as SQL NULL, hence the empty one.
        run.modemNames.insert(site, name.isNull() ? QStringLiteral("") : name); // declined: an empty name
    }
}

void AssignModemNames(ConversionRun &run)
{
    if (run.sngOldVersion >= 3.0f)
        return;
    DbError error;
    const QList<std::pair<qint64, int>> sites = modemSites(run, QStringLiteral("[Site Setup]"), &error);
    if (error.failed()) {
        run.note(error.blankText());
        return;
    }
    for (const auto &[site, lCOM] : sites) {
        Q_UNUSED(lCOM);
        const QString name = run.modemNames.value(site, QStringLiteral(""));
        if (run.exec(QStringLiteral("UPDATE [Site Setup] SET [Modem Name] = ? WHERE [Site Id] = ?"), &error, {name, site})) {
            run.note(QString::number(error.number) + QStringLiteral(": ") + error.description);
            return;
        }
    }
}
}
