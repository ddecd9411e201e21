/*
 * Looks up single values in the product database: each public call runs one query and takes the
 * first column of its first row. Version and language go into globals, unit labels are returned
 * and queried anew each time.
 */
#include "SoftVer.h"
#include "OmbrixADODB.h"

namespace {
void readFirst(const QString &sql, QString &target)
{
    Recordset rs;
    if (OmbrixADODB::ExecuteSqlWRet(sql, rs) && !rs.eof())
        target = rs.value(0).toString();
}

// The column name is put into the SQL text because a placeholder can stand only for a value; the
// callers pass fixed literals. The units system is bound as text.
QString unitLabel(const QString &column, qint32 unitsSystem)
{
    Recordset rs;
    const QString sql = QStringLiteral("SELECT [%1] FROM [UnitsOfMeasurement] WHERE [System Units] = ?").arg(column);
    if (!OmbrixADODB::ExecuteSqlWRet(sql, rs, {QString::number(unitsSystem)}) || rs.eof())
        return QString();
    return rs.value(0).toString();
}
}

namespace SoftVer {
QString ProductVersion;
QString ProductLanguage;

void GetSoftwareVersion() { readFirst(QStringLiteral("SELECT [Version] FROM [Ombrix]"), ProductVersion); }
void GetLanguage() { readFirst(QStringLiteral("SELECT [Language] FROM [Ombrix]"), ProductLanguage); }
}

namespace UnitsOfMeasure {
QString GetTemperatureUnit(qint32 u) { return unitLabel(QStringLiteral("Temperature"), u); }
QString GetLinearUnit(qint32 u) { return unitLabel(QStringLiteral("Linear Measurement"), u); }
QString GetVolumeUnit(qint32 u) { return unitLabel(QStringLiteral("Volume"), u); }
QString GetTankTestUnit(qint32 u) { return unitLabel(QStringLiteral("Tank Test"), u); }
}
