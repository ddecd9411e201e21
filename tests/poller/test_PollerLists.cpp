// The poller's command lists where the console simulator cannot show them (station equipment,
// flags that only a console's replies set on types without computer format), its status texts
// and its modem dialogue.
#include "FakeLink.h"
#include "PollerUnitFixture.h"
#include "SettingsStore.h"
#include <QFile>
#include "PollerCommandLists.h"
#include "PollerRun.h"
#include "PollerStatusTexts.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QTest>

namespace {
using Plan = PollerCommandLists::Plan;

// Builds a site record for the table below. The type is set before deriveFromEquipmentType(),
// which works from it; the flags, tank count and density are assigned last, so a value given by
// the caller wins over whatever the derivation put there.
SiteSetupRecord site(const char *type, std::initializer_list<int SiteSetupRecord::*> flags, int tanks = 0,
                     int density = 0)
{
    SiteSetupRecord s;
    s.EquipmentType = QString::fromLatin1(type);
    s.deriveFromEquipmentType();
    s.SoftwareVersion = QStringLiteral("16");
    // Each entry is a pointer to an int member of the record, so the caller names the fields to
    // switch on and this loop sets them to -1. Flags not listed keep what the derivation left.
    for (auto f : flags) s.*f = -1;
    s.TankCount = tanks;
    s.MassDensity = density;
    return s;
}
}

// Table-driven: each row gives a site and a data kind to ItemPlan and compares outcome, command
// text and label. Skip and NoList rows expect an empty text, but their label is still checked.
TEST(PollerCommandLists, ListsOfTypesTheSimulatorDoesNotServe)
{
    using S = SiteSetupRecord;
    const struct {
        const char *rule;
        SiteSetupRecord site;
        const char *kind;
        Plan::Outcome outcome;
        const char *texts;
        int label;
    } cases[] = {
        {"adjusted delivery: QV finished", site("6", {}), "0", Plan::Skip, "", 751},
        {"adjusted delivery: NRV 5000 asked", site("7", {}), "0", Plan::Queue, "Ai20B00", 751},
        {"compliance of station equipment: tanks and sensors", site("A", {&S::Liquid, &S::GEXD, &S::WQEXD}, 2), "3",
         Plan::Queue, "Di20700&&Di30100&&Di35100&&Di38800", 754},
        {"compliance of Varrow: no GEXD or WQEXD, QEXD without version test", site("5", {&S::Liquid, &S::GEXD, &S::WQEXD, &S::QEXD}, 2),
         "3", Plan::Queue, "Di20800&&Di30100&&Di37300", 754},
        {"line leak of station equipment: no flags, fallback", site("7", {&S::GEXD}), "6", Plan::Queue, "Gi11300", 0},
        {"line leak of Varrow: no flags", site("5", {&S::GEXD}), "6", Plan::Queue, "G1A0&&G1E0", 0},
        {"line leak of another type: its flags", site("X", {&S::GEXD, &S::QEXD, &S::WQEXD}), "6", Plan::Queue,
         "Gi35100&&Gi37300&&Gi38800", 0},
        {"sensor of station equipment: finished, label 3674", site("9", {&S::Liquid}), "7", Plan::Skip, "", 3674},
        {"sensor of another type: its flags", site("X", {&S::Liquid, &S::TwoWire, &S::Smart}), "7", Plan::Queue,
         "Hi30100&&Hi34100", 758},
        {"tank set-up of station equipment: finished", site("8", {}), "8", Plan::Skip, "", 759},
        {"tanker load of station equipment: no list", site("8", {}), "12", Plan::NoList, "", 5083},
        {"inventory without its density's command on a type without computer format: finished", site("5", {}, 0, 3),
         "5", Plan::Skip, "", 0},
        {"custom kind to the database: no list", site("1", {}), "120", Plan::NoList, "", 0},
        {"custom kind to a capture file", site("1", {}), "120", Plan::Custom, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        // The requester is the only difference between the two "120" rows: 7 must give NoList and
        // 8 must give Custom for the same site and kind.
        const int requester = c.outcome == Plan::Custom ? 8 : 7;
        const Plan p = PollerCommandLists::ItemPlan(c.site, QString::fromLatin1(c.kind), requester, {});
        EXPECT_EQ(p.outcome, c.outcome);
        // Entries of the plan are joined with '|', while "&&" separates commands within one entry.
        // No expected text holds a '|', so a plan that split its commands over two entries would
        // fail here.
        EXPECT_EQ(p.texts.join(QLatin1Char('|')).toStdString(), c.texts);
        EXPECT_EQ(p.label, c.label);
    }
    for (const char *t : {"6", "7", "8", "9", "A"}) EXPECT_EQ(PollerCommandLists::FirstRequestsText(t), "i11300") << t;
}

TEST(PollerStatusTexts, CodeToTextWithoutTheDots)
{
    // mid(3) drops the three leading dots of the stored string, which the status text must not
    // show.
    EXPECT_EQ(PollerStatusTexts::GetRequestStatusText("201"), StringTable::text(3621).mid(3));
    // The two codes of each pair must lead to the same string id, so they are compared with each
    // other and not with a number.
    const char *const same[][2] = {{"383", "373"}, {"C05", "C07"}, {"612", "61D"}, {"391", "392"},
                                   {"902", "907"}, {"101", "113"}};
    for (const auto &p : same) EXPECT_EQ(PollerStatusTexts::stringId(p[0]), PollerStatusTexts::stringId(p[1])) << p[0];
    // Codes without a text give an empty string: a lower-case letter, an unlisted number, no code
    // at all, and a code that still has its leading "i".
    for (const char *code : {"20b", "999", "", "i20"}) EXPECT_TRUE(PollerStatusTexts::GetRequestStatusText(code).isEmpty()) << code;
    for (const char *code : {"316", "907", "*01", "7A4", "531"}) {
        EXPECT_FALSE(PollerStatusTexts::GetRequestStatusText(code).isEmpty()) << code;
        EXPECT_FALSE(PollerStatusTexts::GetRequestStatusText(code).startsWith("...")) << code;
    }
    EXPECT_EQ(PollerStatusTexts::stringId("316"), 6167);
    for (int id : {401, 4735, 4815, 6167}) EXPECT_TRUE(StringTable::contains(id)) << id;
}

class PollerModem : public PollerUnitTest {};

// The poller's modem dialogue: no escape first, commands ending in CR alone, and the dial queued
// on the fourth tick when the modem does not answer the set-up command.
TEST_F(PollerModem, ShortDialogueDialsOnTheFourthTick)
{
    // The prefix '9' and the number '12' of this row come back below in the dial command ATDT9,12.
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [COM Port], [Modem COM Port],"
                     " [Modem Speed], [Data Bits], [Data Parity], [Data Stop Bits], [Dial Tone], [Data Dial Prefix],"
                     " [Data Dial Number]) VALUES (70, 'Alpha', '3', '2', '0', '0', 9600, '8', 'N', '0', -1, '9', '12')"));
    ASSERT_TRUE(addDueRow(3));
    // Stays null until the run asks the factory for its link, which is why the wait below tests
    // the pointer before reading it.
    FakeLink *link = nullptr;
    PollerRun run(70, fakeLinkFactory(&link));
    run.setStartDelay(0);
    run.setTickInterval(3600000); // the test gives the ticks
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link && link->written.contains("ATV1E0X4&C1&D2Q0S7=90\r"); }, 10000));
    // The dial command waits behind the unanswered set-up command (the link check ends the run).
    const QString dial = QStringLiteral("FATDT9,12\r");
    // Ticks one to three must leave the dial out of the queue; the fourth, after the loop, puts it
    // in. Queue entries carry a leading "F" that the status text lacks.
    for (int tick = 1; tick <= 3; ++tick) {
        run.engine()->tick();
        EXPECT_FALSE(run.engine()->queue().entries().contains(dial)) << tick;
    }
    EXPECT_EQ(run.statusText(), StringTable::text(3675) + "ATV1E0X4&C1&D2Q0S7=90");
    run.engine()->tick();
    EXPECT_TRUE(run.engine()->queue().entries().contains(dial));
    EXPECT_EQ(run.statusText(), StringTable::text(3677) + "ATDT9,12");
    // Copied before endPoll(), so that nothing written while the run closes down can enter the
    // comparison. The dial is absent from the expected writes because it was only queued.
    const QByteArrayList before = link->written;
    run.endPoll();
    EXPECT_EQ(before, QByteArrayList({"AT\r", "AT\r", "ATV1E0X4&C1&D2Q0S7=90\r", "AT\r"}));
}

// A serial line error ends the run with its failure code; the link is not opened again, even
// where the site window would redial.
TEST_F(PollerModem, LineErrorEndsTheRunWithoutARedial)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [COM Port], [Data Speed],"
                     " [Data Bits], [Data Parity], [Data Stop Bits]) VALUES (70, 'Alpha', '3', '1', '0', 9600, '8', 'N', '0')"));
    // With no retries left, the failure has to write its alarm, which is counted below.
    ASSERT_TRUE(addDueRow(0));
    // A redial limit above zero gives the single open expected below its meaning: a redial would
    // be allowed by the setting, yet must not happen.
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "RedialLimit", "2"));
    FakeLink *link = nullptr;
    PollerRun run(70, fakeLinkFactory(&link));
    run.setStartDelay(0);
    run.setTickInterval(20);
    ASSERT_TRUE(run.start());
    // The error is reported only after the run has written something, so it strikes a link in use
    // and not one still being opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link && !link->written.isEmpty(); }, 10000));
    link->reportLineError(LineError::Break);
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 10000));
    EXPECT_EQ(link->opens, 1);
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] = '99' AND [Alarm Type] = '14'"), 1);
    QFile log(env().path("log/Alpha_log.txt"));
    const QByteArray text = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_FALSE(text.contains(StringTable::text(3666).toUtf8()));
}
