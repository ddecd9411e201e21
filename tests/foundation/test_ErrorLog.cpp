/*
 * Drives the error log writer and the error report against a temporary base folder, then judges
 * them by the bytes on disk, the return values and the prompts that the fixture recorded. The
 * logging calls return false on success and true on failure, so EXPECT_FALSE means that an entry
 * was written. File opening is exercised through a pause function that the tests supply, which
 * lets a test change the folder between two attempts. The last test fills a log through repeated
 * calls and depends on the entries written before each step.
 */
#include "ErrorReport.h"
#include "OmbrixFixture.h"
#include "Paths.h"
#include "modErrorLog.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

class ErrorLog : public OmbrixTest {
public:
    // Set in the constructor because GoogleTest builds the fixture object before it calls SetUp.
    ErrorLog() { openDatabase = false; }
protected:
    // A file that cannot be opened reads as empty bytes, so a missing log makes the content checks
    // fail rather than stopping the test here.
    QByteArray read(const QString &rel)
    {
        QFile f(env().path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ErrorLog, EntryIsSixLinesWithTwentyCharacterLabels)
{
    EXPECT_FALSE(modErrorLog::LogError("ombrix_p", "ombrixDB:AppendCollectionEdit", "Err: 3021 Desc: No current record", ""));
    const QList<QByteArray> lines = read("log/ombrix_p_log.txt").split('\n');
    // Splitting text that ends in a line feed gives one more, empty piece: six lines make seven
    // pieces. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 7); // six lines, each ending in CR LF
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    // Labels are padded on the left, so the colon is in column 20 and the values start at the same
    // place.
    const QStringList labels = {"*          ERROR ON:", "*    IN APPLICATION:", "*            DURING:",
                                "* DISPLAYED TO USER:", "*      LONG MESSAGE:"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labels[i].size(), 20);
        EXPECT_TRUE(lines[i].startsWith(labels[i].toLatin1())) << i;
    }
    EXPECT_EQ(lines[1], "*    IN APPLICATION:" + Paths::programName().toLatin1() + "\r");
    EXPECT_EQ(lines[2], "*            DURING:ombrixDB:AppendCollectionEdit\r");
    EXPECT_EQ(lines[3], "* DISPLAYED TO USER:Err: 3021 Desc: No current record\r");
    EXPECT_EQ(lines[4], "*      LONG MESSAGE:\r");
    EXPECT_EQ(lines[5], "\r");
    EXPECT_TRUE(lines[6].isEmpty());

    // Entries append.
    EXPECT_FALSE(modErrorLog::LogError("ombrix_p", "x:y", "d", "long"));
    EXPECT_EQ(read("log/ombrix_p_log.txt").count("ERROR ON:"), 2);
}

TEST_F(ErrorLog, FileNamesReplaceInvalidCharacters)
{
    EXPECT_EQ(modErrorLog::GetLogFileName("a/b:c"), "log/a_b_c_log.txt");
    // An empty name falls back to the program's name, so an entry without a name still gets a
    // usable file.
    EXPECT_EQ(modErrorLog::GetLogFileName(""), "log/" + Paths::programName() + "_log.txt");
    // Each invalid character becomes one underscore, so the length stays the same.
    EXPECT_EQ(modErrorLog::ReplaceInvalidFileNameChars("a/b\\c|d\"e:f*g?h<i>j"), "a_b_c_d_e_f_g_h_i_j");
    EXPECT_FALSE(modErrorLog::LogError("a/b:c", "p", "d", ""));
    EXPECT_TRUE(QFileInfo::exists(env().path("log/a_b_c_log.txt")));
    EXPECT_FALSE(modErrorLog::LogError("", "p", "d", ""));
    EXPECT_TRUE(QFileInfo::exists(env().path("log/" + Paths::programName() + "_log.txt")));
}

TEST_F(ErrorLog, OpenThatFailsOnceWritesAfterOnePause)
{
    // The log file's place is taken by a folder until the first pause removes it.
    QDir().mkpath(env().path("log/busy_log.txt"));
    QList<int> pauses;
    // Stands in for the real wait. It records the length and clears the obstacle, so the first
    // attempt fails and the second one can open the file.
    modErrorLog::setPauseFunction([&](int ms) {
        pauses << ms;
        QDir(env().path("log/busy_log.txt")).removeRecursively();
    });
    EXPECT_FALSE(modErrorLog::LogError("busy", "p", "d", ""));
    ASSERT_EQ(pauses.size(), 1);
    // The pause may vary, but has to lie between 10 and 59 milliseconds inclusive.
    EXPECT_GE(pauses[0], 10);
    EXPECT_LE(pauses[0], 59);
    EXPECT_TRUE(read("log/busy_log.txt").startsWith("*          ERROR ON:"));
}

TEST_F(ErrorLog, FailuresReturnTrueAndShowNothing)
{
    // 31 attempts on a file that never opens.
    QDir().mkpath(env().path("log/stuck_log.txt"));
    QList<int> pauses;
    // This pause function only records, so the folder stays in the way and the attempts run out.
    modErrorLog::setPauseFunction([&](int ms) { pauses << ms; });
    EXPECT_TRUE(modErrorLog::LogError("stuck", "p", "d", ""));
    EXPECT_EQ(pauses.size(), 31);
    // Called after the count was checked, so that pauses made by this direct call cannot disturb
    // it.
    EXPECT_EQ(modErrorLog::OpenLogForAppend(env().path("log/stuck_log.txt")), nullptr);

    // A log folder that cannot be made.
    QDir(env().path("log")).removeRecursively();
    {
        // A plain file now holds the name "log", which makes creating a folder of that name
        // impossible. The folder had to be removed first.
        QFile f(env().path("log"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(modErrorLog::FolderExists(env().path("log")));
    // True means failure here too, as with LogError.
    EXPECT_TRUE(modErrorLog::CreateFolder(env().path("log")));
    EXPECT_TRUE(modErrorLog::LogError("x", "p", "d", ""));
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST_F(ErrorLog, ReportThenLogEntryForAnOwnFailure)
{
    ErrorReport::Failure f{"Ombrix", 13, "Type mismatch"};
    // One call both prompts and logs: the prompt spells out component, module and function, while
    // the log joins module and function with a colon and shortens the error to "Err: 13 Desc: Type
    // mismatch".
    EXPECT_FALSE(ErrorReport::report(f, "ombrixDB", "AppendCollectionEdit"));
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(env().prompts[0], " Error On Component: Ombrix\r\n Module Name: ombrixDB\r\n Function Name: AppendCollectionEdit\r\n"
                                " Error Number: 13\r\n Error Description: Type mismatch");
    const QByteArray log = read("log/" + Paths::programName() + "_log.txt");
    EXPECT_TRUE(log.contains("*            DURING:ombrixDB:AppendCollectionEdit\r\n"));
    EXPECT_TRUE(log.contains("* DISPLAYED TO USER:Err: 13 Desc: Type mismatch\r\n"));
}

// A peer's text cannot grow the log without bound: each field is cut, and a full file becomes the
// one previous generation while a new file is begun.
TEST_F(ErrorLog, EntriesAreCutAndAFullLogIsRotated)
{
    const QString huge(3 * 1024 * 1024, QLatin1Char('x'));
    EXPECT_FALSE(modErrorLog::LogError("peer", "place", "shown", huge));
    const QByteArray one = read("log/peer_log.txt");
    EXPECT_LT(one.size(), 2 * modErrorLog::kMaxFieldChars);
    // 3 * 1024 * 1024 is 3145728: the cut text states the full length, not the length that was
    // kept.
    EXPECT_TRUE(one.contains("x ... (3145728 characters in all)\r\n"));

    // Ten characters below the limit leave room for the counter's digits, at most three, so these
    // entries are not cut and can be told apart by their endings.
    const QString big(modErrorLog::kMaxFieldChars - 10, QLatin1Char('y'));
    int entries = 0;
    // Ends at the first rotation; the limit of 1000 keeps the loop finite if none comes.
    while (!QFileInfo::exists(env().path("log/peer_log.1.txt")) && entries < 1000) {
        ASSERT_FALSE(modErrorLog::LogError("peer", "place", "shown", big + QString::number(entries)));
        ++entries;
    }
    ASSERT_TRUE(QFileInfo::exists(env().path("log/peer_log.1.txt")));
    // Rotation waits until the limit is reached, so the old file is at least that large and
    // exceeds it by less than one entry's allowance.
    EXPECT_GE(QFileInfo(env().path("log/peer_log.1.txt")).size(), modErrorLog::kMaxLogBytes);
    EXPECT_LT(QFileInfo(env().path("log/peer_log.1.txt")).size(), modErrorLog::kMaxLogBytes + 2 * modErrorLog::kMaxFieldChars);
    // The entry that found the log full is the first of the new file.
    const QByteArray fresh = read("log/peer_log.txt");
    EXPECT_EQ(fresh.count("ERROR ON:"), 1);
    // The counter was raised after the write, so the entry that caused the rotation carries
    // entries - 1.
    EXPECT_TRUE(fresh.contains(big.toLatin1() + QByteArray::number(entries - 1) + "\r\n"));
    // Going on keeps two generations at most.
    for (int i = 0; i < entries + 5; ++i)
        ASSERT_FALSE(modErrorLog::LogError("peer", "place", "shown", big));
    // The loop above writes more entries than the first filling took, so another rotation falls
    // due, and the older generation must be replaced rather than kept as a third file.
    EXPECT_EQ(QDir(env().path("log")).entryList({"peer_log*"}, QDir::Files).size(), 2);
    EXPECT_LT(QFileInfo(env().path("log/peer_log.txt")).size(), modErrorLog::kMaxLogBytes + 2 * modErrorLog::kMaxFieldChars);
}
