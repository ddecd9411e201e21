// The clearing requests and the server test, on the real database and the real transport.
#include "MailDocuments.h"
#include "MessagePackaging.h"
#include "PackagerFixture.h"
#include "SmtpSinkProcess.h"
#include "modMessagePackager.h"

namespace mp = modMessagePackager;

// Sends the clearing requests and the server test to `api` as XML documents and checks what each
// leaves behind: the returned status, the rows in the audit trail tables and the log. The clearing
// tests seed their rows straight through SQL, so no message is packaged or sent. AuditTrail_Alarms
// and AuditTrail_Recepients hang on a message by MsgID, which is why the tests look at them as
// well as at AuditTrail.
class AuditUpkeepTest : public PackagerTest {
protected:
    // Set in the constructor because googletest calls SetUp() after it; a value set in a test body
    // would come too late for SetUp().
    AuditUpkeepTest() { useScripted = false; }
    // Two messages of each status, each with an alarm and a recipient row.
    void sixMessages()
    {
        for (int status : {0, 0, 1, 1, 2, 2}) {
            ASSERT_TRUE(exec("INSERT INTO AuditTrail (MsgStatus) VALUES (?)", {status}));
            // Reads back the row just inserted as the highest MsgID, which needs ascending ids and
            // no other writer in between.
            const qint64 id = scalar("SELECT MAX(MsgID) FROM AuditTrail").toLongLong();
            ASSERT_TRUE(exec("INSERT INTO AuditTrail_Alarms (MsgID) VALUES (?)", {id}));
            ASSERT_TRUE(exec("INSERT INTO AuditTrail_Recepients (MsgID) VALUES (?)", {id}));
        }
    }
    static QString clearLog(const QString &which)
    {
        return QStringLiteral("<clearFunction><clearLog>%1</clearLog></clearFunction>").arg(which);
    }
    static QString clearEntry(const QString &which)
    {
        return QStringLiteral("<clearFunction><clearEntry>%1</clearEntry></clearFunction>").arg(which);
    }
};

TEST_F(AuditUpkeepTest, ClearCurrentLogTakesOnlyTheFourWords)
{
    // Each accepted status word removes two of the six rows, so `left` is 4. As a condition "0"
    // matches no row, so for refused words `left` is the real check; "1" matches every row.
    const struct {
        const char *which;
        ReturnStatus result;
        int left;
        const char *where; // the rows that must be gone
        QString line;
    } cases[] = {
        {"pending", retStat_Failed, 6, "0", "CLEAR CURRENT LOG FAILED - Invalid XML Argument String: pending"},
        {"FAIL", retStat_Failed, 6, "0", "CLEAR CURRENT LOG FAILED - Invalid XML Argument String: FAIL"},
        {"Fail", retStat_OK, 4, "MsgStatus = 2", "CLEAR CURRENT LOG SUCCESS"},
        {"Success", retStat_OK, 4, "MsgStatus = 1", "CLEAR CURRENT LOG SUCCESS"},
        {"Pending", retStat_OK, 4, "MsgStatus = 0", "CLEAR CURRENT LOG SUCCESS"},
        {"All", retStat_OK, 0, "1", "CLEAR CURRENT LOG SUCCESS"},
    };
    for (const auto &c : cases) {
        // Without this the cases would add up: "Success" would start from the 4 rows "Fail" left
        // plus 6 new ones.
        ASSERT_TRUE(exec("DELETE FROM AuditTrail") && exec("DELETE FROM AuditTrail_Alarms")
                     && exec("DELETE FROM AuditTrail_Recepients"));
        sixMessages();
        EXPECT_EQ(api->ClearCurrentLog(clearLog(c.which)), c.result) << c.which;
        EXPECT_EQ(count("AuditTrail"), c.left) << c.which;
        EXPECT_EQ(count("AuditTrail", c.where), 0) << c.which;
        // The alarm and recipient rows go with their message.
        EXPECT_EQ(count("AuditTrail_Alarms"), c.left) << c.which;
        EXPECT_EQ(count("AuditTrail_Recepients", "MsgID NOT IN (SELECT MsgID FROM AuditTrail)"), 0) << c.which;
        EXPECT_EQ(logLines().last(), c.line) << c.which;
    }
}

TEST_F(AuditUpkeepTest, ClearSelectedEntryTakesOneWholeNumber)
{
    sixMessages();
    const qint64 first = scalar("SELECT MIN(MsgID) FROM AuditTrail").toLongLong();
    const QString id = QString::number(first);
    // The cases share one set of rows and depend on their order: the fifth deletes `id`, so the
    // sixth finds the same number gone. "1 OR 1=1" would match every row if it were pasted into
    // the condition.
    const struct {
        QString entry;
        ReturnStatus result;
        int left;
        QString line;
    } cases[] = {
        {"", retStat_Failed, 6, "CLEAR SELECTED ENTRY FAILED - Empty Entry Argument"},
        {"1 OR 1=1", retStat_Failed, 6, "CLEAR SELECTED ENTRY FAILED"},
        {"2.5", retStat_Failed, 6, "CLEAR SELECTED ENTRY FAILED"},
        {"999", retStat_Failed, 6, "CLEAR SELECTED ENTRY FAILED - Message ID: 999 Does not Exist in Log"},
        {id, retStat_OK, 5, "CLEAR SELECTED ENTRY SUCCESS"},
        {id, retStat_Failed, 5, "CLEAR SELECTED ENTRY FAILED - Message ID: " + id + " Does not Exist in Log"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(api->ClearSelectedEntry(clearEntry(c.entry)), c.result) << c.entry.toStdString();
        EXPECT_EQ(count("AuditTrail"), c.left) << c.entry.toStdString();
        EXPECT_EQ(logLines().last(), c.line) << c.entry.toStdString();
    }
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = ?", {first}), 0);
    EXPECT_EQ(count("AuditTrail_Recepients", "MsgID = ?", {first}), 0);
}

TEST_F(AuditUpkeepTest, AFailingDeleteAnswersFailedAndDeletesNothing)
{
    sixMessages();
    // The trigger makes SQLite abort a delete that reaches an AuditTrail row; the other two tables
    // have none.
    ASSERT_TRUE(exec("CREATE TRIGGER keep BEFORE DELETE ON AuditTrail BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const qint64 first = scalar("SELECT MIN(MsgID) FROM AuditTrail").toLongLong();
    EXPECT_EQ(api->ClearCurrentLog(clearLog("All")), retStat_Failed);
    EXPECT_EQ(logLines().last(), "CLEAR CURRENT LOG FAILED");
    EXPECT_EQ(api->ClearSelectedEntry(clearEntry(QString::number(first))), retStat_Failed);
    EXPECT_EQ(logLines().last(), "CLEAR SELECTED ENTRY FAILED");
    EXPECT_EQ(count("AuditTrail"), 6);
    // With no trigger on this table, six rows here show that the alarm rows were not deleted on
    // their own.
    EXPECT_EQ(count("AuditTrail_Alarms"), 6);
    EXPECT_FALSE(mp::state().bAuditTrailAltered);
}

TEST_F(AuditUpkeepTest, TestServerConnectsWithoutALogLine)
{
    SmtpSinkProcess sink, closed;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    // Gives a port on which connecting is expected to fail.
    ASSERT_TRUE(closed.start({"--no-listen"}));
    const int before = logLines().size();
    EXPECT_EQ(api->TestServer(MailDocuments::WriteTestServer("127.0.0.1", QString::number(sink.port()))), retStat_OK);
    EXPECT_EQ(api->TestServer(MailDocuments::WriteTestServer("127.0.0.1", QString::number(closed.port()))),
              retStat_Failed);
    EXPECT_EQ(logLines().size(), before);
    // The sink is a separate process, so its log line is waited for before the session is searched
    // for commands.
    EXPECT_TRUE(sink.waitForLogLine("connect"));
    EXPECT_FALSE(sink.sessionLog().join('\n').contains("command"));
}
