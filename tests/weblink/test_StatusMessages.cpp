// The web application's status words and what each does to the box link's state.
#include "KelmoFixture.h"
#include "StringTable.h"
#include "modKelmo.h"

using namespace modKelmo;

namespace {
// The state a word is tested from: a step waiting (a servlet awaited, the watch counting).
void waiting(bool online = false, bool pending = false)
{
    // Servlet code 14 and seven waited seconds are nonzero on purpose, so a test can tell a word
    // that cleared them from one that left them alone. The address is filled only for an online
    // start. bBoxAbort, BoxLastReply and the downloaded flags are not touched here; a test that
    // depends on them must set them itself.
    State &s = vars();
    s.BoxLinkState = BoxWaiting;
    s.CurrentServletCode = 14;
    s.BoxWaitSeconds = 7;
    s.bBoxOnline = online;
    s.bConnectorOnPending = pending;
    s.BoxAddress = online ? QStringLiteral("10.0.0.9") : QString();
}
}

TEST_F(KelmoTest, WordsThatEndOrRestartAWait)
{
    // A word that ends the wait clears both the count and the servlet code. The ALIVE words only
    // restart the count: 7 becomes 0 while the state stays BoxWaiting and servlet 14 is still
    // awaited. Rows that keep 7 and 14 and print nothing are messages that must have no effect at
    // all.
    const struct {
        const char *text;
        int state;        // BoxLinkState after it
        int waitSeconds;  // BoxWaitSeconds after it
        int servlet;      // CurrentServletCode after it
        int printed;      // string printed; 0 none
        int alarmLog, transactionData; // the downloaded flags (-1 unchanged)
    } cases[] = {
        {"CONFIGURATIONDATADOWNLOADED", BoxDone, 0, 0, 6157, -1, -1},
        {"NOCONFIGURATIONDATADOWNLOADED", BoxDone, 0, 0, 6158, -1, -1},
        {"CONFIGURATIONDATAOPERATIONALIVE", BoxWaiting, 0, 14, 6156, -1, -1},
        {"CONFIGURATIONDATAOPERATIONTIMEOUT", BoxTimedOut, 0, 0, 6159, -1, -1},
        {"ALARMLOGDOWNLOADED", BoxDone, 0, 0, 6157, 1, -1},
        {"NOALARMLOGDOWNLOADED", BoxDone, 0, 0, 6158, 0, -1},
        {"ALARMLOGOPERATIONALIVE", BoxWaiting, 0, 14, 6156, -1, -1},
        {"ALARMLOGOPERATIONTIMEOUT", BoxTimedOut, 0, 0, 6159, 0, -1},
        {"TRANSACTIONDATADOWNLOADED", BoxDone, 0, 0, 6157, -1, 1},
        {"NOTRANSACTIONDATADOWNLOADED", BoxDone, 0, 0, 6158, -1, 0},
        {"TRANSACTIONDATAOPERATIONALIVE", BoxWaiting, 0, 14, 6156, -1, -1},
        {"TRANSACTIONDATAOPERATIONTIMEOUT", BoxTimedOut, 0, 0, 6159, -1, 0},
        {"PARSETRANSACTIONDATAPARSED", BoxDone, 0, 0, 6157, -1, -1},
        {"PARSETRANSACTIONDATAOPERATIONALIVE 9", BoxWaiting, 7, 14, 0, -1, -1}, // too few words
        {"alarmlogdownloaded", BoxWaiting, 7, 14, 0, -1, -1},                 // words are compared exactly
        {"SOMETHINGELSE 1 2 3", BoxWaiting, 7, 14, 0, -1, -1},
        {"", BoxWaiting, 7, 14, 0, -1, -1},
        {"STATUS 99", BoxWaiting, 7, 14, 0, -1, -1},
        {"STATUS x", BoxWaiting, 7, 14, 0, -1, -1},
        {"STATUS", BoxWaiting, 7, 14, 0, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        owner.lines.clear();
        waiting();
        // Both flags start opposite to the value a row expects to be written. NOALARMLOGDOWNLOADED
        // starts with both true, so the alarm flag must be cleared while the transaction flag
        // stays true; ALARMLOGDOWNLOADED starts with both false and must raise only the alarm
        // flag.
        vars().bAlarmLogDownloaded = vars().bTransactionDataDownloaded = c.alarmLog == 0 || c.transactionData == 0;
        // One saved value serves both flags, because they were just assigned together.
        const bool before = vars().bAlarmLogDownloaded;
        ProcessStatusMessage(QString::fromLatin1(c.text));
        EXPECT_EQ(vars().BoxLinkState, c.state);
        EXPECT_EQ(vars().BoxWaitSeconds, c.waitSeconds);
        EXPECT_EQ(vars().CurrentServletCode, c.servlet);
        // Comparing the whole list also catches a word that prints an extra line.
        EXPECT_EQ(owner.lines, c.printed ? QStringList{StringTable::text(c.printed)} : QStringList{});
        EXPECT_EQ(vars().bAlarmLogDownloaded, c.alarmLog < 0 ? before : c.alarmLog == 1);
        EXPECT_EQ(vars().bTransactionDataDownloaded, c.transactionData < 0 ? before : c.transactionData == 1);
        // Nothing in the loop resets bBoxAbort, so a word that raised it would fail its own row
        // and the rows after it.
        EXPECT_FALSE(vars().bBoxAbort);
    }
}

TEST_F(KelmoTest, OnlineAndOfflineWords)
{
    // Starts off line with the connector still pending, so the accepted word has to change both
    // flags as well as end the wait.
    waiting(false, true);
    ProcessStatusMessage(QStringLiteral("JQXONLINE 12"));
    EXPECT_FALSE(vars().bBoxOnline) << "two words are ignored";
    ProcessStatusMessage(QStringLiteral("JQXONLINE 12 10.1.2.3"));
    EXPECT_TRUE(vars().bBoxOnline);
    EXPECT_FALSE(vars().bConnectorOnPending);
    EXPECT_EQ(vars().BoxAddress, "10.1.2.3");
    EXPECT_EQ(vars().BoxLinkState, BoxDone);
    // The list holds a single line after two messages, which also shows that the two-word form
    // printed nothing.
    EXPECT_EQ(owner.lines, QStringList{StringTable::text(3676)});

    // Off line while connecting: the wait ends quietly.
    waiting(false, true);
    ProcessStatusMessage(QStringLiteral("JQXOFFLINE 12"));
    EXPECT_EQ(vars().BoxLinkState, BoxDone);
    EXPECT_FALSE(vars().bBoxAbort);
    EXPECT_TRUE(owner.errors.isEmpty());
    EXPECT_EQ(owner.timerStops, 0);

    // Off line after being on line: the link is broken.
    waiting(true);
    ProcessStatusMessage(QStringLiteral("JQXOFFLINE"));
    EXPECT_TRUE(vars().bBoxOnline) << "one word is ignored";
    ProcessStatusMessage(QStringLiteral("JQXOFFLINE 12"));
    // The form's error list was empty until now, so this one entry comes from the accepted
    // two-word message. The same text must reach the status display, there without the leading
    // asterisk.
    EXPECT_EQ(owner.errors, QStringList{"*" + StringTable::text(6117)});
    EXPECT_EQ(owner.status, QStringList{StringTable::text(6117)});
    EXPECT_EQ(owner.timerStops, 1);
    EXPECT_TRUE(vars().bBoxAbort);
    EXPECT_FALSE(vars().bBoxOnline);
    EXPECT_TRUE(vars().BoxAddress.isEmpty());
}

TEST_F(KelmoTest, ErrorStatusAndParseWords)
{
    waiting(true);
    // Unlike STATUS 99 in the table of the first test, code 16385 breaks the link. The printed
    // line and the stored last reply begin alike but end differently, so both are checked.
    ProcessStatusMessage(QStringLiteral("STATUS 16385"));
    EXPECT_EQ(owner.lines, QStringList{"Error Status: 16385 Connection error. Terminating."});
    EXPECT_EQ(vars().BoxLastReply, "Error Status: 16385 Retry Attempt Cancelled: Retrying...");
    EXPECT_TRUE(vars().bBoxAbort);
    EXPECT_FALSE(vars().bBoxOnline);
    EXPECT_EQ(vars().BoxLinkState, BoxDone);

    // A null lastReply stands for the dial-up text, which is built from the string table at run
    // time. The pending column decides the final state: ERROR 680 ends in BoxDone normally but
    // leaves BoxWaiting while the connector is pending, although both rows raise bBoxAbort. ERROR
    // 0 raises no abort, yet still ends a wait that is not pending.
    const struct {
        const char *text;
        bool pending;
        const char *lastReply;
        int printed;
        bool abort;
        int state;
    } errors[] = {
        {"ERROR 12", false, "Site #12 not found in Vorn", 0, true, BoxDone},
        {"ERROR 680 NoDialTone", false, nullptr, 3690, true, BoxDone},
        {"ERROR 680 NoDialTone", true, nullptr, 3690, true, BoxWaiting},
        {"ERROR 0 fine", false, "", 0, false, BoxDone},
        {"ERROR 0 fine", true, "", 0, false, BoxWaiting},
        {"ERROR", false, "", 0, false, BoxWaiting},
    };
    for (const auto &e : errors) {
        SCOPED_TRACE(e.text);
        // An abort raised by one row must not leak into the next. The form is set again after the
        // reset, before the message is processed, because the printed lines are checked through
        // it.
        resetState();
        vars().BoxOwnerForm = &owner;
        owner.lines.clear();
        waiting(false, e.pending);
        // waiting(false) leaves the address empty, so it is filled by hand to make clearing it
        // visible.
        vars().BoxAddress = QStringLiteral("10.0.0.9");
        ProcessStatusMessage(QString::fromLatin1(e.text));
        const QString last = e.lastReply ? QString::fromLatin1(e.lastReply)
                                         : "DUNS Error code:680 Desc:" + StringTable::text(3690);
        EXPECT_EQ(vars().BoxLastReply, last);
        EXPECT_EQ(owner.lines, e.printed ? QStringList{StringTable::text(e.printed)} : QStringList{});
        EXPECT_EQ(vars().bBoxAbort, e.abort);
        EXPECT_EQ(vars().BoxLinkState, e.state);
        // The address is dropped just in the rows that end in BoxDone; a row still waiting keeps
        // it.
        EXPECT_EQ(vars().BoxAddress.isEmpty(), e.state == BoxDone);
    }

    waiting();
    owner.lines.clear();
    // The third word is a number shown with at most one decimal: 45.27 becomes "45.3", 45 keeps a
    // bare point as "45.", and 0.5 loses its leading zero.
    ProcessStatusMessage(QStringLiteral("PARSETRANSACTIONDATAOPERATIONALIVE 9 45.27"));
    ProcessStatusMessage(QStringLiteral("PARSETRANSACTIONDATAOPERATIONALIVE 9 45"));
    ProcessStatusMessage(QStringLiteral("PARSETRANSACTIONDATAOPERATIONALIVE 9 0.5"));
    EXPECT_EQ(owner.lines, (QStringList{StringTable::text(6160) + "45.3", StringTable::text(6160) + "45.",
                                        StringTable::text(6160) + ".5"}));
    EXPECT_EQ(vars().BoxWaitSeconds, 0);
    EXPECT_EQ(vars().BoxLinkState, BoxWaiting);
    // The words after the second become the last reply, each followed by a space, hence the
    // trailing space in the expected text.
    ProcessStatusMessage(QStringLiteral("PARSETRANSACTIONDATAERROR 9 bad row 7"));
    EXPECT_EQ(vars().BoxLinkState, BoxParseError);
    EXPECT_EQ(vars().BoxLastReply, "bad row 7 ");
}

TEST_F(KelmoTest, DialUpResultTexts)
{
    const QString details = StringTable::text(6153) + "log/test_weblink_log.txt";
    // Codes 600 and 638 share one text, and both 699 and the non-numeric "x" fall back to text
    // 6163. These texts are followed by the path of the log file, while the specific ones stand
    // alone.
    const struct {
        const char *code;
        QString text;
    } cases[] = {
        {"600", StringTable::text(6161) + details}, {"638", StringTable::text(6161) + details},
        {"602", StringTable::text(3670)},           {"676", StringTable::text(3691)},
        {"678", StringTable::text(3696)},           {"679", StringTable::text(3688)},
        {"680", StringTable::text(3690)},           {"692", StringTable::text(6162)},
        {"699", StringTable::text(6163) + details}, {"x", StringTable::text(6163) + details},
    };
    for (const auto &c : cases) EXPECT_EQ(MapDUNS_RCtoStr(QString::fromLatin1(c.code)), c.text) << c.code;
    EXPECT_TRUE(errorLog("test_weblink").contains("RAS Error Number: 692 - For an extended description of the error,"));
    // The table above compares one string lookup with another, which would also succeed if both
    // were empty; this makes sure that real text was loaded.
    EXPECT_FALSE(StringTable::text(6161).isEmpty());
}

TEST_F(KelmoTest, WatchdogEndsAWaitAtItsLimitAndStepsRefuseWhileBroken)
{
    vars().BoxLinkState = BoxWaiting;
    // With a limit of 2, the first tick counts to 1 and keeps waiting, and the second reaches 2
    // and times out. The third must leave the count at 2.
    vars().BoxWaitLimit = 2;
    WatchdogTick();
    EXPECT_EQ(vars().BoxLinkState, BoxWaiting);
    WatchdogTick();
    EXPECT_EQ(vars().BoxLinkState, BoxTimedOut);
    WatchdogTick();
    EXPECT_EQ(vars().BoxWaitSeconds, 2) << "counts only while waiting";

    // With the abort flag up, each step must return false before it records a servlet code, which
    // is why the code is still 0 afterwards.
    vars().bBoxAbort = true;
    EXPECT_FALSE(GetEventLogFromBox());
    EXPECT_FALSE(GetTransactionLogFromBox());
    EXPECT_FALSE(ParseAlarmDataInVorn());
    EXPECT_FALSE(ParseRegulatoryDataInVorn());
    EXPECT_FALSE(ParseFlowDataInVorn());
    EXPECT_EQ(vars().CurrentServletCode, 0) << "no servlet was called";

    // Without an HTTP control every call fails with an empty reply.
    vars().bBoxAbort = false;
    EXPECT_FALSE(TurnConnectorOn(4));
    EXPECT_TRUE(vars().BoxLastReply.isEmpty());
    // The pending flag and the limit of 120, in place of the 2 set above, remain although the call
    // failed.
    EXPECT_TRUE(vars().bConnectorOnPending);
    EXPECT_EQ(vars().BoxWaitLimit, 120);
}
