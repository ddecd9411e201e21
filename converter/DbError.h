#pragma once
#include <QString>

class QSqlError;

// A failed statement as the converter reports it: the provider's error number and its description.
// SQLite's errors are given the numbers the conversion steps decide on.
struct DbError {
    static constexpr qint32 kTableMissing = qint32(0x80040E37);     // a table of the statement does not exist
    static constexpr qint32 kInvalidStatement = qint32(0x80040E14); // a column the table lacks, or bad SQL
    static constexpr qint32 kFailed = qint32(0x80004005);           // any other failure

    qint32 number = 0;
    QString description;

    bool failed() const { return number != 0; }
    void clear() { *this = DbError(); }
    static DbError from(const QSqlError &error);
    static DbError failure(const QString &description, qint32 number = kFailed);
    // "number, description": the message of a database that cannot be opened or read.
    QString commaText() const;
    // "number description": the message of a failed step.
    QString blankText() const;
};
