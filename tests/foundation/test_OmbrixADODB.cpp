#include "OmbrixADODB.h"
#include "ODBC_DSN.h"
#include "OmbrixFixture.h"
#include <QFileInfo>

class AccessLayer : public OmbrixTest {};

TEST_F(AccessLayer, OpenCreatesDsnAndDatabaseFromTemplate)
{
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(QString()), env().path("data/Ombrix.db"));
    EXPECT_TRUE(QFileInfo::exists(env().path("data/Ombrix.db")));
    EXPECT_EQ(count("sqlite_master", "name = 'Ombrix'"), 1);
}

TEST_F(AccessLayer, BoundValuesRoundTrip)
{
    ASSERT_TRUE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Ombrix] ([Version]) VALUES (?)", {"O'Brien"}));
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::ExecuteSqlWRet("SELECT [Version] FROM [Ombrix] WHERE [Version] = ?", rs, {"O'Brien"}));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("[Version]"), "O'Brien");
}

TEST_F(AccessLayer, FailingStatementIsTriedTenTimesThenReportedOnce)
{
    EXPECT_FALSE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [NoSuchTable] VALUES (1)"));
    EXPECT_EQ(env().pauses.size(), 9);
    for (int ms : env().pauses) {
        EXPECT_GE(ms, 100);
        EXPECT_LE(ms, 2599);
    }
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].endsWith("\r\n SQL Query: INSERT INTO [NoSuchTable] VALUES (1)"));
    EXPECT_TRUE(QFileInfo::exists(env().path("log/ombrix_test_log.txt")) ||
                QFileInfo::exists(env().path("log/test_foundation_log.txt")));
}

TEST_F(AccessLayer, EditRecordsetReadsBackAutoNumber)
{
    Recordset rs;
    ASSERT_TRUE(OmbrixADODB::OpenTableEdit("[Ombrix]", rs));
    rs.addNew();
    rs.setValue("Version", "1.0");
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    EXPECT_GT(rs.integer("ID"), 0);
    rs.setValue("[Version]", "2.0");
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(scalar("SELECT [Version] FROM [Ombrix] WHERE [ID] = ?", {rs.integer("ID")}).toString(), "2.0");
}
