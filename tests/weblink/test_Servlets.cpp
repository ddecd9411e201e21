// The servlet wrappers against the web application's stand-in: the replies each needs, the state
// each leaves, and the status words that come back to the listener.
#include "KelmoFixture.h"
#include "ServletFetcher.h"
#include "SettingsStore.h"
#include "StatusListener.h"
#include "StringTable.h"
#include "modKelmo.h"
#include <QTcpServer>
#include <QTimer>
#include "modURL.h"
#include <QTest>

using namespace modKelmo;

class Servlets : public KelmoTest {
protected:
    void SetUp() override
    {
        KelmoTest::SetUp();
        // Set after the base SetUp, whose reset of the module's state comes first.
        vars().Fetcher = &fetcher;
        ASSERT_GT(listener.ListenForStatus(20000, 20999), 0);
        listener.attachToKelmo();
    }
    void TearDown() override
    {
        listener.close();
        KelmoTest::TearDown();
    }
    // With no calls the index is -1, for which value() gives an empty string.
    QString last() const { return calls().value(calls().size() - 1); }

    ServletFetcher fetcher;
    StatusListener listener;
};

TEST_F(Servlets, ConnectorOnTakesItsReplyInAnyCaseAndTheBoxComesOnLine)
{
    startVorn({"[connectorOn]", "status=JQXONLINE {store} 10.9.8.7"});
    EXPECT_TRUE(TurnConnectorOn(12, "Modem 1"));
    // arg() fills only the lowest-numbered marker, so %1 takes the port and %20 stays as the
    // encoded space.
    EXPECT_EQ(last(), QStringLiteral("/vornwebapp/connectorOn?StoreId=12&OmbrixPort=%1&Modem=Modem%201").arg(vars().ListenerPort));
    // The status word arrives on a connection of its own, after the reply; qWaitFor runs the
    // events that deliver it.
    EXPECT_TRUE(QTest::qWaitFor([] { return vars().bBoxOnline; }, 10000));
    EXPECT_EQ(vars().BoxAddress, "10.9.8.7");
    EXPECT_EQ(vars().BoxLinkState, BoxDone);
    EXPECT_EQ(owner.lines, QStringList{StringTable::text(3676)});

    EXPECT_TRUE(TurnConnectorOff(12));
    EXPECT_EQ(vars().BoxWaitLimit, 20);
    EXPECT_FALSE(vars().bBoxOnline);
    EXPECT_EQ(last(), QStringLiteral("/vornwebapp/connectorOff?StoreId=12&OmbrixPort=%1").arg(vars().ListenerPort));
}

TEST_F(Servlets, FailedRepliesAreKeptAsTheLastReply)
{
    // Lines after a bracketed name apply to that servlet. The 500 is paired with a body of SUCCESS
    // to show that the HTTP status decides, not the text.
    startVorn({"[ParseAlarmData]", "reply=parse failed", "[KL_ev_trigger]", "reply=busy", "status=",
               "[ParseRegulatoryData]", "http=500", "reply=SUCCESS"});
    EXPECT_FALSE(CallParseServlet(7, 3));
    EXPECT_EQ(vars().BoxLinkState, BoxDone);
    EXPECT_EQ(vars().CurrentServletCode, 0);
    EXPECT_EQ(vars().BoxLastReply, "parse failed");
    EXPECT_EQ(last(), "/vornOmbrixWebApp/ParseAlarmData?SiteID=3");

    EXPECT_FALSE(CallTriggerServlet(14, 3));
    EXPECT_EQ(vars().BoxLinkState, BoxWaiting) << "a trigger waits for its status word";
    EXPECT_EQ(vars().BoxWaitLimit, 20) << "XMLDownloadTimeOut unset";
    EXPECT_EQ(vars().BoxLastReply, "busy");

    EXPECT_FALSE(CallParseServlet(8, 3)) << "an HTTP error is a failed fetch";
    // The failed fetch also clears "busy", so an old reply cannot pass for the current one.
    EXPECT_TRUE(vars().BoxLastReply.isEmpty());

    vorn.reset();
    EXPECT_FALSE(TurnConnectorOff(3)) << "nobody answers";
    EXPECT_TRUE(vars().BoxLastReply.isEmpty());
}

TEST_F(Servlets, TransactionParseReportsProgressUntilParsed)
{
    startVorn();
    EXPECT_TRUE(CallParseTransactionServlet(9, 3, 0));
    EXPECT_EQ(vars().BoxWaitLimit, 10);
    EXPECT_TRUE(QTest::qWaitFor([] { return vars().BoxLinkState == BoxDone; }, 10000));
    EXPECT_EQ(owner.lines, (QStringList{StringTable::text(6160) + "45.3", StringTable::text(6157)}));
    EXPECT_EQ(last(), QStringLiteral("/vornOmbrixWebApp/ParseTransactionData?SiteID=3&OmbrixPort=%1").arg(vars().ListenerPort));
}

TEST_F(Servlets, ATriggerThatNeverReportsEndsAtTheDownloadTimeOut)
{
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "XMLDownloadTimeOut", "1"));
    startVorn({"[KL_ev_trigger]", "status="});
    // Must exist before the call below, which returns only when the wait is over; with the status
    // word suppressed, the watchdog is what ends it.
    BoxWatchdog watchdog;
    watchdog.setInterval(100);
    EXPECT_FALSE(GetEventLogFromBox());
    EXPECT_EQ(owner.errors, QStringList{StringTable::text(6142)});
    EXPECT_EQ(vars().BoxLinkState, BoxTimedOut);
}

// A request started while an earlier one still runs waits for it, then cancels it and goes ahead.
TEST_F(Servlets, ABusyRequestIsCancelledAfterItsWaits)
{
    startVorn({"[UpdateSite]", "silent=true"});
    fetcher.setBusyWait(20, 3);
    QString second;
    // Fires while the first OpenServletURL is still waiting, since that wait runs the event loop.
    // The second request thus completes inside the first call, and its result is set before the
    // checks below.
    QTimer::singleShot(100, [&] { second = OpenServletURL(modURL::GetURL(modURL::DelSite, modURL::UrlArgs().site(2))); });
    const QString first = OpenServletURL(modURL::GetURL(modURL::UpdateSite, modURL::UrlArgs().site(2)));
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second, "SUCCESS");
    EXPECT_FALSE(fetcher.StillExecuting());
}
