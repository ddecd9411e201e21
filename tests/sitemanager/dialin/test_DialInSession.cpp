// The dial-in session over a scripted line, clocked by a manual tick.
#include "DialInFixture.h"
#include "DialInSession.h"
#include "SiteSetupRecord.h"
#include "frmRptDial.h"
#include <QLabel>
#include <utility>
#include <QPushButton>
#include "SiteSEtupADOR.h"

namespace {
// A console on a scripted line: each request is answered at once from the table, cut into
// pieces by `shape`.
class ScriptedCall {
public:
    // The hooks capture this, so a ScriptedCall must stay where it was built and not be copied or
    // moved. session is initialised before hangups, boxes and m_answers, which are declared after
    // it, so the hooks may only run once construction is over.
    ScriptedCall(SiteManagerState &s, QHash<QByteArray, QByteArray> answers)
        : session(d, s,
                  DialInCallSession::Hooks{
                      [this](const QByteArray &b) { sent(b); },
                      [] { return false; },
                      [](const QByteArray &) {},
                      [] {},
                      [this] { ++hangups; },
                      [this] { ++boxes; },
                  })
        , m_answers(std::move(answers))
    {
    }

    // Ticks until the session has ended or `ticks` have passed; the answer to a request arrives
    // before the next tick.
    void run(int ticks = 400)
    {
        session.callUp(0);
        // Both 81 and 32001 count as the end here. The tick limit stops a session that reaches
        // neither, so it shows up as failed checks after the run instead of a test that hangs.
        for (int i = 0; i < ticks && d.nDialInStep != 81 && d.nDialInStep != 32001; ++i)
            tick();
    }
    void tick()
    {
        // The list is taken out first because the session may send from inside the calls below,
        // and sent() then stores the next answer in m_pending. That answer waits for the next tick
        // instead of changing the list being walked.
        const QList<QByteArray> pieces = std::exchange(m_pending, {});
        for (const QByteArray &piece : pieces)
            session.AssembleDialInReply(piece);
        session.DialInWatchdog();
    }
    QStringList requests;
    // Set it before callUp(), since an answer is cut when its request is sent, not when it is
    // delivered.
    std::function<QList<QByteArray>(const QByteArray &)> shape = [](const QByteArray &r) { return QList<QByteArray>{r}; };
    DialInState d;
    DialInCallSession session;
    int hangups = 0;
    int boxes = 0;

private:
    // Plays the console's side of one request: checks the SOH in front, records the bare request
    // and queues its answer. A request missing from the table gets the unknown-command answer,
    // while one listed with an empty answer gets nothing, which is how a test makes the console
    // silent.
    void sent(const QByteArray &framed)
    {
        EXPECT_TRUE(framed.startsWith('\x01'));
        const QByteArray request = framed.mid(1);
        requests << QString::fromLatin1(request);
        const auto it = m_answers.find(request);
        const QByteArray reply = it != m_answers.end() ? *it : rb::kSOH + "9999FF1B" + rb::kETX;
        if (!reply.isEmpty()) // else silent
            m_pending = shape(reply);
    }
    QHash<QByteArray, QByteArray> m_answers;
    QList<QByteArray> m_pending;
};

QString joined(const QStringList &l) { return l.join(QLatin1Char(' ')); }
}

class DialInSession_ : public DialInTest {};

TEST_F(DialInSession_, AKnownSiteIsIdentifiedCollectedAndHungUpOnce)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    ScriptedCall call(state, answers(headersOf("North")));
    call.run();
    // The four header requests identify the site, i90200 follows once it is known, and the last
    // three are what type 3 with alarm history asks for.
    EXPECT_EQ(joined(call.requests), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200");
    EXPECT_EQ(call.hangups, 1);
    EXPECT_EQ(call.boxes, 1);
    EXPECT_EQ(state.nDialInSiteId, 12);
    EXPECT_EQ(state.DialInSiteID, 12);
    EXPECT_EQ(CurrentSite().Label, "North");
    EXPECT_EQ(count("[Alarm Data]", "[Site ID] = 12 AND [Sent To Email Engine] = 0"), 1);
    // No request ever carries the site's security code.
    exec("UPDATE [Site Setup] SET [Security Enabled] = -1, [Security Code] = '123456' WHERE [Site ID] = 12");
    ScriptedCall secured(state, answers(headersOf("North")));
    secured.run();
    EXPECT_FALSE(joined(secured.requests).contains("123456"));
    // Four headers, i90200 and three data requests: the full count shows that the code is absent
    // from a complete session, not from one that stopped early.
    EXPECT_EQ(secured.requests.size(), 8);
}

TEST_F(DialInSession_, ChunksLineFeedsAndNoiseGiveTheSameReplies)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("1"), QStringLiteral("20"), {{"Collect Inventory", -1}});
    struct Case {
        const char *name;
        // The line-feed shape inserts from the back so that earlier positions do not shift, and
        // stops before index 0 to leave SOH first: a 10-byte reply gets feeds at 8 and 3. The
        // noise shape puts stray text and the reply's first three bytes in one read, the rest in
        // another.
        std::function<QList<QByteArray>(const QByteArray &)> shape;
    } cases[] = {
        {"byte by byte", [](const QByteArray &r) { QList<QByteArray> l; for (char c : r) l << QByteArray(1, c); return l; }},
        {"line feeds", [](const QByteArray &r) { QByteArray t = r; for (int i = t.size() - 2; i > 0; i -= 5) t.insert(i, '\n'); return QList<QByteArray>{t}; }},
        {"noise before SOH", [](const QByteArray &r) { return QList<QByteArray>{"\r\nNO CARRIER\x7f" + r.left(3), r.mid(3)}; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A row left by the case before would hide a reply that was not stored.
        exec("DELETE FROM [Inventory Data]");
        auto a = answers(headersOf("North"));
        a.insert("i20100", rb::computer("i20100", "01" "A" "0000" "03" + rb::single(1000) + rb::single(990) + rb::single(40)));
        ScriptedCall call(state, a);
        call.shape = c.shape;
        call.run();
        EXPECT_EQ(joined(call.requests), "i50301 i50302 i50303 i50304 i90200 i10100 i20100 i50201 i50202 i50203 i50204 i20400");
        EXPECT_EQ(count("[Inventory Data]"), 1);
    }
}

TEST_F(DialInSession_, ASilentConsoleGetsTheFirstHeaderSixTimesThenTheNext)
{
    // A known site called first: its header lines are still in the site record.
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    ScriptedCall known(state, answers(headersOf("North")));
    known.run();
    ASSERT_EQ(state.nDialInSiteId, 12);
    // Silence needs an empty entry; leaving the four headers out would give unknown-command
    // answers instead.
    ScriptedCall call(state, {{"i50301", QByteArray()}, {"i50302", QByteArray()}, {"i50303", QByteArray()}, {"i50304", QByteArray()}});
    call.session.callUp(0);
    for (int i = 0; i < 70 && !call.requests.contains("i50302"); ++i)
        call.tick();
    EXPECT_EQ(call.requests.count("i50301"), 6);
    EXPECT_EQ(call.requests.last(), "i50302");
    // Without answers the headers identify nobody: the call ends without "i90200".
    for (int i = 0; i < 200 && call.d.nDialInStep != 32001; ++i)
        call.tick();
    EXPECT_EQ(call.d.nDialInStep, 32001);
    // The call before left 12 here, so 0 shows that the header lines kept from it were not matched
    // again.
    EXPECT_EQ(state.nDialInSiteId, 0);
    EXPECT_FALSE(call.requests.contains("i90200"));
    EXPECT_EQ(call.hangups, 1);
}

TEST_F(DialInSession_, OnlyAKnownCollectedSiteMatchesItsHeaders)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    addSite(13, QStringLiteral("Removed"), QStringLiteral("3"), QStringLiteral("20"), {{"Remove", -1}});
    addSite(14, QStringLiteral("New"), QStringLiteral("3"), QStringLiteral("20"), {{"Site Set Up Collected", 0}});
    addSite(15, QStringLiteral("Twin"), QStringLiteral("3"), QStringLiteral("20"), {}, headersOf("North"));
    // The quotes must reach the lookup as plain data: this row has to be found by its exact text,
    // and the similar set with a bare X must find nobody.
    addSite(16, QStringLiteral("Quote"), QStringLiteral("3"), QStringLiteral("20"), {}, {"O'HARA", "X' OR '1'='1", "3", "4"});
    exec("UPDATE [Site Setup] SET [Header1] = 'Sample 1', [Header2] = 'Sample 2', [Header3] = 'Sample 3',"
         " [Header4] = 'Sample 4' WHERE [Site ID] = 1");
    struct Case {
        QStringList headers;
        qint32 site;
    } cases[] = {
        {headersOf("North"), 12}, // the first of two with the same lines
        {headersOf("Removed"), 0},
        {headersOf("New"), 0},
        {headersOf("Sample"), 0}, // the defaults row
        {{"O'HARA", "X' OR '1'='1", "3", "4"}, 16},
        {{"O'HARA", "X", "3", "4"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headers.join('|').toStdString());
        // state is shared by all the cases, so a 0 after an identified site also shows that the
        // earlier id does not linger.
        ScriptedCall call(state, answers(c.headers));
        call.run();
        EXPECT_EQ(state.nDialInSiteId, c.site);
        EXPECT_EQ(call.requests.contains("i90200"), c.site != 0);
        if (c.site == 0)
            EXPECT_EQ(joined(call.requests), "i50301 i50302 i50303 i50304");
        EXPECT_EQ(call.hangups, 1);
    }
}

TEST_F(DialInSession_, AReplyFailingItsChecksumIsLoggedAndTheSessionGoesOn)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"), {{"Collect Alarm History", -1}});
    auto a = answers(headersOf("North"));
    rb::Computer bad;
    bad.command = "i11100";
    bad.data = "02" "00" "05" "01" "02" "0512311000";
    // Spoils the checksum while the framing stays whole, so the reply arrives complete and only
    // the check can reject it.
    bad.checksumDelta = 1;
    a.insert("i11100", bad.build());
    ScriptedCall call(state, a);
    call.run();
    EXPECT_EQ(joined(call.requests), "i50301 i50302 i50303 i50304 i90200 i11300 i11100 i11200");
    EXPECT_EQ(count("[Alarm Data]"), 0);
    const QString log = logText("ombrix_s");
    EXPECT_TRUE(log.contains("failed its checksum")) << log.toStdString();
    EXPECT_TRUE(log.contains("i11100")) << log.toStdString();
}

TEST_F(DialInSession_, RepliesAreCompleteOnlyWithTheirChecksumAndEndString)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    ScriptedCall call(state, {});
    call.session.callUp(0);
    DialInState &d = call.d;
    const QByteArray header = rb::computer("i50301", "North 1");
    // The cuts are counted from here: two characters of "&&", four of checksum, then the end
    // string from amp + 6. The first piece stops in the middle of the checksum.
    const qsizetype amp = header.indexOf("&&");
    call.session.AssembleDialInReply(header.left(amp + 4)); // "&&" and two checksum characters
    EXPECT_EQ(d.nDialInReplyState, 2);
    call.session.AssembleDialInReply(header.mid(amp + 4, 2)); // the checksum, no end string yet
    EXPECT_EQ(d.nDialInReplyState, 2);
    call.session.AssembleDialInReply(header.mid(amp + 6) + "\x01i503"); // the end, and the next reply's start
    EXPECT_EQ(d.nDialInReplyState, 3);
    // No tick has run, so the header line is stored by AssembleDialInReply itself once the reply
    // is complete.
    EXPECT_EQ(CurrentSite().Header1, "North 1");
    // The console's unknown-command answer completes at its end string.
    d.nDialInReplyState = 2;
    call.session.AssembleDialInReply(rb::kSOH + "9999FF1B" + rb::kETX);
    EXPECT_EQ(d.nDialInReplyState, 3);
}

TEST_F(DialInSession_, TheStatusBoxNamesTheIdentifiedSite)
{
    addSite(12, QStringLiteral("North"), QStringLiteral("3"), QStringLiteral("20"));
    makeService();
    service->dialIn.nDialInLinkType = 0;
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(12);
    frmRptDial *box = frmRptDial::Load(929);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Incoming Data Collection");
    EXPECT_EQ(box->lblSiteName->text(), "[ North ]  ");
    EXPECT_EQ(box->lblSite->text(), "Site:");
    EXPECT_FALSE(box->TimeLabel->text().isEmpty());
    // Text before the slash becomes the caption, as AB/C gives AB. A message without a slash falls
    // back to Dial-In, and so does X/Manual.
    for (auto [message, caption] : {std::pair{"X/Manual", "Dial-In"}, {"No slash here", "Dial-In"}, {"AB/C", "AB"}})
        EXPECT_EQ(frmRptDial::captionFrom(QString::fromLatin1(message)), caption) << message;
    box->cmdClose->click();
    EXPECT_EQ(frmRptDial::loaded(), nullptr);
}
