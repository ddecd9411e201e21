/*
 * Runs the same scenarios under the poller's and the site window's rules and compares short result
 * texts, so a change that alters one program's behaviour shows up by name. Each scenario is a free
 * function that rebuilds the engine through makeEngine, drives it by ticks and link events, and
 * returns what it saw as text. A table pairs that function with the two expected texts, and the
 * parameterised test picks a table row and a program.
 */
#include "EngineFixture.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <functional>

// Each step in which the two programs' engines differ, run under both rule sets: the outcome each
// program gets, as a short text.
class EngineRulesTest;

namespace {

enum class Program { Poller, SiteWindow };

struct RulesCase {
    const char *name;
    std::function<QString(EngineRulesTest &)> run;
    const char *poller;
    const char *siteWindow;
};

} // namespace

// The accessors are public because the scenario functions are not members and cannot reach the
// protected parts of EngineTest.
class EngineRulesTest : public EngineTest,
                        public ::testing::WithParamInterface<std::tuple<int, Program>> {
public:
    // Site record changes must come before this call, which loads the site. A custom factory
    // leaves link null, so fake and writesOf can be used only with the default one.
    void makeEngine(LinkFactory factory = {})
    {
        // The engine goes first because it works on host, which is overwritten below. The fresh
        // host drops earlier lines and counters; alarm rows in the database stay.
        engine.reset();
        link = nullptr;
        host = RecordingHost{};
        const EngineRules rules =
            std::get<1>(GetParam()) == Program::Poller ? EngineRules::poller() : EngineRules::siteWindow();
        engine = std::make_unique<RequestEngine>(host, rules, factory ? factory : fakeLinkFactory(&link));
        engine->loadSite();
    }
    // Ticks until the condition holds; the tick count, or -1.
    int ticksUntil(const std::function<bool()> &done, int most)
    {
        // The condition is tested after the answers are in, and the first tick counts as 1. A
        // condition that is never true simply runs all the ticks.
        for (int i = 1; i <= most; ++i) {
            engine->tick();
            settle();
            if (done()) return i;
        }
        return -1;
    }
    // Counts whole writes that match exactly, so the leading \x01 and the closing \r must be
    // given.
    int writesOf(const QByteArray &bytes) const { return int(link->written.count(bytes)); }
    FakeLink *fake() { return link; }
    RecordingHost &recorded() { return host; }
    RequestEngine &eng() { return *engine; }
    QStringList alarms() { return commAlarms(); }
};

namespace {

QString replyTimeout(EngineRulesTest &t)
{
    t.makeEngine();
    t.eng().tick();
    t.eng().addRequests(RequestType::TankRefresh, QStringLiteral("i20100")); // the fake stays silent
    // The connecting tick above is not counted, so the number is the ticks from queuing to the
    // alarm. The limit of 60 leaves room for the longer wait of 31.
    const int n = t.ticksUntil([&t] { return !t.alarms().isEmpty(); }, 60);
    return QStringLiteral("alarm %1 after %2 s").arg(t.alarms().value(0)).arg(n);
}

QString unknownCommandAnswer(EngineRulesTest &t)
{
    t.makeEngine();
    t.eng().tick();
    // Six answers are more than the four sends expected at most, so the fake does not run dry. The
    // literal is split because the digits after \x01 would otherwise be read as part of the hex
    // escape.
    for (int i = 0; i < 6; ++i) t.fake()->answers << QByteArray("\x01" "999FF54&&FB12\x03");
    t.eng().addRequests(RequestType::ManualCollect, QStringLiteral("i11300"));
    t.ticksUntil([] { return false; }, 5);
    return QStringLiteral("sent %1 times").arg(t.writesOf("\x01i11300\r"));
}

QString socketErrorWhileUp(EngineRulesTest &t)
{
    CurrentSite().ConnectionType = QStringLiteral("3");
    t.makeEngine();
    t.eng().tick();
    // The scenario is about an error on a working link; this text matches neither expectation, so
    // a failed connect cannot pass for a result.
    if (t.eng().state().LinkState != LinkUp) return QStringLiteral("link not up");
    t.fake()->reportError(10054, QStringLiteral("Socket error 10054"));
    return t.recorded().lines.contains(QStringLiteral("Socket error 10054")) ? QStringLiteral("listed")
                                                                             : QStringLiteral("not listed");
}

QString portNotOpened(EngineRulesTest &t)
{
    // refuseOpen has to be set before the engine opens the link, so the factory itself sets it.
    t.makeEngine([&t](const SiteSetupRecord &) {
        auto l = std::make_unique<FakeLink>();
        l->refuseOpen = true;
        return std::unique_ptr<Link>(std::move(l));
    });
    const int n = t.ticksUntil([&t] { return t.recorded().timerStops > 0; }, 5);
    const bool decided = t.recorded().lines.contains(StringTable::text(3666));
    return QStringLiteral("timer stopped at tick %1%2").arg(n).arg(decided ? QStringLiteral(", failed-link step") : QString());
}

QString modemSetup(EngineRulesTest &t)
{
    CurrentSite().ConnectionType = QStringLiteral("2");
    CurrentSite().DataDialNumber = QStringLiteral("5551234");
    t.makeEngine();
    t.eng().tick();
    QStringList sent;
    // Carriage returns and line feeds become visible escapes, so that the writes fit in one line
    // of the table.
    for (const QByteArray &w : t.fake()->written) sent << QString::fromLatin1(w).replace('\r', "\\r").replace('\n', "\\n");
    return sent.join(QLatin1Char(' ')) + (t.recorded().status.isEmpty() ? QString() : QStringLiteral(" (status)"));
}

QString unlistedDataKind(EngineRulesTest &t)
{
    t.makeEngine();
    QStringList kinds;
    // A star marks a kind the engine reports as custom. The programs agree on 5 and 120 and differ
    // on 20, 99 and 151.
    for (int d : {5, 20, 99, 120, 151})
        kinds << QStringLiteral("%1%2").arg(d).arg(t.eng().isCustomDataKind(d) ? QStringLiteral("*") : QString());
    return kinds.join(QLatin1Char(' '));
}

QString lineErrors(EngineRulesTest &t)
{
    QStringList shown;
    // Each error gets a new engine, since one that fails the link would spoil the next check. A
    // dash means that the link did not fail, as with Overrun under the poller's rules.
    for (LineError e : {LineError::Break, LineError::Framing, LineError::Parity, LineError::Overrun}) {
        t.makeEngine();
        t.eng().tick();
        t.fake()->reportLineError(e);
        if (t.eng().state().LinkState != LinkFailed) {
            shown << QStringLiteral("-");
            continue;
        }
        QString id;
        for (int s : {4725, 4730, 4733, 4731})
            if (t.recorded().lines.contains(StringTable::text(s))) id = QString::number(s);
        shown << id;
    }
    return shown.join(QLatin1Char(' '));
}

QString captureFileItemBadReply(EngineRulesTest &t)
{
    t.makeEngine();
    t.eng().tick();
    PollingQueueItem &item = t.eng().state().CurrentPollingItem;
    item.Found = true;
    item.DataType = QStringLiteral("5");
    QByteArray bad = ReplyBuilder::computer("i20100", "0101");
    // Swaps in a digit that is sure to differ: 0 becomes 1, and anything else becomes 0. The last
    // byte is the end character, so the digit sits at size minus 2.
    bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0'; // the checksum's last digit
    for (int i = 0; i < 6; ++i) t.fake()->answers << bad;
    t.eng().addRequests(RequestType::PollTextFile, QStringLiteral("Fi20100"));
    t.ticksUntil([] { return false; }, 5);
    return QStringLiteral("sent %1 times").arg(t.writesOf("\x01i20100\r"));
}

// Tests pick rows by index and the range follows the array's size, so a new row is run without
// further changes. Each row holds the poller's text first, then the site window's.
const RulesCase kCases[] = {
    {"ReplyTimeout", replyTimeout, "alarm 02 after 16 s", "alarm 02 after 31 s"},
    {"UnknownCommandAnswer", unknownCommandAnswer, "sent 1 times", "sent 4 times"},
    {"SocketErrorWhileUp", socketErrorWhileUp, "not listed", "listed"},
    {"PortNotOpened", portNotOpened, "timer stopped at tick 2, failed-link step", "timer stopped at tick 1"},
    {"ModemSetup", modemSetup, "AT\\r AT\\r ATV1E0X4&C1&D2Q0S7=90\\r (status)",
     "AT\\r +++ AT\\r\\n ATV1E0X4&C1&D2Q0S7=90\\r"},
    {"UnlistedDataKind", unlistedDataKind, "5 20* 99* 120* 151*", "5 20 99 120* 151"},
    {"LineErrors", lineErrors, "4725 4730 4733 -", "4725 4730 4733 4731"},
    {"CaptureFileItemBadReply", captureFileItemBadReply, "sent 4 times", "sent 1 times"},
};

} // namespace

TEST_P(EngineRulesTest, EachProgramGetsItsOutcome)
{
    const RulesCase &c = kCases[std::get<0>(GetParam())];
    const bool poller = std::get<1>(GetParam()) == Program::Poller;
    EXPECT_EQ(c.run(*this), QString::fromLatin1(poller ? c.poller : c.siteWindow));
}

// Combines every row with both programs: 8 rows give 16 tests.
INSTANTIATE_TEST_SUITE_P(BothPrograms, EngineRulesTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Values(Program::Poller, Program::SiteWindow)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Program>> &info) {
                             // Test names must be unique and free of spaces, so row names have to
                             // be plain identifiers; the first row gives ReplyTimeout_Poller and
                             // ReplyTimeout_SiteWindow.
                             return std::string(kCases[std::get<0>(info.param)].name)
                                    + (std::get<1>(info.param) == Program::Poller ? "_Poller" : "_SiteWindow");
                         });
