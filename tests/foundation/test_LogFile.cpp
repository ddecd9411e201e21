/*
 * Drives a log writer against a real file under the test's own folder and compares the bytes on
 * disk. Each test sets options on a log, gives it a file name, writes lines and reads the file
 * back through read(). Setting the name is the step that empties or keeps the file, so several
 * logs in one test can take turns on the same path. The later tests cover the limits: trimming to
 * a maximum size, moving aside at a ceiling, and cutting one very long line.
 */
#include "OmbrixFixture.h"
#include "clsLogFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

class LogFile : public OmbrixTest {
public:
    LogFile() { openDatabase = false; }
protected:
    QString file() { return env().path("log/site Zt.trc"); }
    // Gives an empty array both for an empty file and for one that cannot be opened; tests that
    // care about the difference ask QFile::exists.
    QByteArray read()
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // The log does not make its folder: with the folder missing it would be unusable and drop
        // its lines.
        QDir().mkpath(env().path("log"));
    }
};

TEST_F(LogFile, BufferPrefixAndEmptyLines)
{
    clsLogFile log;
    log.setFileName(file());
    ASSERT_TRUE(log.isUsable());
    // The buffer waits for the next WriteLine, which writes it as a line of its own first and then
    // clears it.
    log.setBuffer("abc");
    log.WriteLine("def");
    EXPECT_EQ(read(), "abc\r\ndef\r\n");
    EXPECT_TRUE(log.Buffer().isEmpty());
    log.WriteLine("");
    log.WriteLine("text", "Receive: ");
    EXPECT_EQ(read(), "abc\r\ndef\r\n\r\nReceive: text\r\n");
    // The size counts the line ends too: 5 + 5 + 2 + 15 = 27 bytes.
    EXPECT_EQ(log.CurrentSize(), read().size());
}

TEST_F(LogFile, HexEscapesAndWrapping)
{
    // A space is escaped as well, while "~" (7E) is the last character left as it is.
    EXPECT_EQ(clsLogFile::EscapeNonPrintables(QString::fromLatin1("a b\r\n\x01\x03~\x7f\xe9")), QString("a[20]b[0D][0A][01][03]~[7F][E9]"));
    clsLogFile log;
    log.setFileName(file());
    log.setWriteNonAlphaNumericsAsHex(true);
    log.WriteLine("x y\rz");
    EXPECT_EQ(read(), "x[20]y[0D]z\r\n");

    clsLogFile wrap;
    wrap.setFileName(file());
    wrap.setWrapAtCols(80);
    wrap.WriteLine(QString(100, 'a'), QString(10, 'p'));
    // The prefix takes its share of the first line: 10 + 70 = 80 columns, and the other 30
    // characters follow without it.
    EXPECT_EQ(read(), QString(10, 'p').toLatin1() + QByteArray(70, 'a') + "\r\n" + QByteArray(30, 'a') + "\r\n");

    clsLogFile groups;
    groups.setFileName(file());
    groups.setWrapAtCols(5);
    groups.setWriteNonAlphaNumericsAsHex(true);
    groups.WriteLine(QString("\x01\x02\x03"));
    // A group is four characters and is not split, so two of them (8) do not fit in 5 columns.
    EXPECT_EQ(read(), "[01]\r\n[02]\r\n[03]\r\n");
    groups.setWrapAtCols(2);
    groups.setFileName(file());
    groups.WriteLine(QString("\x01"));
    EXPECT_EQ(read(), "\r\n[01]\r\n"); // a group longer than the column still goes whole on one line
}

TEST_F(LogFile, CreateOrAppendDecidesWhetherSettingTheNameEmptiesTheFile)
{
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    clsLogFile keep;
    // Must come before setFileName, which is where the file is emptied or kept.
    keep.setCreateOrAppend(true);
    keep.setFileName(file());
    keep.WriteLine("new");
    EXPECT_EQ(read(), "old\r\nnew\r\n");
    clsLogFile fresh;
    fresh.setFileName(file());
    EXPECT_EQ(read(), "");
}

TEST_F(LogFile, UnusableFileIsSkippedSilently)
{
    clsLogFile log;
    log.setFileName(env().path("no/folder/x.log"));
    EXPECT_FALSE(log.isUsable());
    log.WriteLine("lost");
    EXPECT_FALSE(QFile::exists(env().path("no/folder/x.log")));
}

TEST_F(LogFile, DestroyingWritesTheBufferThenAnEmptyLine)
{
    {
        auto log = std::make_unique<clsLogFile>();
        log->setFileName(file());
        // Nothing is written after this, so the text reaches the file through the destructor
        // alone.
        log->setBuffer("pending reply");
    }
    EXPECT_EQ(read(), "pending reply\r\n\r\n");
}

TEST_F(LogFile, SizeLimitCutsBackToWholeBlocks)
{
    clsLogFile log;
    log.setFileName(file());
    log.setMaxSizeBytes(2000);
    log.setRewriteBytes(1200);
    // One round is 2 + 15 + 31 = 48 bytes, 2880 in 60 rounds, so the limit of 2000 is passed on
    // the way. The cut must land just after an empty line, which is why the file has to start with
    // a Transmit line.
    for (int i = 0; i < 60; ++i) {
        log.WriteLine("");
        log.WriteLine(QStringLiteral("Transmit: %1").arg(i, 3, 10, QLatin1Char('0')));
        log.WriteLine(QStringLiteral("Receive: ") + QString(20, QChar('a' + i % 26)));
    }
    const QByteArray text = read();
    EXPECT_LE(text.size(), 2000);
    EXPECT_GT(text.size(), 600);
    EXPECT_TRUE(text.startsWith("Transmit: ")) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith("Transmit: 059\r\nReceive: " + QByteArray(20, 'a' + 59 % 26) + "\r\n"));

    clsLogFile unlimited;
    unlimited.setFileName(env().path("log/big.log"));
    for (int i = 0; i < 100; ++i)
        unlimited.WriteLine(QString(50, 'x'));
    EXPECT_EQ(unlimited.CurrentSize(), 100 * 52);
}

TEST_F(LogFile, TrimmingALogWithoutEmptyLinesKeepsItsNewestLines)
{
    clsLogFile log;
    log.setFileName(env().path("log/site ComStatus.log"));
    log.setMaxSizeBytes(1000);
    log.setRewriteBytes(500);
    // 100 lines of 17 bytes make 1700, past the limit of 1000, with no empty line to cut at.
    for (int i = 0; i < 100; ++i)
        log.WriteLine(QStringLiteral("status line %1").arg(i, 3, 10, QLatin1Char('0')));
    QFile f(env().path("log/site ComStatus.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_GT(text.size(), 300);
    EXPECT_LE(text.size(), 1000);
    EXPECT_TRUE(text.startsWith("status line ")); // whole lines only
    EXPECT_TRUE(text.endsWith("status line 099\r\n"));
}

// A log without a size limit is still bounded: past the ceiling it moves aside as the one previous
// generation, and a flood of text makes one cut line, not a line of the flood's size.
TEST_F(LogFile, AnUnlimitedLogStopsAtItsCeiling)
{
    // The ceiling is static and so shared by other logs; it is replaced right after the loop to
    // keep 4096 from reaching later tests.
    clsLogFile::setCeilingBytes(4096);
    clsLogFile log;
    log.setCreateOrAppend(true);
    log.setFileName(file());
    const QString line(100, QLatin1Char('a'));
    for (int i = 0; i < 100; ++i)
        log.WriteLine(line);
    clsLogFile::setCeilingBytes(0);
    const QString old = env().path("log/site Zt.1.trc");
    ASSERT_TRUE(QFile::exists(old));
    EXPECT_GE(QFileInfo(old).size(), 4096);
    // Lines are 102 bytes: 40 make 4080 and 41 make 4182, the first total past the ceiling, so the
    // moved file is less than two lines over it.
    EXPECT_LT(QFileInfo(old).size(), 4096 + 200);
    EXPECT_LT(read().size(), 4096);
    // 100 lines pass the ceiling twice, yet one old file remains: the second move replaces the
    // first.
    EXPECT_EQ(QDir(env().path("log")).entryList(QDir::Files).size(), 2);

    log.WriteLine(QString(clsLogFile::kMaxLineChars + 5000, QLatin1Char('b')));
    EXPECT_TRUE(read().endsWith(" ... (" + QByteArray::number(clsLogFile::kMaxLineChars + 5000) + " characters in all)\r\n"));
    // The bound adds up what was already in the file (under 4096), the kept part of the line, and
    // its tail and line end.
    EXPECT_LT(read().size(), clsLogFile::kMaxLineChars + 4096 + 100);
}
