// Rules the schema itself keeps: dependent rows of the e-mail and alarm groups go with their parents,
// and the converter's column-order copies of a site and its tanks carry the values that matter.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SchemaSteps.h"
#include "TemplateDatabase.h"
#include <QSqlError>
#include <QSqlQuery>

class Relations : public OmbrixTest {};

TEST_F(Relations, GroupAndContactRowsTakeTheirMembershipsWithThem)
{
    // The saves delete group and contact rows only and rely on the database for the rest.
    ASSERT_TRUE(exec("PRAGMA foreign_keys = ON"));
    ASSERT_TRUE(exec("INSERT INTO UserDefinedAlarmGroups (AlarmGroup) VALUES ('Tank alarms')"));
    // The child row says 'tank ALARMS' where the parent says 'Tank alarms'; with foreign keys on,
    // the insert gets through only if both spellings count as the same key.
    ASSERT_TRUE(exec("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) VALUES ('tank ALARMS', '02', '05')"));
    ASSERT_TRUE(exec("INSERT INTO EmailList (ContactName, EmailAddress) VALUES ('Ann', 'ann@x.org')"));
    ASSERT_TRUE(exec("INSERT INTO EmailList (ContactName, EmailAddress) VALUES ('Bob', 'bob@x.org')"));
    ASSERT_TRUE(exec("INSERT INTO UserDefinedEmailGroups (EmailGroup) VALUES ('Night')"));
    ASSERT_TRUE(exec("INSERT INTO UserDefinedEmailGroups (EmailGroup) VALUES ('Day')"));
    // Ann is only in Night and Bob only in Day, so each delete below can be told by the count:
    // dropping Night leaves Bob's row, dropping Bob leaves none.
    ASSERT_TRUE(exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('ann@x.org', 'Ann', 'Night')"));
    ASSERT_TRUE(exec("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) VALUES ('bob@x.org', 'Bob', 'Day')"));

    ASSERT_TRUE(exec("DELETE FROM UserDefinedAlarmGroups"));
    EXPECT_EQ(count("UserDefinedAlarmList"), 0);
    ASSERT_TRUE(exec("DELETE FROM UserDefinedEmailGroups WHERE EmailGroup = 'night'"));
    EXPECT_EQ(count("UserDefinedEmailList"), 1);
    // The group Day still exists here, so Bob's membership can only go by way of his contact row.
    ASSERT_TRUE(exec("DELETE FROM EmailList WHERE EmailAddress = 'BOB@x.org'"));
    EXPECT_EQ(count("UserDefinedEmailList"), 0);
}

TEST_F(Relations, PcEditionCopiesOfSiteAndTanksKeepTheirValues)
{
    // The converter names the site columns from [Type] on and the tank columns from [Product ID] on.
    const QStringList site = SchemaCheck::columnNames(OmbrixADODB::MainConnection(), QStringLiteral("Site Setup"));
    const QStringList tank = SchemaCheck::columnNames(OmbrixADODB::MainConnection(), QStringLiteral("Tank Setup Information"));
    // Column names such as Product ID contain blanks and need brackets in SQL. The list is taken
    // by value, so the originals keep their bare names for the indexOf calls.
    const auto bracketed = [](QStringList cols) {
        for (QString &c : cols)
            c = QLatin1Char('[') + c + QLatin1Char(']');
        return cols.join(QLatin1Char(','));
    };
    const QString siteTail = bracketed(site.mid(site.indexOf(QStringLiteral("Type"))));
    const QString tankTail = bracketed(tank.mid(tank.indexOf(QStringLiteral("Product ID"))));
    // The insert below names Label and then the tail from Type on. A column standing between the
    // two would be left out of the copy without any error.
    EXPECT_EQ(site.indexOf(QStringLiteral("Label")) + 1, site.indexOf(QStringLiteral("Type")));
    EXPECT_TRUE(tankTail.contains(QStringLiteral("[Tank Number]")));
    EXPECT_TRUE(tankTail.contains(QStringLiteral("[Graphics Style]")));

    ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Label], [Graphics Style])"
                     " VALUES (1, 7, 'Diesel', 2)"));
    // The same tail stands in the column list and in the SELECT, so each value lands in its own
    // column; only the site number and the label are replaced. The test adds no site itself, so
    // the row copied is one the database already holds.
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ( [Site Id], Header1, Header2, Header3, Header4, Label, " + siteTail +
                     ")  SELECT 2, Header1, Header2, Header3, Header4, 'JQX PC32 Site'," + siteTail + " FROM [Site Setup]"));
    ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ( [Site Id] ," + tankTail + ") SELECT 2, " + tankTail +
                     " FROM [Tank Setup Information]"));
    EXPECT_EQ(scalar("SELECT [TCPPort] FROM [Site Setup] WHERE [Label] = 'JQX PC32 Site'").toInt(), 10001);
    // In SQL a null in any part makes the whole joined text null, so this one comparison proves
    // that all three values came across.
    EXPECT_EQ(scalar("SELECT [Tank Number] || [Label] || [Graphics Style] FROM [Tank Setup Information]"
                     " WHERE [Site ID] = 2").toString(), QStringLiteral("7Diesel2"));
}

TEST_F(Relations, ScriptsCanRunTwiceOverTheSameFile)
{
    // Two programs that find the file missing at the same moment both apply the template.
    for (const QString &name : SchemaCheck::scriptNames()) {
        if (name == QStringLiteral("TrellonDataStore"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QString error;
        ASSERT_TRUE(OmbrixADODB::OpenDataSource(name, QStringLiteral("twice"), name, &error)) << error.toStdString();
        {
            // The inner block destroys the connection object and its queries before
            // removeDatabase, which Qt requires; the next script then opens under the same
            // connection name.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("twice"));
            const int before = SchemaCheck::column(db, QStringLiteral("SELECT count(*) FROM sqlite_master")).value(0).toInt();
            // Qt's SQLite driver runs one statement per exec, so the script is cut up first.
            for (const QString &statement : TemplateDatabase::statements(SchemaCheck::scriptText(name))) {
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec(statement)) << statement.left(80).toStdString() << ": " << q.lastError().text().toStdString();
            }
            // sqlite_master has a row for each table, index, view and trigger, so an equal count
            // means the repeated statements added no second object.
            EXPECT_EQ(SchemaCheck::column(db, QStringLiteral("SELECT count(*) FROM sqlite_master")).value(0).toInt(), before);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("twice"));
    }
}
