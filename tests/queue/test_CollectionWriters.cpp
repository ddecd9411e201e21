/*
 * Checks what the two collection writers store when label, time or retries need adjusting. One
 * appends to the scratch table and returns the new row's ID, the other appends through an open
 * Recordset that is then left on the new row. Both replace a blank label, cut a long one to 60
 * characters and move midnight on by a minute. They differ in where the retries come from and in
 * the default label. The stored columns are read back by ID with separate SQL.
 */
#include "OmbrixADODB.h"
#include "QueueFixture.h"
#include "StringTable.h"
#include "ombrixdbCollection.h"

class CollectionWriters : public QueueTest {
protected:
    QString column(const char *table, const char *col, qint64 id)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?").arg(col, table), {id}).toString();
    }
    // The time is taken by value because the writer may change the variable it is given; callers
    // can thus pass a temporary.
    qint64 appendEdit(const QString &label, QVariant time, int type = 5)
    {
        return ombrixdb::AppendCollectionEdit(type, label, "0", 1, 3, "5", "5", time, "0", 0, "00");
    }
};

// A label of blanks becomes the default text, while " O'Brien " keeps its outer blanks and its
// quote. "12:00 AM" is stored as "12:01 AM", but noon stays as it is.
TEST_F(CollectionWriters, ScratchRowLabelAndTimeRules)
{
    const QString blank = StringTable::text(843);
    struct Case { QString label, time, storedLabel, storedTime; } cases[] = {
        {"   ", "12:00 AM", blank, "12:01 AM"},
        {QString(75, 'x'), "12:00 PM", QString(60, 'x'), "12:00 PM"},
        {" O'Brien ", "07:05 PM", " O'Brien ", "07:05 PM"},
    };
    for (const Case &c : cases) {
        QVariant time = c.time;
        const qint64 id = ombrixdb::AppendCollectionEdit(5, c.label, "0", 1, 3, "5", "5", time, "0", 0, "00");
        ASSERT_GT(id, 0);
        EXPECT_EQ(time.toString(), c.storedTime); // the caller's value changes too
        EXPECT_EQ(column("Collection-Type Edit Setup", "Label", id), c.storedLabel);
        EXPECT_EQ(column("Collection-Type Edit Setup", "Time-of-Day", id), c.storedTime);
    }
    // A null value is copied as null.
    QVariant none;
    const qint64 id = ombrixdb::AppendCollectionEdit(5, "x", "0", 1, 3, QVariant(), "5", none, "0", 0, "00");
    EXPECT_TRUE(scalar("SELECT [Data Type] IS NULL AND [Time-of-Day] IS NULL FROM [Collection-Type Edit Setup]"
                       " WHERE [ID] = ?", {id}).toBool());
}

TEST_F(CollectionWriters, StoredRowTakesProgramRetriesAndNumberedDefaultLabel)
{
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::OpenTableEdit("[Collection-Type Setup Information]", rs));
    // This writer has no retries argument and takes the program-wide value instead, so 7 must turn
    // up in the row.
    CollectionRetries = 7;
    QVariant time = QStringLiteral("12:00 AM");
    ASSERT_TRUE(ombrixdb::AppendCollectionSetup(rs, 5, "  ", "1", 1, "4", "6", time, "3", 0, "00"));
    const qint64 id = rs.integer("ID");
    // Here the default label is followed by the collection type number, 5, unlike in the scratch
    // table.
    EXPECT_EQ(column("Collection-Type Setup Information", "Label", id), StringTable::text(843) + " 5");
    EXPECT_EQ(column("Collection-Type Setup Information", "Retries", id), "7");
    EXPECT_EQ(column("Collection-Type Setup Information", "Time-of-Day", id), "12:01 AM");
    time = QStringLiteral("08:00 AM");
    ASSERT_TRUE(ombrixdb::AppendCollectionSetup(rs, 5, QString(80, 'y'), "1", 1, "4", "6", time, "3", 0, "00"));
    EXPECT_EQ(column("Collection-Type Setup Information", "Label", rs.integer("ID")), QString(60, 'y'));
}

// With the table gone, the caller gets -99 in place of a row ID, and the user sees a single
// prompt.
TEST_F(CollectionWriters, FailingScratchTableGivesMinus99)
{
    exec("DROP TABLE [Collection-Type Edit Setup]");
    EXPECT_EQ(appendEdit("x", QStringLiteral("08:00 AM")), -99);
    EXPECT_EQ(env().prompts.size(), 1);
}
