// Replies decoded while another program holds the database's write lock: each is reported once,
// whatever writers it reaches, and the window still gets what it decoded.
#include "DatabaseLock.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "SetupFixture.h"
#include "SiteSetupRecord.h"

using namespace rb;

class LockedDatabase : public SetupDecoderTest {
protected:
    void SetUp() override
    {
        SetupDecoderTest::SetUp();
        // A short busy wait, so that each blocked attempt fails quickly.
        OmbrixADODB::CloseConnection();
        ASSERT_TRUE(ODBC_DSN::setAttribute("Ombrix", "Timeout", "100"));
        ASSERT_TRUE(OmbrixADODB::OpenConnection());
    }
};

TEST_F(LockedDatabase, EachReplyIsReportedOnceAndStillShown)
{
    struct Case {
        const char *what;
        QByteArray reply;
    } cases[] = {
        // Identification of a JQX-M1: the type and version setters and the reset of the site's features.
        {"i902", rb::computer("i90200", "CONSOLE   349783 017 A  " + text("SECOND TEXT", 24))},
        // Alarm status: the site's current alarms deleted, then the new ones added.
        {"i101", rb::computer("i10100", "020501" "050100")},
        {"i111", rb::computer("i11100", "0200050102" "0512311000")},
    };
    DatabaseLock lock;
    ASSERT_TRUE(lock.take());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env().prompts.clear();
        CurrentSite().EquipmentType = QStringLiteral("1");
        dispatch(c.reply, 3, true);
        ASSERT_EQ(env().prompts.size(), 1) << env().prompts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(env().prompts[0].contains(QLatin1String("ParseResponse"))) << env().prompts[0].toStdString();
        if (c.reply.startsWith("\x01i902"))
            EXPECT_EQ(CurrentSite().EquipmentType, "3"); // decoded for the window all the same
    }
    lock.release();

    // Once the lock is gone the same reply is stored, unreported.
    env().prompts.clear();
    CurrentSite().EquipmentType = QStringLiteral("1");
    EXPECT_TRUE(dispatch(cases[0].reply, 3, true));
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(siteColumn("Type").toString(), "3");
}
