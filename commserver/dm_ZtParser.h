#pragma once
#include "uTempDataStore.h"
#include <QList>
#include <QSqlQuery>
#include <QVariantList>
#include <QString>
#include <optional>

// One ZtFieldDef row (all columns but FieldValue).
struct TZtFieldRow {
    QString Command;
    int FieldNo = 0;
    QString FieldName, FieldType;
    int FieldLength = 0;
    int ParserType = 0;
    QString UsesControlFieldNamed;
    int IncludeIfControlValue = 0;
    int LastFieldIndex = 0;
    QString ArchiveTable, ArchiveField;
    int InterfaceType = 0;
    QString Version, LookupField, DefaultValue;
};

struct TZtEnumRow {
    QString EnumType;
    int OrdValue = 0;
    QString EnumName, SubEnumType;
};

// The console reply definition tables on the data source "Trellon" (read only). Every value of
// a query is bound. Throws Exception when the data source cannot be opened or a read fails.
// Runs one statement with bound values on a named connection of the definition tables; throws
// Exception with the driver's text when it cannot be prepared or run.
QSqlQuery RunDefinitionQuery(const QString &connection, const QString &sql, const QVariantList &values);

class TdmZtParser {
public:
    static inline const QString kDataSource = QStringLiteral("Trellon");
    TdmZtParser();
    ~TdmZtParser();
    TdmZtParser(const TdmZtParser &) = delete;
    TdmZtParser &operator=(const TdmZtParser &) = delete;

    // The rows of a command (the whole text given, item included) and interface type, in FieldNo order.
    QList<TZtFieldRow> FieldRows(const QString &command, int interfaceType) const;
    void LoadZtDataTypes(TMTblZtDataTypes &list) const;
    void LoadGenericLookup(TMTblGenericLookup &list) const;
    // The ZtEnumTypeDef row of an enumeration (type without regard to case) and value.
    std::optional<TZtEnumRow> FindEnum(const QString &enumType, int ordValue) const;

private:
    QString m_connection;
};
