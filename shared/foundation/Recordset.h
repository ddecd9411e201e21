#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QSet>

// A result set held in memory: rows of a query, or a table opened for editing.
// Field names may be given with or without their brackets ("[Site ID]" or "Site ID"); case does not matter.
class Recordset {
public:
    bool isOpen() const { return m_open; }
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    int recordCount() const;
    int position() const { return m_pos; }

    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString &name) const;
    QVariant value(const QString &name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString &name) const { return value(name); }
    // Null or missing values read as `fallback`.
    QString text(const QString &name, const QString &fallback = QString()) const;
    qint64 integer(const QString &name, qint64 fallback = 0) const;
    double number(const QString &name, double fallback = 0) const;
    bool yes(const QString &name) const; // a yes/no column: true when <> 0

    // Editing: only for tables opened with OmbrixADODB::OpenTableEdit.
    bool isEditable() const { return !m_table.isEmpty(); }
    void addNew();
    void setValue(const QString &name, const QVariant &value);
    // Writes the pending new row (INSERT) or the changes of the current row (UPDATE).
    // After an insert the row is read back, so an AutoNumber column holds its new value.
    bool update();
    bool deleteCurrent();
    void cancelUpdate();
    QString lastError() const { return m_error; }

    void close();

    // Filled by the access layer.
    void setRows(const QSqlRecord &layout, QList<QSqlRecord> rows);
    void setEditSource(const QString &connection, const QString &table, const QString &where,
                       const QVariantList &params);

private:
    void ensureLoaded() const;
    int indexOf(const QString &name) const;
    static QString bare(const QString &name);

    bool m_open = false;
    mutable bool m_loaded = true;
    QSqlRecord m_layout;
    mutable QList<QSqlRecord> m_rows;
    mutable QList<qint64> m_rowids;
    int m_pos = 0;
    // edit state
    QString m_connection;
    QString m_table;
    QString m_where;
    QVariantList m_params;
    bool m_adding = false;
    QSqlRecord m_buffer;
    QSet<QString> m_changed;
    QString m_error;
};
