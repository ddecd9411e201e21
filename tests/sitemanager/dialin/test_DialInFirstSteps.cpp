// The first steps of the README with the real site manager: the TCP dial-in switched on early and
// the sample console calling four times before the site's set-up was collected (each call names
// no known site and ends after the header lines), then once the set-up is collected: that call is
// served in full at once, and nothing was refused or cut.
#include "DialInProgramTest.h"
#include "SimulatorProcess.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <iostream>

using namespace SiteManagerFakes;

class DialInFirstSteps : public DialInProgramTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        // The site of steps 3 and 4: the sample console's header lines, its set-up not collected yet.
        addSite(2, QStringLiteral("Harbour"), QStringLiteral("3"), QStringLiteral("20"),
                {{"Collect Alarm History", -1}, {"Site Set Up Collected", 0}},
                {"FUEL CO", "STATION 1", "1 HARBOUR ROAD", "SPRINGFIELD"});
        startProgram();
    }
    // Step 11: the sample console calls from 127.0.0.1; its requests, and the milliseconds until
    // the first came.
    QStringList callIn(qint64 *firstRequestMs = nullptr)
    {
        SimulatorProcess console(QStringLiteral("consolesim"));
        const QString record = path("record.txt");
        QFile::remove(record);
        const QString sample = QDir(QCoreApplication::applicationDirPath()).filePath("sample-site/call-in");
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(console.start({"--call-in", QString::number(port), "--fixtures", sample, "--record", record}))
            << console.errorText().toStdString();
        qint64 first = -1;
        EXPECT_TRUE(waitUntil([&] {
            if (first < 0 && !readRecord(record).isEmpty())
                first = clock.elapsed();
            return console.process().state() == QProcess::NotRunning;
        }, 60000));
        if (firstRequestMs)
            *firstRequestMs = first;
        return readRecord(record);
    }
};

TEST_F(DialInFirstSteps, FourEarlyCallsBeforeTheSetUpWasCollectedLeaveTheDialInOpen)
{
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(callIn().join(' ').toStdString(), "i50301 i50302 i50303 i50304 S01000") << "early call " << i;
    EXPECT_EQ(count("[Alarm Data]"), 0);
    // Step 5: Collect Data marks the site's set-up collected.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Site Set Up Collected] = -1 WHERE [Site ID] = 2"));
    qint64 firstRequestMs = -1;
    const QStringList requests = callIn(&firstRequestMs);
    ASSERT_GE(requests.size(), 6) << requests.join(' ').toStdString();
    EXPECT_EQ(requests.mid(0, 5).join(' ').toStdString(), "i50301 i50302 i50303 i50304 i90200");
    EXPECT_TRUE(requests.contains("i11100"));
    EXPECT_EQ(requests.last(), "S01000");
    EXPECT_GE(count("[Alarm Data]", "[Site ID] = 2"), 1);
    EXPECT_LT(firstRequestMs, 5000);
    std::cout << "first steps: the fifth call had its first request after " << firstRequestMs << " ms" << std::endl;
    const QString log = folderText(env().path("log"));
    EXPECT_FALSE(log.contains("was refused")) << log.toStdString();
    EXPECT_FALSE(log.contains("was cut")) << log.toStdString();
}
