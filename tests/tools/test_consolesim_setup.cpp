#include "ConsoleSimTest.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"

using namespace ReplyBuilder;

namespace {
const QByteArray kDate = "2401311407";

class SetupStateTest : public ConsoleSimTest {
protected:
    void SetUp() override
    {
        ConsoleSimTest::SetUp();
        reply("i50301", computer("i50301", text("OLD LINE", 20), kETX, kDate));
        reply("i50E00", computer("i50E00", single(15), kETX, kDate));
        reply("i53601", computer("i53601", "1ABCDEF", kETX, kDate));
        startConsole({QStringLiteral("--setup-state")});
        line = openLine(false);
        ASSERT_TRUE(line);
    }
    // One request and its whole answer (the answer's end character ends the read).
    QByteArray ask(const QByteArray &command)
    {
        EXPECT_TRUE(line->write(framed(command)));
        QByteArray got;
        while (!got.endsWith('\x03')) {
            const QByteArray more = line->read(1);
            if (more.isEmpty()) break;
            got += more;
        }
        return got;
    }
    std::unique_ptr<ConsoleLine> line;
};
}

TEST_F(SetupStateTest, ASetCommandChangesWhatItsInquiryAnswersNext)
{
    struct Case { QByteArray set, inquiry, data; };
    const Case cases[] = {
        {"S50301NEW", "i50301", text("NEW", 20)},       // padded to the data the inquiry had
        {"S50E0021.5", "i50E00", single(21.5f)},          // the reference temperature as a single
        {"S536010", "i53601", "0      "},                 // a switched-off port keeps no code
        {"s51700204", "i51700", "204"},                   // no fixture before: a reply of its own
        // A tank test schedule is reported with the fields of its method only.
        {"s611020412260715063035", "i61102", "02" "0412" "07" "3" "5" "0630"},  // yearly
        {"s611030801260715  1035", "i61103", "03" "0801" "26" "07" "15" "  10"}, // on a date, no time
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        const QByteArray answer = ask(c.set);
        if (c.set.startsWith('s')) EXPECT_EQ(answer, computer(c.set.left(6), "", kETX, "0101010000"));
        else EXPECT_EQ(answer, "\x01\r" + c.set + "\r\n\x03");
        const QByteArray got = ask(c.inquiry);
        EXPECT_EQ(got.mid(17, c.data.size()), c.data);
        EXPECT_EQ(got.mid(17 + c.data.size(), 2), "&&");
        EXPECT_TRUE(General::CheckReplyChecksum(got, ReplyEndStrings()));
    }
    EXPECT_EQ(ask("i50301").mid(7, 10), kDate); // the head stays as the fixture had it
}

TEST_F(SetupStateTest, AFixtureRefusesAValueOrACommand)
{
    behaviour("S50301REFUSED", "refuse\n");
    behaviour("S50302X", "unknown\n");
    EXPECT_EQ(ask("S50301REFUSED"), "\x01\rS50301REFUSED\r\n\x03");
    EXPECT_EQ(ask("i50301").mid(17, 20), text("OLD LINE", 20)); // reports the old value
    EXPECT_EQ(ask("S50302X"), QByteArray("\x01" "9999FF1B\x03"));
    EXPECT_EQ(ask("i50302"), QByteArray("\x01" "9999FF1B\x03")); // nothing was set
    EXPECT_EQ(recorded(), QList<QByteArray>({"S50301REFUSED", "i50301", "S50302X", "i50302"}));
}
