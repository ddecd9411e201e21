#pragma once
#include "DbError.h"
#include "clsTableAttrib.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

// The converter's own connections to database files named by path (no data source), and the three
// operations its steps use: run one command, read a table's fields, release a connection.
namespace DBAccess {
// One ODBC connection of its own name, closed and removed when the object goes.
class Connection {
public:
    explicit Connection(const QString &connectString);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    bool open(DbError *error);
    QSqlDatabase db() const;

private:
    QString m_name;
};

// The connection text of a file for an ODBC driver; empty when the path cannot be named in one
// (a ';', '{' or '}' would end the path or add attributes).
QString connectString(const QString &driver, const QString &pathKey, const QString &path);

// Opens the SQLite database file `path`. False at once, with no message, when the slot already
// holds a connection; false after the message "number, description" when it cannot be opened
// (the slot then keeps the unopened connection until CloseDatabase). With `error` given, the
// failure goes there instead of a message.
bool OpenDatabase(const QString &path, std::unique_ptr<Connection> &slot, DbError *error = nullptr);
// The same for any ODBC connection text.
bool OpenConnectString(const QString &connectString, std::unique_ptr<Connection> &slot, DbError *error = nullptr);
void CloseDatabase(std::unique_ptr<Connection> &slot);

// Runs one statement with its values bound; the error number (0 on success), the error in `error`.
// With `rs` given the statement's rows are handed back there.
qint32 ExecuteCommand(const QString &sql, Connection &cn, DbError *error = nullptr, const QVariantList &params = {},
                      QSqlQuery *rs = nullptr);

// Appends the fields of `schema`.[table.Name] (main when empty) in column order. On failure the
// message "number, description" and false; fields appended before stay.
bool GetTableFields(clsTableAttrib &table, Connection &cn, const QString &schema = QString());
// The same without the message.
bool ReadTableFields(clsTableAttrib &table, Connection &cn, const QString &schema, DbError *error);

// The bracketed, schema-qualified table name.
QString qualified(const QString &schema, const QString &table);

// A plain message box of the converter (OK button, the program's title unless one is given).
void Message(const QString &text, int icon = 0, const QString &title = QString());
}
