/*
 * Loads link types and serial ports of the sites not marked removed into a hash, from which the
 * two getters answer without touching the database. Both Refresh forms go through read, which
 * replaces the whole hash.
 */
#include "clsSiteSettings.h"
#include "OmbrixADODB.h"
#include "OpenPorts.h"

namespace {
const QString kSnapshot = QStringLiteral(
    "SELECT [Site Setup].[Site Id], [Site Setup].[Connection Type], [Site Setup].[COM Port],"
    " [Site Setup].[Modem COM Port] FROM [Site Setup] WHERE [Site Setup].[Remove] = 0");
}

void clsSiteSettings::Refresh()
{
    read(kSnapshot + QStringLiteral(" ORDER BY [Site Setup].[Site Id]"), {});
}

void clsSiteSettings::Refresh(qint32 siteId)
{
    // The one-site form also starts from an empty hash, so afterwards every other site gives type
    // 0 and port 0 until a full Refresh.
    read(kSnapshot + QStringLiteral(" AND [Site Setup].[Site Id] = ?"), {siteId});
}

void clsSiteSettings::read(const QString &sql, const QVariantList &params)
{
    m_rows.clear();
    Recordset rs;
    m_available = OmbrixADODB::ExecuteSqlWRet(sql, rs, params);
    if (!m_available)
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString type = rs.text(QStringLiteral("Connection Type")).trimmed();
        Row row;
        row.type = qint16(type.toInt());
        // Other link types have no serial port and keep the default 0.
        if (row.type == 1 || row.type == 2)
            row.port = OpenPorts::SitePortNumber(type, int(rs.integer(QStringLiteral("COM Port"))),
                                                 int(rs.integer(QStringLiteral("Modem COM Port"))));
        m_rows.insert(qint32(rs.integer(QStringLiteral("Site Id"))), row);
    }
}

qint16 clsSiteSettings::GetConnectionType(qint32 siteId) const { return m_rows.value(siteId).type; }

qint32 clsSiteSettings::GetCommPortNumber(qint32 siteId) const { return m_rows.value(siteId).port; }
