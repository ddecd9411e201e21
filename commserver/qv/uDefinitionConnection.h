#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A connection of its own to the server's definition database (data source "Trellon"), opened
// for one object and closed with it; statements with bound values.
class TDefinitionConnection {
public:
    // owner names the object in the error text ("dmNewQVCom"); throws EFatalError when the data
    // source cannot be opened.
    explicit TDefinitionConnection(const QString &owner);
    ~TDefinitionConnection();
    TDefinitionConnection(const TDefinitionConnection &) = delete;
    TDefinitionConnection &operator=(const TDefinitionConnection &) = delete;
    // Throws Exception with the driver's text.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;

private:
    QString m_name;
};
