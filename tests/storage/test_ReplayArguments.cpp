/*
 * Starts the replay program with one bad argument list after another and expects exit status 2,
 * nothing on standard output and a single error line holding the expected words. After the loop
 * the database must hold neither site 74 nor any inventory row. The same site and file are then
 * accepted with good arguments, which shows that the refusals came from the arguments alone.
 */
#include "ReplayFixture.h"

using namespace ReplyBuilder;

// Each bad argument is refused with one line on standard error that names it, before anything is stored.
TEST_F(Replay, BadArgumentsAreRefusedWithTheirReason)
{
    const QString good = writeFile(QStringLiteral("good.bin"), inventory(1, "0403051420"));
    const QString huge = env().path(QStringLiteral("huge.bin"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 64 MiB is 67108864 bytes, so this file is one byte over the limit. The inner block
        // closes it before a program reads it.
        ASSERT_TRUE(f.resize(64 * 1024 * 1024 + 1)); // sparse
    }
    const QString site = QStringLiteral("--site"), mode = QStringLiteral("--mode"), type = QStringLiteral("--type");
    // Some numbers sit just past an edge: 2147483648 is one more than a signed 32-bit integer
    // holds, and 65536 would become mode 0 if it were cut to 16 bits.
    struct Case {
        QStringList args;
        const char *reason;
    } cases[] = {
        {{site, QStringLiteral("0"), good}, "site id"},
        {{site, QStringLiteral("-5"), good}, "site id"},
        {{site, QStringLiteral("2147483648"), good}, "site id"},
        {{site, QStringLiteral("12x"), good}, "site id"},
        {{good}, "--site"},
        {{site}, "site"},
        {{site, QStringLiteral("74"), QStringLiteral("--bogus"), good}, "bogus"},
        {{site, QStringLiteral("74")}, "no file"},
        {{site, QStringLiteral("74"), mode, QStringLiteral("4"), good}, "storage mode"},
        {{site, QStringLiteral("74"), mode, QStringLiteral("65536"), good}, "storage mode"},
        {{site, QStringLiteral("74"), mode, QStringLiteral("-1"), good}, "storage mode"},
        {{site, QStringLiteral("74"), type, QStringLiteral("X"), good}, "console type"},
        {{site, QStringLiteral("74"), type, QStringLiteral("33"), good}, "console type"},
        {{site, QStringLiteral("74"), type, QString(), good}, "console type"},
        {{site, QStringLiteral("74"), env().path(QStringLiteral("missing.bin"))}, "cannot be read"},
        {{site, QStringLiteral("74"), huge}, "larger than 64 MiB"},
        {{site, QStringLiteral("74"), QStringLiteral("/dev/zero")}, "larger than 64 MiB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QStringList lines, errors;
        EXPECT_EQ(finish(start(c.args), &lines, &errors), 2);
        EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('|')).toStdString();
        // This ends the test on a mismatch, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.reason))) << errors[0].toStdString();
    }
    // A refused run that had gone far enough to add its site would show up here.
    EXPECT_EQ(count(QStringLiteral("[Site Setup]"), QStringLiteral("[Site ID] = 74")), 0);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 0);

    // The known types are taken; the help goes to standard output.
    EXPECT_EQ(finish(start({site, QStringLiteral("74"), type, QStringLiteral("D"), mode, QStringLiteral("0"), good})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Type] FROM [Site Setup] WHERE [Site ID] = 74")).toString(), "D");
    QStringList help;
    EXPECT_EQ(finish(start({QStringLiteral("--help")}), &help), 0);
    EXPECT_FALSE(help.isEmpty());
}
