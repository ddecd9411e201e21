/*
 * Keeps port reservations as table rows, changed by single updates. PortReservation adds
 * ownership: it remembers one port after a successful write and forgets it only once the row is
 * freed.
 */
#include "OpenPorts.h"
#include "OmbrixADODB.h"
#include <QString>

namespace OpenPorts {
bool SetPortOpen(int port, int open)
{
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [OpenPorts] SET [Open] = ? WHERE [Port] = ?"),
                                        {open, port});
}

int IsPortOpen(int port)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Open] FROM [OpenPorts] WHERE [Port] = ?"), rs, {port})
        || rs.eof())
        return -99;
    return int(rs.integer(QStringLiteral("Open"), -99));
}

bool ClearAllPorts() { return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [OpenPorts] SET [Open] = 0")); }

Reservation ReservePort(int port)
{
    if (!OmbrixADODB::ExecuteSqlNoRet(
            QStringLiteral("UPDATE [OpenPorts] SET [Open] = 1 WHERE [Port] = ? AND IFNULL([Open], 0) = 0"), {port}))
        return Reservation::Failed;
    // The row count belongs to the last statement, so it must be read before another one runs.
    if (OmbrixADODB::LastRowsAffected() == 1)
        return Reservation::Reserved;
    return IsPortOpen(port) == -99 ? Reservation::NoRow : Reservation::Busy;
}

int SitePortNumber(const QString &connectionType, int comPort, int modemComPort)
{
    // Stored ports count from 0: a stored 2 is port 3.
    return (connectionType.trimmed() == QLatin1String("2") ? modemComPort : comPort) + 1;
}
}

OpenPorts::Reservation PortReservation::reserve(int port)
{
    // Asking again for the own port succeeds without a write; another port is refused until
    // release.
    if (holds())
        return port == m_port ? OpenPorts::Reservation::Reserved : OpenPorts::Reservation::Busy;
    const OpenPorts::Reservation r = OpenPorts::ReservePort(port);
    if (r == OpenPorts::Reservation::Reserved)
        m_port = port;
    return r;
}

bool PortReservation::mark(int port)
{
    if (holds())
        return port == m_port;
    if (!OpenPorts::SetPortOpen(port, 1))
        return false;
    m_port = port;
    return true;
}

bool PortReservation::release()
{
    if (!holds())
        return true;
    const bool ok = OpenPorts::SetPortOpen(m_port, 0);
    // After a failed update the port stays remembered, so release can be tried again.
    if (ok)
        m_port = 0;
    return ok;
}
