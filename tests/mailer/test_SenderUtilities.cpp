// The sender's log, text clean-up and message records.
#include "MessageRecords.h"
#include "OmbrixFixture.h"
#include "clsEmailOptions.h"
#include "frmSenderView.h"
#include "modUtilities.h"
#include <QPlainTextEdit>
#include <QPushButton>

// The sender log is shared state that outlives a test, so it is reset on both sides of each one.
// The database flag is cleared in the constructor, which gtest runs before SetUp.
class SenderUtilitiesTest : public OmbrixTest {
protected:
    SenderUtilitiesTest() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        modUtilities::ResetSenderLogText();
    }
    void TearDown() override
    {
        modUtilities::ResetSenderLogText();
        OmbrixTest::TearDown();
    }
};

TEST_F(SenderUtilitiesTest, LogKeepsItsLastTenThousandCharactersPastTheCap)
{
    frmSenderView view;
    // The cap has 200 characters of slack: 10000 + 200 = 10200 stays whole, while 10300, or 10201
    // added in one go, is cut back to the last 10000.
    const struct {
        int before, added, after;
        QChar last;
    } cases[] = {{10000, 300, 10000, u'b'}, {10000, 200, 10200, u'b'}, {0, 10201, 10000, u'b'}};
    for (const auto &c : cases) {
        modUtilities::ClearSenderLog();
        modUtilities::AppendSenderLogText(QString(c.before, u'a'));
        modUtilities::AppendSenderLogText(QString(c.added, u'b'));
        EXPECT_EQ(modUtilities::SenderLogText().size(), c.after) << c.before << "+" << c.added;
        // An open view follows the log text at once, with its cursor at the end, so the newest
        // line is the one in sight.
        EXPECT_EQ(view.rtBox->toPlainText(), modUtilities::SenderLogText());
        EXPECT_EQ(view.rtBox->textCursor().position(), view.rtBox->toPlainText().size());
    }
    // The log still holds the text of the last case, so only its end can be compared.
    modUtilities::WriteSenderLog("line", true);
    EXPECT_TRUE(modUtilities::SenderLogText().endsWith("line\r\n"));
    view.cmdClearContents->click();
    EXPECT_EQ(modUtilities::SenderLogText(), "");
    EXPECT_EQ(view.rtBox->toPlainText(), "");
}

TEST_F(SenderUtilitiesTest, TextCleanUp)
{
    // Both functions turn double quotes and line breaks into blanks and trim blanks, but not tabs,
    // from the ends; only PrepareForSQL doubles the apostrophe. A CRLF at the end leaves nothing
    // behind, because the blanks it becomes are trimmed.
    const struct {
        QString in, forSql, normalised;
    } cases[] = {
        {"it's a \"big\" leak\r\n", "it''s a  big  leak", "it's a  big  leak"},
        {"", "", ""},
        {"  two\nlines  ", "two lines", "two lines"},
        {"\ttab stays\t", "\ttab stays\t", "\ttab stays\t"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(modUtilities::PrepareForSQL(c.in), c.forSql);
        EXPECT_EQ(modUtilities::NormaliseText(c.in), c.normalised);
    }
}

TEST_F(SenderUtilitiesTest, RetriesTimerLineGivesTheRate)
{
    // The view must exist first: it holds the timer that the modUtilities calls start and stop.
    frmSenderView view;
    gEmailOptions().LoadData(); // RetryInterval "60"
    modUtilities::SetRetriesTimerInterval(60000);
    modUtilities::EnableRetriesTimer(true);
    EXPECT_TRUE(view.retriesTimer.isActive());
    modUtilities::EnableRetriesTimer(false);
    EXPECT_FALSE(view.retriesTimer.isActive());
    // Each log line ends in CRLF, so a plain split would add an empty last piece and the count of
    // two would be wrong.
    const QStringList lines = modUtilities::SenderLogText().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Retries Timer Started: "));
    EXPECT_TRUE(lines[1].startsWith("Retries Timer Stopped: "));
    // 60 intervals of 60000 ms make 3600 seconds.
    EXPECT_TRUE(lines[1].endsWith(" Rate: 3600 Seconds."));
}

// Positions count from 1 and a key is optional. A position or key that is not there throws
// out_of_range, and a key already in use throws invalid_argument.
TEST(MessageRecords, CollectionsKeepTheirOrderAndRefuseWhatIsNotThere)
{
    collAlarmListInfo alarms;
    alarms.RemoveAll();
    EXPECT_EQ(alarms.Count(), 0);
    alarms.Add("High Water", QDateTime(QDate(2024, 1, 1), QTime(1, 0)), "Tank", "3", "Diesel", "");
    alarms.Add("Low Fuel", QDateTime(), "Tank", "4", "Petrol", "verbose", "k");
    QStringList order;
    for (const auto &a : alarms)
        order << a->AlarmTypeText;
    EXPECT_EQ(order, QStringList({"High Water", "Low Fuel"}));
    EXPECT_EQ(alarms.Item("k").DeviceIDText, "4");
    EXPECT_THROW(alarms.Item(3), std::out_of_range);
    EXPECT_THROW(alarms.Add("x", {}, "", "", "", "", "k"), std::invalid_argument);
    // Removing the first entry moves the later ones down, so "Low Fuel" goes from position 2 to 1.
    alarms.Remove(1);
    EXPECT_EQ(alarms.Item(1).AlarmTypeText, "Low Fuel");
    alarms.RemoveAll();
    EXPECT_EQ(alarms.Count(), 0);
    EXPECT_THROW(alarms.Remove("k"), std::out_of_range);

    collRecepientListInfo people;
    people.Add("ops@example.test", "Ops");
    EXPECT_EQ(people.Item(1).ContactName, "Ops");
    EXPECT_EQ(people.Item(1).EmailAddress, "ops@example.test");
}
