/*
 * Keeps rows in memory with a cursor, and writes edits of a table back by rowid. setRows()
 * supplies the layout and rows; setEditSource() then makes the set editable and puts off reading
 * until ensureLoaded() is first needed. m_rows and m_rowids run in parallel, so what changes one
 * must change the other. Edits gather in m_buffer, with their column names in m_changed, until
 * update() writes them or cancelUpdate() drops them.
 */
#include "Recordset.h"
#include "OmbrixADODB.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

QString Recordset::bare(const QString &name)
{
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name;
}

// Clears the table name, which makes the set read-only, so setEditSource() has to come after this
// call and not before.
void Recordset::setRows(const QSqlRecord &layout, QList<QSqlRecord> rows)
{
    m_layout = layout;
    m_rows = std::move(rows);
    m_rowids.clear();
    m_pos = 0;
    m_open = true;
    m_loaded = true;
    m_table.clear();
    m_adding = false;
    m_changed.clear();
}

void Recordset::setEditSource(const QString &connection, const QString &table, const QString &where,
                              const QVariantList &params)
{
    m_connection = connection;
    m_table = table;
    m_where = where;
    m_params = params;
    m_loaded = false;
}

void Recordset::ensureLoaded() const
{
    if (m_loaded)
        return;
    // Set before the query runs, so later calls return at once whatever its outcome.
    m_loaded = true;
    QString sql = QStringLiteral("SELECT rowid AS ombrix_rowid, * FROM ") + m_table;
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    // The rows of an edit recordset load when first read: that read follows the retry rule too, so
    // a failed load is reported rather than taken for an empty table.
    OmbrixADODB::WithRetry(QStringLiteral("OpenTableEdit"), std::nullopt, [&](ErrorReport::Failure &f) {
        // Each attempt starts from empty lists, so a retry after a failure partway does not add
        // the first rows twice.
        m_rows.clear();
        m_rowids.clear();
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &v : m_params)
            q.addBindValue(OmbrixADODB::sqlValue(v));
        if (!q.exec()) {
            f = OmbrixADODB::DatabaseFailure(q.lastError());
            return false;
        }
        while (q.next()) {
            QSqlRecord r = q.record();
            m_rowids.append(r.value(0).toLongLong());
            // The rowid is kept aside and its column removed, so that field positions in the row
            // agree with m_layout, whose indexes value() uses.
            r.remove(0);
            m_rows.append(r);
        }
        // next() also returns false on an error, so the end of the rows is told apart from a read
        // that broke off.
        if (q.lastError().isValid()) {
            f = OmbrixADODB::DatabaseFailure(q.lastError());
            return false;
        }
        return true;
    });
}

bool Recordset::eof() const
{
    ensureLoaded();
    return !m_open || m_pos >= m_rows.size();
}

bool Recordset::bof() const
{
    ensureLoaded();
    return !m_open || m_rows.isEmpty() || m_pos < 0;
}

bool Recordset::isEmpty() const
{
    ensureLoaded();
    return m_rows.isEmpty();
}

void Recordset::moveFirst() { ensureLoaded(); m_pos = 0; }
void Recordset::moveNext() { ensureLoaded(); if (m_pos < m_rows.size()) ++m_pos; }
// The cursor may rest one place outside the rows at either end: -1 for bof() and the row count for
// eof(). A moveNext() from -1 lands on the first row.
void Recordset::movePrevious() { ensureLoaded(); if (m_pos >= 0) --m_pos; }
void Recordset::moveLast() { ensureLoaded(); m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }
int Recordset::recordCount() const { ensureLoaded(); return int(m_rows.size()); }

int Recordset::fieldCount() const { return m_layout.count(); }
QString Recordset::fieldName(int index) const { return m_layout.fieldName(index); }
int Recordset::indexOf(const QString &name) const { return m_layout.indexOf(bare(name)); }
bool Recordset::hasField(const QString &name) const { return indexOf(name) >= 0; }

QVariant Recordset::value(int index) const
{
    // A pending new row is read from the buffer. Changes to an existing row are not seen here
    // until update() has succeeded.
    if (m_adding)
        return m_buffer.value(index);
    ensureLoaded();
    if (m_pos < 0 || m_pos >= m_rows.size())
        return QVariant();
    return m_rows[m_pos].value(index);
}

QVariant Recordset::value(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : value(i);
}

QString Recordset::text(const QString &name, const QString &fallback) const
{
    const QVariant v = value(name);
    return v.isNull() ? fallback : v.toString();
}

qint64 Recordset::integer(const QString &name, qint64 fallback) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return fallback;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Text such as "12.7" fails as an integer and is read as a double, giving 12. Text that is no
    // number gives 0, not the fallback, which stands for null or missing values only.
    return ok ? n : qint64(v.toDouble());
}

double Recordset::number(const QString &name, double fallback) const
{
    const QVariant v = value(name);
    return v.isNull() ? fallback : v.toDouble();
}

bool Recordset::yes(const QString &name) const { return integer(name, 0) != 0; }

// Nothing reaches the database yet. The buffer has every column of the layout, all null, but
// update() names only those set since, leaving the rest to the table's defaults.
void Recordset::addNew()
{
    m_adding = true;
    m_buffer = m_layout;
    m_buffer.clearValues();
    m_changed.clear();
}

void Recordset::setValue(const QString &name, const QVariant &v)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    if (!m_adding) {
        ensureLoaded();
        if (m_pos < 0 || m_pos >= m_rows.size())
            return;
        // The first change copies the current row into the buffer; later ones add to that copy, so
        // earlier changes are not lost.
        if (m_changed.isEmpty())
            m_buffer = m_rows[m_pos];
    }
    m_buffer.setValue(i, v);
    // The layout's own spelling is stored, so "[Site ID]" and "site id" count as one changed
    // column.
    m_changed.insert(m_layout.fieldName(i));
}

void Recordset::cancelUpdate()
{
    m_adding = false;
    m_changed.clear();
}

// On failure the pending edit stays as it was, with the reason in m_error, so the caller can try
// again or call cancelUpdate().
bool Recordset::update()
{
    m_error.clear();
    if (!isEditable()) {
        m_error = QStringLiteral("The recordset is read-only");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // The set has no fixed order, so one list is taken from it and used both for the column names
    // and for the bound values, which must match by position.
    const QStringList cols(m_changed.begin(), m_changed.end());
    if (m_adding) {
        QStringList names, marks;
        for (const QString &c : cols) {
            names << QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        q.prepare(sql);
        for (const QString &c : cols)
            q.addBindValue(OmbrixADODB::sqlValue(m_buffer.value(c)));
        if (!q.exec()) {
            m_error = q.lastError().text();
            return false;
        }
        QSqlQuery back(db);
        if (!back.exec(QStringLiteral("SELECT last_insert_rowid()")) || !back.next()) {
            m_error = back.lastError().text();
            return false;
        }
        const qint64 rowid = back.value(0).toLongLong();
        ensureLoaded();
        QSqlQuery row(db);
        row.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(m_table));
        row.addBindValue(rowid);
        // If the new row cannot be read back, the buffered values stand in for it and the insert
        // still counts as done.
        QSqlRecord r = m_buffer;
        if (row.exec() && row.next())
            r = row.record();
        m_rows.append(r);
        m_rowids.append(rowid);
        m_pos = int(m_rows.size()) - 1;
        m_adding = false;
        m_changed.clear();
        return true;
    }
    if (cols.isEmpty())
        return true;
    ensureLoaded();
    if (m_pos < 0 || m_pos >= m_rows.size()) {
        m_error = QStringLiteral("No current row");
        return false;
    }
    QStringList sets;
    for (const QString &c : cols)
        sets << QLatin1Char('[') + c + QStringLiteral("] = ?");
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_table, sets.join(QLatin1Char(','))));
    for (const QString &c : cols)
        q.addBindValue(OmbrixADODB::sqlValue(m_buffer.value(c)));
    // Bound last because its placeholder follows those of the SET list.
    q.addBindValue(m_rowids[m_pos]);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    m_rows[m_pos] = m_buffer;
    m_changed.clear();
    return true;
}

bool Recordset::deleteCurrent()
{
    m_error.clear();
    ensureLoaded();
    if (!isEditable() || m_pos < 0 || m_pos >= m_rows.size()) {
        m_error = QStringLiteral("No current row");
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table));
    q.addBindValue(m_rowids[m_pos]);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    // The position stays, so the next row becomes the current one: deleting row 1 of 0 to 2 makes
    // the old row 2 current, and deleting the last row leads to eof().
    m_rows.removeAt(m_pos);
    m_rowids.removeAt(m_pos);
    return true;
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    m_rowids.clear();
    m_table.clear();
    m_adding = false;
    m_changed.clear();
    m_pos = 0;
}
