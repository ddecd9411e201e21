/*
 * Checks the poller's small decisions against tables of inputs and expected results: the site id
 * from the arguments, the first requests by console type, the code of a link failure and the due
 * time of a retry.
 */
#include "PollFailures.h"
#include "PollerCommandLists.h"
#include "PollerRun.h"
#include "OmbrixFixture.h"

// "12abc" gives 12, but "x12" gives 0 just as a missing argument does.
TEST(PollerArguments, SiteIdIsTheLeadingNumber)
{
    const struct {
        QStringList args;
        qint32 id;
    } cases[] = {{{"70"}, 70}, {{"  12"}, 12}, {{"12abc"}, 12}, {{}, 0}, {{"x12"}, 0}, {{"-99"}, -99}};
    for (const auto &c : cases) EXPECT_EQ(PollerRun::siteIdFromArguments(c.args), c.id) << c.args.join(' ').toStdString();
}

TEST(PollerFirstRequests, ByConsoleType)
{
    const struct {
        const char *type, *text;
    } cases[] = {{"3", "i11300&&i90200"}, {"E", "i10100&&i90700"}, {"1", "i10100&&i90200"},
                 {"B", "1A0&&1E0"},       {"7", "i11300"}};
    for (const auto &c : cases) EXPECT_EQ(PollerCommandLists::FirstRequestsText(c.type), c.text) << c.type;
}

TEST(PollFailureCodes, LinkFailureTexts)
{
    const struct {
        int stringId, code;
    } cases[] = {{3691, 5}, {3688, 7}, {3690, 8}, {3689, 9}, {3666, 10}, {3669, 10},
                 {4725, 14}, {4730, 19}, {4733, 21}, {4735, 22}, {1, 0}};
    for (const auto &c : cases) EXPECT_EQ(PollFailures::CodeOfLinkFailure(c.stringId), c.code) << c.stringId;
}

class PollRetries : public OmbrixTest {};

// A failed row with attempts left moves on by its interval from its due time, never into the past.
TEST_F(PollRetries, RetryDueTimeIsNeverInThePast)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 3));
    // Periods 1, 2 and 5 stand for 5, 10 and 15 minutes. Due at 10:00 with period 5 gives 10:15.
    // Due at 8:00 would give 8:15, already past at 10:03, so the 15 minutes count from now: 10:18.
    const struct {
        QTime due;
        int period;
        QTime expected;
    } cases[] = {{{10, 0}, 1, {10, 5}}, {{10, 0}, 5, {10, 15}}, {{8, 0}, 5, {10, 18}}, {{9, 50}, 2, {10, 13}}};
    for (const auto &c : cases)
        EXPECT_EQ(PollFailures::RetryDueTime(QDateTime(now.date(), c.due), c.period, now).time(), c.expected)
            << c.due.toString().toStdString();
}
