/*
 * Checks the answers DemoAnswers gives in place of a console. Each test writes files into a
 * temporary directory, points a DemoAnswers at it and compares answers with expected bytes. Stored
 * replies come from ombdemo.dat through LoadDemoData, while display files are found without that
 * call.
 */
#include "DemoAnswers.h"
#include "OmbrixFixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
class Demo : public OmbrixTest {
protected:
    Demo() { openDatabase = false; }
    void write(const QString &name, const QByteArray &text)
    {
        // WriteOnly truncates, so writing a name again replaces the file; f closes on return,
        // before the answers are read.
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
    const QByteArray etx = "\x03";
    const QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 9)};
};
}

TEST_F(Demo, StoredSynthesisedAndPanelAnswers)
{
    // A repeated COMMAND_START begins the block afresh, which drops "lost". Lines inside a block
    // are joined without their breaks, so "24030514" and "07" become 2403051407. Neither the
    // display block nor the unclosed one is kept, leaving two replies.
    QByteArray file = "ignored\nCOMMAND_START\nlost\nCOMMAND_START x\n\x01i2010024030514\n07data&&ABCD\nCOMMAND_END\n"
                      "COMMAND_START\n\x01i20101240305&&0000\nCOMMAND_END\n"
                      "COMMAND_START\n\x01I20100 display\nCOMMAND_END\n"
                      "COMMAND_START\n\x01" "0@1panel\nCOMMAND_END\nCOMMAND_START\nnever closed\n";
    write("ombdemo.dat", file);
    DemoAnswers demo(dir.path());
    demo.LoadDemoData(etx);
    ASSERT_EQ(demo.DemoReplies().size(), 2);
    EXPECT_EQ(demo.DemoReplies()[0].ReplyText, QByteArray("\x01i201002403051407data&&ABCD\x03"));
    EXPECT_EQ(demo.DemoPanelReplies().size(), 0); // "0@1" is no display read
    EXPECT_EQ(demo.ProcessDemoCommand("\x01i20100\r", false, etx, now), demo.DemoReplies()[0].ReplyText);
    // No stored reply matches, so the answer is made from now: 2024-03-05 14:07 becomes
    // 2403051407, without the seconds.
    EXPECT_EQ(demo.ProcessDemoCommand("\x01i60100\r", false, etx, now), QByteArray("\x01" "60100\r2403051407&&9999\x03"));
    const QByteArray panel = demo.ProcessDemoCommand("\x01" "0@3\r", false, etx, now);
    EXPECT_EQ(panel.mid(1, 3 + 24), QByteArray("0@3Mar 05, 2024 02:07:09 PM"));
    EXPECT_TRUE(panel.endsWith("0FFFF030000002710000000271000000027109ECCF\x03"));
    EXPECT_EQ(demo.ProcessDemoCommand("\x01" "9Z9\r", false, etx, now), QByteArray());
    // With security the code is never taken for a command letter.
    EXPECT_EQ(demo.ProcessDemoCommand("\x01iIiIiIi20100\r", true, etx, now), demo.DemoReplies()[0].ReplyText);

    // A missing file changes nothing; more than 250 blocks: the first 250 stay.
    DemoAnswers none(dir.path() + "/missing");
    none.LoadDemoData(etx);
    EXPECT_TRUE(none.DemoReplies().isEmpty());
    QByteArray many;
    // The 260 blocks carry just 16 different codes, so repeats count towards the limit.
    for (int i = 0; i < 260; ++i) many += "COMMAND_START\n\x01i201" + QByteArray::number(i % 16, 16).toUpper().rightJustified(2, '0') + "&&\nCOMMAND_END\n";
    for (int i = 0; i < 55; ++i) many += "COMMAND_START\n\x01" "0@3x\nCOMMAND_END\n";
    write("ombdemo.dat", many);
    demo.LoadDemoData(etx);
    EXPECT_EQ(demo.DemoReplies().size(), 250);
    // Panel replies have their own limit of 50 and are still taken after the other list is full.
    EXPECT_EQ(demo.DemoPanelReplies().size(), 50);
}

TEST_F(Demo, DisplayFilesAndUnsafeNames)
{
    write("I20100.dat", "line one\nline two\n");
    write("I2~100.dat", "starred\n");
    DemoAnswers demo(dir.path());
    EXPECT_EQ(demo.ProcessDemoCommand("\x01I20100\r", false, "\x03", now), QByteArray("line one\rline two\r\x03"));
    // The asterisk is looked up as a tilde in the file name.
    EXPECT_EQ(demo.ProcessDemoCommand("I2*100", false, "\x03", now), QByteArray("starred\r\x03"));
    for (const QByteArray &bad : {QByteArray("I/../x"), QByteArray("I2 100"), QByteArray("I")}) {
        const QByteArray a = demo.ProcessDemoCommand(bad, false, "\x03", now);
        EXPECT_TRUE(a.startsWith("File ") && a.endsWith(" not found\r\x03")) << a.toStdString();
    }
}
