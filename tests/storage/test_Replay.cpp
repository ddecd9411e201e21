#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace ReplyBuilder;

namespace {
// An inventory reply (i201) of tanks 1..tanks at a reply date "YYMMDDHHmm".
QByteArray inventory(int tanks, const QByteArray &date)
{
    QByteArray data;
    for (int t = 1; t <= tanks; ++t) {
        data += dec(t, 2) + "1" + hex(0, 4) + hex(7, 2);
        for (float v : {1000.0f * t, 990.0f * t, 500.0f, 40.5f, 0.5f, 15.25f, 12.0f})
            data += single(v);
    }
    return computer("i20100", data, kETX, date);
}

class Replay : public OmbrixTest {
protected:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = env().path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QProcess *start(const QStringList &args)
    {
        auto *p = new QProcess;
        m_processes.emplace_back(p);
        p->setEnvironment(env().processEnvironment());
        p->start(QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_replay"), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    int finish(QProcess *p, QStringList *lines = nullptr)
    {
        EXPECT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromLatin1(p->readAllStandardOutput());
        if (lines)
            *lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    }
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
}

TEST_F(Replay, StoresEachReplyAndSaysWhichWereRejected)
{
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (60, 1, 2), (60, 2, 2)"));
    Computer damaged;
    damaged.command = "i20100";
    damaged.data = dec(1, 2) + "1" + hex(0, 4) + hex(1, 2) + single(5.0f);
    damaged.checksumDelta = 1;
    const QByteArray bytes = inventory(2, "0403051420") + "\r\n" + inventory(2, "0403051420") + damaged.build()
                           + kSOH + "9999FF1B" + kETX;
    QStringList lines;
    const int code = finish(start({QStringLiteral("--site"), QStringLiteral("60"), writeFile(QStringLiteral("a.bin"), bytes)}), &lines);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], "i201 ok, 2 rows written");
    EXPECT_EQ(lines[1], "i201 ok, 0 rows written");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("i201 rejected: check failed"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("999 rejected:"))) << lines[3].toStdString();

    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Date & time] = '2004-03-05 14:20:00' AND [Tank ID] <> 0")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Volume] FROM [Inventory Data] WHERE [Tank ID] = "
                                    "(SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = 60 AND [Tank Number] = 2)"))
                  .toDouble(),
              2000);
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

TEST_F(Replay, TwoProgramsStoringTheSameRepliesAtOnceWriteEachRowOnce)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (62, '3')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                        "VALUES (62, 1, 2), (62, 2, 2), (62, 3, 2), (62, 4, 2)"));
    QByteArray bytes;
    for (int minute = 0; minute < 240; ++minute)
        bytes += inventory(4, "040305" + dec(10 + minute / 60, 2) + dec(minute % 60, 2));
    const QString file = writeFile(QStringLiteral("same.bin"), bytes);
    const QStringList args{QStringLiteral("--site"), QStringLiteral("62"), QStringLiteral("--mode"), QStringLiteral("1"), file};
    QProcess *a = start(args);
    QProcess *b = start(args);
    EXPECT_EQ(finish(a), 0);
    EXPECT_EQ(finish(b), 0);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 960);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT [Tank ID], [Date & time] FROM [Inventory Data] "
                                    "GROUP BY [Tank ID], [Date & time] HAVING count(*) > 1)")).toInt(),
              0);
}
