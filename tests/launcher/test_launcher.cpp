// The launcher: ShowIntro, the language setting, and the site manager (a stand-in) started detached
// from the launcher's folder only after the getting-started window has closed.
#include "LauncherStart.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "frmIntro.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLayout>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {
QString setting(const QString &key) { return SettingsStore::GetSetting("Ombrix", "System", key, "<none>"); }

class LauncherTest : public OmbrixTest {
protected:
    // A program folder holding the stand-in as ombrix_s (and, when asked, the launcher).
    QString programFolder(bool withLauncher = false)
    {
        const QString folder = env().path("bin");
        QDir().mkpath(folder);
        // QFile::copy never overwrites, so this relies on a folder without an earlier ombrix_s.
        // The copy keeps the file's permissions and so stays executable.
        QFile::copy(OMBRIX_BINARY_DIR "/bin/ombrix_s_standin", folder + "/ombrix_s");
        if (withLauncher)
            QFile::copy(OMBRIX_BINARY_DIR "/bin/ombrix", folder + "/ombrix");
        return folder;
    }
    QString marker() { return env().path("ombrix_s.started"); }
};
}

TEST_F(LauncherTest, ShowIntroReadsOneZeroAndWritesOneForAnythingElse)
{
    // A null `stored` means the key is absent. "yes" shows that an unknown value counts as one:
    // the window is shown and the setting is rewritten to "1", while "0" is left as it was.
    const struct {
        const char *stored;
        bool show;
        const char *after;
    } cases[] = {{nullptr, true, "1"}, {"0", false, "0"}, {"1", true, "1"}, {"yes", true, "1"}};
    for (const auto &c : cases) {
        if (c.stored)
            SettingsStore::SaveSetting("Ombrix", "System", "ShowIntro", c.stored);
        else
            SettingsStore::DeleteSetting("Ombrix", "System", "ShowIntro");
        // This call comes before the read below because it is what writes the setting back.
        EXPECT_EQ(jqxhdr::ShouldShowIntro(), c.show);
        EXPECT_EQ(setting("ShowIntro"), QString::fromLatin1(c.after));
    }
}

TEST_F(LauncherTest, SiteManagerStartsFromItsFolderAfterTheWindowCloses)
{
    const QString folder = programFolder();
    // Starts as true so that the test fails if Run never calls the function and the check inside
    // it is skipped.
    bool startedEarly = true;
    const bool started = LauncherStart::Run(folder, [&] {
        frmIntro intro;
        // exec() blocks until the window closes, so the clicks are queued beforehand and run from
        // its event loop.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(intro.isVisible(), 5000);
            intro.findChild<QCheckBox *>("chkNotAgain")->setChecked(true);
            intro.findChild<QPushButton *>("cmdClose")->click();
        });
        intro.exec();
        // Still inside the function given to Run, with the window closed: a marker found here
        // would mean the site manager had not waited for it.
        startedEarly = QFile::exists(marker());
    });
    EXPECT_TRUE(started);
    EXPECT_FALSE(startedEarly);
    EXPECT_EQ(setting("ShowIntro"), "0");
    // The detached process writes its marker in its own time, so the test polls for it. QSaveFile
    // puts the file in place only on commit, so once it exists its first line is complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), 10000);
    QFile f(marker());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The canonical path is compared because the working folder is reported with symbolic links
    // resolved, which a temporary folder's path may contain.
    EXPECT_EQ(QString::fromUtf8(f.readLine()).trimmed(), QFileInfo(folder).canonicalFilePath());
}

TEST_F(LauncherTest, ClosingWithoutTheTickKeepsTheWindowForNextTime)
{
    frmIntro intro;
    QTimer::singleShot(0, &intro, [&] { intro.close(); });
    intro.exec();
    EXPECT_EQ(setting("ShowIntro"), "1");
    EXPECT_TRUE(frmIntro::stepsText().contains("Ombrix"));
    // A fixed border: a title and a close box, no maximise or minimise button, no resizing (the
    // window manager is also asked to offer no moving: tests/foundation's display test shows it).
    const Qt::WindowFlags flags = intro.windowFlags();
    // This hint turns off the default title bar hints, so just the buttons asked for explicitly
    // are offered.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(intro.layout()->sizeConstraint(), QLayout::SetFixedSize);
}

// Without a display nobody could close the window: the launcher takes its default (OK, shown again
// next time), says so, starts the site manager and ends, also with no database set up.
TEST_F(LauncherTest, OffscreenItTakesTheWindowsDefaultAndStartsTheSiteManager)
{
    // With the key removed, the "1" checked at the end must have been written by the launcher
    // process.
    SettingsStore::DeleteSetting("Ombrix", "System", "ShowIntro");
    const QString folder = programFolder(true);
    QProcess p;
    QStringList environment = env().processEnvironment();
    environment << "QT_QPA_PLATFORM=offscreen";
    p.setEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    p.start(folder + "/ombrix", {});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Well under the 30 seconds allowed above: a launcher waiting on a window nobody can close
    // would not end in time.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().startsWith("ombrix: the getting-started window is not shown without a display"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), 10000);
    EXPECT_EQ(setting("ShowIntro"), "1");
}

TEST_F(LauncherTest, TheProgramGoesStraightToTheSiteManagerWhenShowIntroIsZero)
{
    SettingsStore::SaveSetting("Ombrix", "System", "ShowIntro", "0");
    const QString folder = programFolder(true);
    QProcess p;
    QStringList environment = env().processEnvironment();
    environment << "QT_QPA_PLATFORM=offscreen";
    p.setEnvironment(environment);
    p.start(folder + "/ombrix", {});
    ASSERT_TRUE(p.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), 10000);
}

TEST_F(LauncherTest, ASiteManagerThatCannotStartIsReported)
{
    SettingsStore::SaveSetting("Ombrix", "System", "ShowIntro", "0");
    const QString empty = env().path("empty");
    QDir().mkpath(empty);
    EXPECT_FALSE(LauncherStart::Run(empty, nullptr));
    // An assertion that stops the test, since first() on an empty list is invalid.
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("The site manager cannot be started"));
}

TEST_F(LauncherTest, LanguageOfTheDatabaseGoesIntoTheSetting)
{
    // Two different values, so the second pass succeeds only if the setting left by the first is
    // replaced.
    for (const char *language : {"11", "7"}) {
        ASSERT_TRUE(exec("UPDATE [Ombrix] SET [Language] = ?", {QString::fromLatin1(language)}));
        // Closed so that RefreshLanguage has to reach the database without a connection left open
        // by the test. It is opened again below for the next pass's UPDATE.
        OmbrixADODB::CloseConnection();
        LauncherStart::RefreshLanguage();
        EXPECT_EQ(setting("defaultCharset"), QString::fromLatin1(language));
        ASSERT_TRUE(OmbrixADODB::OpenConnection());
    }
}
