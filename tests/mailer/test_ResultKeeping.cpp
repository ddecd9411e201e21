// Results an earlier run of the sender left in the file beside the database: written before any
// message goes, once each, even when the file is read again after a kill that followed the write.
#include "MessagePackaging.h"
#include "OmbrixADODB.h"
#include "PackagerFixture.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mp = modMessagePackager;
using namespace MailerWorld;

class ResultKeepingTest : public PackagerTest {
protected:
    QString file() const { return OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn) + ".mail-results"; }
    void leave(const QJsonArray &results)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(results).toJson());
    }
};

TEST_F(ResultKeepingTest, ResultsLeftByAnEarlierRunAreWrittenOnceBeforeAnyMessageGoes)
{
    standardWorld();
    push(alarms(12, 17, 1, {"02", "05"}));
    packagingRun();
    const qint64 failed = lastMsgId();
    ASSERT_TRUE(exec("INSERT INTO AuditTrail (MsgStatus, NumberOfTries, ErrorDescription) VALUES (0, 0, 'w')"));
    const qint64 sent = lastMsgId();
    const QJsonArray results{
        QJsonObject{{"msgId", failed}, {"sent", false}, {"retries", true}, {"maxRetries", 3}, {"triesBefore", 0},
                    {"text", "Outcome unknown: the line closed."}},
        QJsonObject{{"msgId", sent}, {"sent", true}, {"triesBefore", 0}, {"text", "Sent successfully."}}};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run); // the second run reads the file again, as after a kill right after the writes
        leave(results);
        mp::resetResultKeeping();
        EXPECT_TRUE(mp::writeKeptResults());
        EXPECT_FALSE(QFile::exists(file()));
        EXPECT_EQ(field(failed, "MsgStatus").toInt(), 0);
        EXPECT_EQ(field(failed, "NumberOfTries").toInt(), 1) << "one try counted, not two";
        EXPECT_EQ(field(sent, "MsgStatus").toInt(), 1);
        EXPECT_EQ(field(sent, "ErrorDescription").toString(), "Sent successfully.");
    }
    EXPECT_EQ(logLines().filter("KEPT BY THE LAST RUN").size(), 4);
}
