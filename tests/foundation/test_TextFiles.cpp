/*
 * Checks the text file writer, the file helpers and the ini reader against real files below the
 * test environment's folder. The writer works on one current file: an open call sets it,
 * WriteTextLine adds to it and CloseTextFile lets it go, so each test that opens a file closes it
 * again. Results are compared as raw bytes, since line ends and the Latin-1 encoding are part of
 * what is checked.
 */
#include "OmbrixFixture.h"
#include "TxtFile.h"
#include "clsSortedCollection.h"
#include "modFileOps.h"
#include <QDir>
#include <QFile>
#include <QThread>

class TextFiles : public OmbrixTest {
public:
    // googletest constructs the fixture before it calls SetUp, so the flag is already set by then.
    TextFiles() { openDatabase = false; }
protected:
    QByteArray read(const QString &rel)
    {
        QFile f(env().path(rel));
        // A file that cannot be opened reads as empty, just like an empty one. Where the
        // difference matters, a test also asks whether the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &rel, const QByteArray &bytes)
    {
        QFile f(env().path(rel));
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(TextFiles, WriteLinesWithCrLfAndTheWideningRule)
{
    const QString path = env().path("txtfiles/INV000001.txt");
    QDir().mkpath(env().path("txtfiles"));
    ASSERT_TRUE(TxtFile::OpenTextFileNew(path));
    ASSERT_NE(TxtFile::CurrentTextFile(), nullptr);
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the 9 would become part of it. The third character is thus the I, and each lone CR in the
    // text becomes CR LF.
    EXPECT_TRUE(TxtFile::WriteTextLine(QString("\x01" "9I20100\rline\rend")));   // third character I, no LF
    EXPECT_TRUE(TxtFile::WriteTextLine(QString("\x01" "9I20100\rline\nend")));   // an LF: unchanged
    EXPECT_TRUE(TxtFile::WriteTextLine(QString("\x01" "9i20100\rline")));        // lower-case i: unchanged
    EXPECT_TRUE(TxtFile::WriteTextLine(QString::fromLatin1("12/03/2007,Tank 1,\xe9t\xe9")));   // Latin-1 text
    EXPECT_TRUE(TxtFile::CloseTextFile());
    EXPECT_EQ(TxtFile::CurrentTextFile(), nullptr);
    // Every line ends in CR LF whatever its content. Only the first had its inner CRs widened, and
    // each e-acute is the single byte E9.
    EXPECT_EQ(read("txtfiles/INV000001.txt"),
              QByteArray("\x01" "9I20100\r\nline\r\nend\r\n"
                         "\x01" "9I20100\rline\nend\r\n"
                         "\x01" "9i20100\rline\r\n"
                         "12/03/2007,Tank 1,\xe9t\xe9\r\n"));

    ASSERT_TRUE(TxtFile::OpenTextFileAppend(path));
    TxtFile::WriteTextLine(QString("more"));
    TxtFile::CloseTextFile();
    EXPECT_TRUE(read("txtfiles/INV000001.txt").endsWith("\xe9\r\nmore\r\n"));

    // Opening as new empties a file that already exists, even when nothing is written before the
    // close.
    ASSERT_TRUE(TxtFile::OpenTextFileNew(path));
    TxtFile::CloseTextFile();
    EXPECT_TRUE(read("txtfiles/INV000001.txt").isEmpty());
}

TEST_F(TextFiles, FailuresReachTheCaller)
{
    // Appending needs an existing file: the call fails and does not create one. No file becomes
    // current, so the write and the close below fail too.
    EXPECT_FALSE(TxtFile::OpenTextFileAppend(env().path("missing.txt")));
    EXPECT_FALSE(QFile::exists(env().path("missing.txt")));
    EXPECT_FALSE(TxtFile::WriteTextLine(QString("x")));
    EXPECT_FALSE(TxtFile::CloseTextFile());
    EXPECT_FALSE(TxtFile::OpenTextFileNew(env().path("no/such/folder/x.txt")));
}

TEST_F(TextFiles, ClearTextFileLeavesTheCurrentFileAlone)
{
    write("a.txt", "old\r\n");
    // b.txt stays the current file while two others are cleared, one with content and one that
    // does not exist yet and is created empty.
    ASSERT_TRUE(TxtFile::OpenTextFileNew(env().path("b.txt")));
    EXPECT_TRUE(TxtFile::ClearTextFile(env().path("a.txt")));
    EXPECT_TRUE(TxtFile::ClearTextFile(env().path("c.txt")));
    EXPECT_TRUE(TxtFile::WriteTextLine("still b"));
    TxtFile::CloseTextFile();
    EXPECT_TRUE(read("a.txt").isEmpty());
    EXPECT_TRUE(QFile::exists(env().path("c.txt")));
    EXPECT_EQ(read("b.txt"), "still b\r\n");
}

TEST_F(TextFiles, FileOps)
{
    QDir().mkpath(env().path("txtfiles/sub"));
    write("txtfiles/000001_A.OUT", "x");
    write("txtfiles/.hidden", "x");
    EXPECT_TRUE(modFileOps::FileExists(env().path("txtfiles/000001_A.OUT")));
    EXPECT_TRUE(modFileOps::FileExists(env().path("txtfiles/000001_*.OUT")));
    EXPECT_TRUE(modFileOps::FileExists(env().path("txtfiles/00000?_A.OUT")));
    EXPECT_FALSE(modFileOps::FileExists(env().path("txtfiles/000002_*.OUT")));
    EXPECT_TRUE(modFileOps::FileExists(env().path("txtfiles/.hidden")));
    // A folder does not count as a file, though the path exists.
    EXPECT_FALSE(modFileOps::FileExists(env().path("txtfiles/sub")));
    EXPECT_FALSE(modFileOps::FileExists(env().path("nofolder/*.OUT")));

    EXPECT_EQ(modFileOps::GetParentFolder("/a/b.txt"), "/a/");
    EXPECT_EQ(modFileOps::GetParentFolder("/a/b/"), "/a/b/");
    EXPECT_EQ(modFileOps::GetParentFolder("b.txt"), "");
    EXPECT_EQ(modFileOps::AddBackslash("/a"), "/a/");
    EXPECT_EQ(modFileOps::AddBackslash("/a/"), "/a/");
    // An empty path becomes "/", which is the root folder and not the current one.
    EXPECT_EQ(modFileOps::AddBackslash(""), "/");
}

TEST_F(TextFiles, SortedFileListEndsWithTheNewestFile)
{
    QDir().mkpath(env().path("txtfiles"));
    // Three files, and two more within one second: the newest must still come last.
    for (const char *name : {"000001_1.OUT", "000001_2.OUT", "000001_3.OUT", "000001_4.OUT"}) {
        // The pause sets the files' modification times apart by milliseconds, so that their order
        // is defined even when they fall within the same second.
        write(QString("txtfiles/") + name, name);
        QThread::msleep(15);
    }
    write("txtfiles/other.txt", "x");
    const clsSortedCollection list = modFileOps::GetSortedFileList(env().path("txtfiles/000001_*.OUT"), 0);
    ASSERT_EQ(list.Count(), 4);
    QStringList names;
    // Each entry's Item is itself a keyed item, whose own Item prints the file name. The outer key
    // begins with the inner 14-character key; as the collection refuses duplicate keys, four
    // entries need four different outer keys.
    for (const KeyedItemRef &e : list) {
        auto inner = std::dynamic_pointer_cast<clsKeyedItem>(e->Item);
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->Key.size(), 14);
        EXPECT_TRUE(e->Key.startsWith(inner->Key));
        names << inner->Item->PrintValue();
    }
    EXPECT_EQ(names, QStringList({"000001_1.OUT", "000001_2.OUT", "000001_3.OUT", "000001_4.OUT"}));
    EXPECT_EQ(modFileOps::GetSortedFileList(env().path("txtfiles/none_*.OUT")).Count(), 0);
}

TEST_F(TextFiles, ReadIniValue)
{
    // The same key stands in [other] first, so a reader that ignored sections would return /wrong.
    // Blanks around name and value are dropped, and so are the quotes around a value.
    write("tabulon.ini", "[other]\nbasepath=/wrong\n[local]\n basepath = /opt/tabulon \nquoted=\"a b\"\n");
    EXPECT_EQ(modINIfile::ReadINIValue("local", "basepath", "", env().path("tabulon.ini")), "/opt/tabulon");
    EXPECT_EQ(modINIfile::ReadINIValue("local", "quoted", "", env().path("tabulon.ini")), "a b");
    // The default comes back in each case of absence: the key, the section or the whole file.
    EXPECT_EQ(modINIfile::ReadINIValue("local", "none", "dflt", env().path("tabulon.ini")), "dflt");
    EXPECT_EQ(modINIfile::ReadINIValue("nosection", "basepath", "d", env().path("tabulon.ini")), "d");
    EXPECT_EQ(modINIfile::ReadINIValue("local", "basepath", "d", env().path("missing.ini")), "d");
}
