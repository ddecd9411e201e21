/*
 * Runs the replay program as a separate process on files of console replies, then checks its
 * printed lines, exit status, database rows and capture files. A test inserts set-up rows, builds
 * replies with the ReplyBuilder helpers, writes them to a file, and passes the process from
 * start() to finish(), which returns the exit status and collects the output. Set-up rows have to
 * be in the database before start(), because the program looks up its tank keys there. The runs
 * here end with 0 when the replies were taken, 1 when one was rejected or cut, and 2 when the
 * arguments are incomplete.
 */
#include "ReplayFixture.h"
#include <QDir>

using namespace ReplyBuilder;

TEST_F(Replay, StoresEachReplyAndSaysWhichWereRejected)
{
    // Without these rows the inventory would be filed under key 0, which the query further down
    // excludes.
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (60, 1, 2), (60, 2, 2)"));
    Computer damaged;
    damaged.command = "i20100";
    damaged.data = dec(1, 2) + "1" + hex(0, 4) + hex(1, 2) + single(5.0f);
    // The data is well formed, and only the checksum is put off by one. The rejection must
    // therefore name the checksum.
    damaged.checksumDelta = 1;
    // Four replies: a good one, the same again, the damaged one, and the console's own refusal,
    // which starts with 9999. The CR LF between the first two belongs to no reply and gets no
    // output line.
    const QByteArray bytes = inventory(2, "0403051420") + "\r\n" + inventory(2, "0403051420") + damaged.build()
                           + kSOH + "9999FF1B" + kETX;
    QStringList lines;
    const int code = finish(start({QStringLiteral("--site"), QStringLiteral("60"), writeFile(QStringLiteral("a.bin"), bytes)}), &lines);
    // One rejected reply is enough for status 1, even though the good replies around it are
    // stored.
    EXPECT_EQ(code, 1);
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], "i201 ok, 2 rows written");
    // The repeated reply is valid, so it is reported as ok, but its minute is already stored and
    // it adds no rows.
    EXPECT_EQ(lines[1], "i201 ok, 0 rows written");
    EXPECT_EQ(lines[2], "i201 rejected: check failed (checksum), 0 rows written");
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("999 rejected:"))) << lines[3].toStdString();

    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Date & time] = '2004-03-05 14:20:00' AND [Tank ID] <> 0")), 2);
    // Tank 2 must hold 2000 while tank 1's record carries 1000, so a mix-up between the records
    // would show.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Volume] FROM [Inventory Data] WHERE [Tank ID] = "
                                    "(SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = 60 AND [Tank Number] = 2)"))
                  .toDouble(),
              2000);
    // The site number is padded to five digits in the file name. Run without --mode, the program
    // fills both the table and this file, and the repeated reply adds no lines: two tanks, two
    // lines.
    QFile capture(env().path(QStringLiteral("txtfiles/inv00060.txt")));
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    EXPECT_EQ(capture.readAll().count("\r\n"), 2);

    // A site without a row gets a minimal one of the given console type; mode 1 writes no capture file.
    const int second = finish(start({QStringLiteral("--site"), QStringLiteral("61"), QStringLiteral("--type"), QStringLiteral("E"),
                                     QStringLiteral("--mode"), QStringLiteral("1"),
                                     writeFile(QStringLiteral("b.bin"), inventory(1, "0403051500"))}));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Type] FROM [Site Setup] WHERE [Site ID] = 61")).toString(), "E");
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Date & time] = '2004-03-05 15:00:00'")), 1);
    EXPECT_FALSE(QFile::exists(env().path(QStringLiteral("txtfiles/inv00061.txt"))));

    EXPECT_EQ(finish(start({QStringLiteral("--mode"), QStringLiteral("1")})), 2); // no site, no file
}

TEST_F(Replay, StoresEveryDecodedFamily)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (63, '3')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (63, 1, 2)"));
    // Times are ten digits, year to minute: 0403050800 is 5 March 2004, 08:00.
    const QByteArray from = "0403050800", to = "0403050830";
    auto singles = [](std::initializer_list<float> values) {
        QByteArray out;
        for (float v : values)
            out += single(v);
        return out;
    };
    // Each where clause looks for a decoded value in a particular column, so a field read at the
    // wrong offset fails even if a row was written. In i202 the 0A announces the ten floats that
    // follow, and in iC01 the 08 announces eight. The two alarm replies share a table and are told
    // apart by their priority code, 3 for i101 and 1 for i111.
    struct Family {
        const char *code;
        QByteArray reply;
        const char *table;
        const char *where;
        int rows;
    } families[] = {
        {"i201", inventory(1, "0403051420"), "[Inventory Data]", "[Tank ID] <> 0", 1},
        {"i202", computer("i20200", "01" "1" "01" + from + to + "0A" + singles({100, 99, 0, 15, 900, 890, 0, 15, 10, 60})),
         "[Delivery Data]", "[Ending Volume] = 900", 1},
        {"i101", computer("i10100", "020501" "050100"), "[Alarm Data]", "[Priority Code] = '3'", 2},
        {"i111", computer("i11100", "0200050102" + from + "0200060102" + to), "[Alarm Data]", "[Priority Code] = '1'", 2},
        {"i207", computer("i20700", "01" "01" "00" "00" "01" + from + singles({2, 5000, 50})),
         "[Tank Leak Test Compliance Data]", "[Volume] = 5000", 1},
        {"i391", computer("i39100", "01" "01" "01" "07" + from + singles({5000, 20}) + to + singles({4000, 20, 1000})),
         "[Tanker Load Data]", "[Total] = 1000", 1},
        {"i351", computer("i35100", "01" "000000000000" "01" + from + "01" + "00"), "[Line Leak Test Compliance Data]",
         "[Test Type] = '0'", 1},
        {"iC01", computer("iC0100", "01" "01" "01" + from + to + "08" + singles({100, 50, 40, 0, 110, 108, 0.5f, -2})),
         "[DPX Data]", "[variance] = -2 AND [Product ID] IN (SELECT [Product ID] FROM [Product Setup Information] "
                       "WHERE [Site ID] = 63 AND [Product Number] = 1)", 1},
        {"i5BF", computer("i5BF00", "00" "02" "05" "00" "1" "1" "0" "1" "HIGH WATER ALARM   "), "[Custom Alarms]",
         "[Alarm Category] = '02' AND [Alarm Type] = '05' AND [Alarm Text] LIKE 'HIGH WATER%'", 1},
    };
    // The families go into one file, so the program also has to separate the replies and choose
    // the decoder for each within a single run.
    QByteArray bytes;
    for (const Family &f : families)
        bytes += f.reply;
    QStringList lines;
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("63"), QStringLiteral("--mode"), QStringLiteral("1"),
                            writeFile(QStringLiteral("families.bin"), bytes)}),
                     &lines),
              0)
        << lines.join(QLatin1Char('|')).toStdString();
    // Lines are matched to families by position below, so a wrong count has to stop the test
    // before the list is indexed.
    ASSERT_EQ(lines.size(), int(std::size(families)));
    int i = 0;
    for (const Family &f : families) {
        EXPECT_TRUE(lines[i++].startsWith(QLatin1String(f.code) + QStringLiteral(" ok"))) << f.code;
        EXPECT_EQ(count(QLatin1String(f.table), QLatin1String(f.where)), f.rows) << f.code;
    }
}

TEST_F(Replay, CaptureLinesFollowTheRegionalForms)
{
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (64, 1, 2)"));
    // The locale is handed to the child process through the second argument of start().
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("64"), QStringLiteral("--mode"), QStringLiteral("2"),
                            writeFile(QStringLiteral("inv.bin"), inventory(1, "0403051420"))},
                           QStringLiteral("de_DE.UTF-8"))),
              0);
    QFile capture(env().path(QStringLiteral("txtfiles/inv00064.txt")));
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    const QByteArray line = capture.readAll();
    // In the German form the date keeps month before day but takes dots, so 5 March 2004 becomes
    // 03.05.04. The decimal point becomes a comma, the same character that ends a field: 1000 is
    // written as 1000,000000 and then a comma.
    EXPECT_TRUE(line.startsWith(" 1,03.05.04,14:20:00,   1000,000000,    500,000000,    990,000000,")) << line.toStdString();
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 0); // mode 2: the file only
}

TEST_F(Replay, TwoProgramsStoringTheSameRepliesAtOnceWriteEachRowOnce)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (62, '3')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                        "VALUES (62, 1, 2), (62, 2, 2), (62, 3, 2), (62, 4, 2)"));
    QByteArray bytes;
    // Gives 240 different minutes from 10:00 to 13:59; minute 135, for example, becomes 12:15.
    // With four tanks in each reply that makes 960 rows.
    for (int minute = 0; minute < 240; ++minute)
        bytes += inventory(4, "040305" + dec(10 + minute / 60, 2) + dec(minute % 60, 2));
    const QString file = writeFile(QStringLiteral("same.bin"), bytes);
    const QStringList args{QStringLiteral("--site"), QStringLiteral("62"), QStringLiteral("--mode"), QStringLiteral("1"), file};
    // Both programs are started before either is waited for. Calling finish() in between would run
    // them one after the other and test nothing about shared access.
    QProcess *a = start(args);
    QProcess *b = start(args);
    EXPECT_EQ(finish(a), 0);
    EXPECT_EQ(finish(b), 0);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 960);
    // The total alone could hide one row missing and another stored twice, so pairs of tank and
    // time that occur more than once are looked for as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT [Tank ID], [Date & time] FROM [Inventory Data] "
                                    "GROUP BY [Tank ID], [Date & time] HAVING count(*) > 1)")).toInt(),
              0);
}

// The i537 and i538 replies carry new end characters, and the program has to apply them to the
// rest of the same file. Replies up to that point still end with ETX.
TEST_F(Replay, RepliesAfterTheEndCharactersChangeAreCutWithTheNewOnes)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Connection Type]) "
                        "VALUES (65, 'Ends', '1', '0', '1')"));
    // Tank 1 starts out manifolded with tank 3, so that the clearing done by i612 can be seen.
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Manifolds w/ tank 3]) "
                        "VALUES (65, 1, 2, -1), (65, 2, 2, 0)"));
    const QByteArray crlf = "\r\n", eot = "\x04";
    // The PC is on port 3; the lists of end characters hold the old ETX (port 1) in their data.
    const QByteArray bytes = computer("i53100", "011020031") + computer("i87100", "0103000003010000")
                           + computer("i53700", "\x03 ZZ\x04 ") + computer("i53800", "\x03 ZZ\r\n")
                           // From here computer-format replies end with CR LF, display-format ones with EOT.
                           + inventory(2, "0403051420", crlf) + "\x03\x03" // stray bytes between replies
                           + computer("i61200", "010102", crlf)
                           + computer("i60200", "01REGULAR             02DIESEL              ", crlf) + " \r\n"
                           + display("I7B100", {"METER MAP", "DISP SIDE  FP  MTR  TANK", "------------------------",
                                                " 1  A   01  01   1"},
                                     eot);
    QStringList lines;
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("65"), QStringLiteral("--type"), QStringLiteral("1"),
                            writeFile(QStringLiteral("ends.bin"), bytes)}),
                     &lines),
              0)
        << lines.join(QLatin1Char('|')).toStdString();
    // Eight replies give eight lines: i531, i871, i537, i538, i201, i612, i602 and I7B1. The stray
    // ETX bytes and the blank before a CR LF must not produce lines of their own.
    ASSERT_EQ(lines.size(), 8) << lines.join(QLatin1Char('|')).toStdString();
    for (const QString &l : lines)
        EXPECT_TRUE(l.contains(QLatin1String(" ok, "))) << l.toStdString();

    // CR LF is stored as 13 and 10. EOT is a single character, 4, so the second display position
    // holds 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [SiteETXComputer1] || ',' || [SiteETXComputer2] || ',' || [SiteETXDisplay1] || ',' "
                                    "|| [SiteETXDisplay2] FROM [Site Setup] WHERE [Site ID] = 65")).toString(),
              "13,10,4,0");
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Date & time] = '2004-03-05 14:20:00' AND [Tank ID] <> 0")), 2);
    // i612 clears the site's manifolds before it stores the new pairs.
    auto tank = [&](int number, const char *column) {
        return scalar(QStringLiteral("SELECT [%1] FROM [Tank Setup Information] WHERE [Site ID] = 65 AND [Tank Number] = %2")
                          .arg(QLatin1String(column)).arg(number));
    };
    EXPECT_EQ(tank(1, "Manifolds w/ tank 3").toInt(), 0);
    // Compared with 0 and not with 1, because a set flag in this table can also be -1, as in the
    // row inserted above.
    EXPECT_NE(tank(1, "Manifolds w/ tank 2").toInt(), 0);
    EXPECT_TRUE(tank(2, "Label").toString().startsWith(QLatin1String("DIESEL")));

    // Stored to file, the collection leaves its tank set-up file.
    QFile tks(env().path(QStringLiteral("txtfiles/tks00065.txt")));
    ASSERT_TRUE(tks.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = tks.readAll().split('\n');
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("1,REGULAR")) << rows[0].toStdString();
    // The row ends with one flag for each of 32 tanks: 0 for tank 1 itself, 1 for tank 2, then
    // thirty zeros for tanks 3 to 32. The file writes the flag as 1.
    EXPECT_TRUE(rows[0].trimmed().endsWith(",0,1" + QByteArray(",0").repeated(30))) << rows[0].toStdString(); // with tank 2 only
    EXPECT_TRUE(rows[1].startsWith("2,DIESEL")) << rows[1].toStdString();
}

TEST_F(Replay, ALanguageTheConsoleReportsIsStoredWithTheUnits)
{
    // Units and language both start at 1, so the first run has to change both of them.
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type], [Units], [Language]) VALUES (66, '3', '1', '1')"));
    // i505: units 2, language 3; then i517: units 2, language 12.
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("66"),
                            writeFile(QStringLiteral("units.bin"), computer("i50500", "23"))})),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Units] || '/' || [Language] FROM [Site Setup] WHERE [Site ID] = 66")).toString(), "2/3");
    // The units are already 2 here, so this run changes only the language. In 212 the first digit
    // is the units and the other two are the language, 12.
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("66"),
                            writeFile(QStringLiteral("units517.bin"), computer("i51700", "212"))})),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Units] || '/' || [Language] FROM [Site Setup] WHERE [Site ID] = 66")).toString(), "2/12");
}

// The program closes its database before it ends: no driver complaint about statements still open.
TEST_F(Replay, EndsWithTheDatabaseClosedCleanly)
{
    const QString recorded = QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/decoders/history/");
    for (const char *file : {"alarms.bin", "deliveries.bin", "inventory.bin"}) {
        // Names the recorded file in a failure message, which the loop would otherwise leave open.
        SCOPED_TRACE(file);
        QStringList lines, errors;
        EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("64"), recorded + QLatin1String(file)}), &lines, &errors), 0);
        // Guards the check on errors: a program that replayed nothing would have nothing to
        // complain about either.
        EXPECT_FALSE(lines.isEmpty());
        EXPECT_EQ(errors, QStringList()) << errors.join(QLatin1Char('|')).toStdString();
    }
}

// Blank-padded fields are values: the reply is stored whole. A field that cannot be a number cuts
// the reply: the line says "cut", the rows written, which decoder stopped and why; the exit status
// is 1.
TEST_F(Replay, ABlankPaddedReplyIsStoredWholeAndACutOneSaysWhatWasSkipped)
{
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                        "VALUES (65, 1, 2), (65, 2, 2), (65, 3, 2)"));
    // Builds an inventory reply from raw two-character tank fields, so that blanks and bad digits
    // reach the decoder unchanged. Each record holds one value, as hex(1, 2) says, with a volume
    // of 1000.
    auto reply = [](std::initializer_list<const char *> tanks, const QByteArray &date) {
        QByteArray data;
        for (const char *t : tanks)
            data += QByteArray(t) + "1" + hex(0, 4) + hex(1, 2) + single(1000.0f);
        return computer("i20100", data, kETX, date);
    };
    QStringList lines;
    const QString blank = writeFile(QStringLiteral("blank.bin"), reply({"01", "2 ", " 3"}, "0403051420"));
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("65"), QStringLiteral("--mode"), QStringLiteral("1"), blank}),
                     &lines),
              0);
    EXPECT_EQ(lines, QStringList({"i201 ok, 3 rows written"}));
    // The fields "2 " and " 3" must be read as tanks 2 and 3. If the blanks spoiled them, the rows
    // would not be found under the keys of set-up tanks.
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] <> 0")), 3);

    // The new time, 14:30, keeps tank 1 from being skipped as a duplicate of the first run. The
    // record for 03 is well formed but follows the bad field 0X, so it is skipped with the rest.
    const QString cut = writeFile(QStringLiteral("cut.bin"), reply({"01", "0X", "03"}, "0403051430"));
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("65"), QStringLiteral("--mode"), QStringLiteral("1"), cut}),
                     &lines),
              1);
    EXPECT_EQ(lines, QStringList({"i201 cut, 1 row written; ParseInventoryReport stopped at a bad field or record "
                                  "(not a decimal field): the rest of the reply is skipped"}));
    // Three rows from the first run plus the one stored before the cut.
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 4);
}

TEST_F(Replay, ADeviceNumberNoSetUpTableHoldsIsLoggedAndTheOtherRecordsStored)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (66, '3')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (66, 1, 2)"));
    // Alarm history of tank 1, tank 40 and tank 1 again.
    const QByteArray history = computer("i11100", "0200050102" "0403050800" "0200054002" "0403050810" "0200060102" "0403050820");
    QStringList lines;
    // The history is sent twice in one run, to test both the duplicate check and the number of log
    // entries. An unknown device does not count as a failure, so the status stays 0.
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("66"), QStringLiteral("--mode"), QStringLiteral("1"),
                            writeFile(QStringLiteral("h.bin"), history + history)}),
                     &lines),
              0)
        << lines.join(QLatin1Char('|')).toStdString();
    // Tank 1's alarms of 08:00 and 08:20 are stored once each, and tank 40 gets no row.
    EXPECT_EQ(count(QStringLiteral("[Alarm Data]"), QStringLiteral("[Site ID] = 66")), 2);
    const QString log = errorLog();
    // Tank 40 occurs in both replies but is logged only once in the run.
    EXPECT_EQ(log.count(QStringLiteral("Tank Number 40 of site 66")), 1) << log.toStdString();
}
