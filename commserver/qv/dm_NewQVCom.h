#pragma once
#include "uDefinitionConnection.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The server-side archive layout: each archive name with its fields in order, and the current one.
class TArchStruct {
public:
    TArchStruct();
    QString Current;
    void AddField(const QString &name);
    // Throws "Field not found." when the current archive is not in the layout.
    QString FieldAt(int index) const;
    int FieldCount() const;
    QStringList Fields(const QString &archive) const { return m_archives.value(archive); }

private:
    QMap<QString, QStringList> m_archives;
};

struct TQVFuel {
    const char *Name;
    double InitVel, Lt1_Coef, Snd_Coef;
};
// The built-in fuel table, fuel numbers 0 to 12.
const QList<TQVFuel> &QVFuelTable();

struct TArchiveDefRow {
    int ArchiveDefNo = 0;
    QString ArchiveTable;
};
struct TArchiveFieldRow {
    QString DataName, DataField, ArchiveField;
    int StructureNo = 0;
};
struct TCodeRow {
    int CodeDefNo = 0;
    bool Alarm = false;
};

// The QV definition queries on the data source "Trellon": archive definitions, their field
// mappings and the code translations.
class TdmNewQVCom {
public:
    TdmNewQVCom();
    ~TdmNewQVCom();
    QList<TArchiveDefRow> Archives(int statDefNo, const QString &version, const QString &type);
    QList<TArchiveFieldRow> ArchiveFields(int archiveDefNo);
    // CodeDefNo of a code string (in any archive table, or in one); -1 when there is none.
    int LookupCodeDefNoByString(const QString &codeString);
    int LookupCodeDefNo(const QString &archiveTable, const QString &codeString);
    std::optional<TCodeRow> Code(const QString &archiveTable, int qvCode);

private:
    QSqlQuery run(const QString &sql, const QVariantList &values) { return m_db.run(sql, values); }
    TDefinitionConnection m_db{QStringLiteral("dmNewQVCom")};
};
