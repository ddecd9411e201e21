// The system setup screens when the console refuses, the link fails or an entry is refused.
#include "ConsoleFixtures.h"
#include "ConsoleSetupModel.h"
#include "SiteSetupRecord.h"
#include "SystemSetupRoadFixture.h"
#include "frmTankGraphics.h"
#include "JQXInfoProgress.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char *kFahrenheitRange = "You must enter a number between -40 and 120 for the TC reference";
const char *kNotNumeric = "You must enter a numeric value for the TC Reference!!";
}

// The console keeps its old language: the save says the language is not available here.
TEST_F(SystemSetupRoadTest, ARefusedLanguageIsReported)
{
    start();
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "s51700103", "refuse\n"));
    ASSERT_TRUE(open("cmdLanguage"));
    control<QComboBox>("cmbbxSystemLanguage")->setCurrentIndex(3);
    press("cmdSave");
    EXPECT_EQ(asked(4900), 1);
    EXPECT_EQ(asked(4899), 0);
    EXPECT_EQ(control<QComboBox>("cmbbxSystemLanguage")->currentText(), StringTable::text(4714));
}

// A failed save ends at the site window with one message and no save question, whatever the
// screen still held: the console does not know the security command, or hangs up mid-batch.
TEST_F(SystemSetupRoadTest, AFailedSaveEndsAtTheSiteWindow)
{
    const struct {
        const char *button;
        const char *edited;
        QByteArray refusedCommand;
        QByteArray behaviour;
        int ask;
    } cases[] = {
        {"cmdSecurity", "txtComm1Pwd", "S536011ZZ", "unknown\n", 0},
        {"cmdSecurity", "txtComm1Pwd", "i53602", "unknown\n", 2}, // the last answer, to the read-back
        {"cmdHeader", "txtHeader1", "S50301ZZ                  ", "hangup-after 0\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        start();
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), c.refusedCommand, c.behaviour, c.ask));
        ASSERT_TRUE(open(QLatin1String(c.button)));
        control<QLineEdit>(c.edited)->setText("ZZ");
        press("cmdSave");
        EXPECT_TRUE(recorded().contains(QString::fromLatin1(c.refusedCommand)));
        EXPECT_EQ(asked(4896), 1);
        EXPECT_EQ(asked(849), 0);
        EXPECT_EQ(asked(4899), 0);
        EXPECT_TRUE(waitFor([&] { return shownSetupWindows() == 0 && window->isVisible(); }, 5000));
        restartSite();
    }
}

// Refused entries: their message, nothing sent; the screen keeps the edit, so closing it asks
// whether to save. The header lines are in the site record already, the model keeps the console's.
TEST_F(SystemSetupRoadTest, RefusedEntriesSendNothing)
{
    start();
    ASSERT_TRUE(open("cmdHeader"));
    before = recorded().size();
    control<QLineEdit>("txtHeader3")->setText("TAB\tHERE");
    press("cmdSave");
    EXPECT_EQ(env().prompts.count(StringTable::text(4968) + StringTable::text(4872)), 1);
    EXPECT_EQ(recorded().size(), before);
    // The lines reach the site record before the check: CANCEL shows the refused edit.
    EXPECT_EQ(CurrentSite().Header3, "TAB\tHERE");
    press("cmdCancel");
    EXPECT_EQ(control<QLineEdit>("txtHeader3")->text(), "TAB\tHERE");
    control<QLineEdit>("txtHeader1")->setText("CHANGED");
    yes = modModelessMsgBox::vbNo;
    press("cmdBack");
    EXPECT_EQ(asked(849), 1);
    EXPECT_EQ(recorded().size(), before);
    EXPECT_EQ(CurrentSite().Header1.trimmed(), "STATION ONE");
    yes = modModelessMsgBox::vbYes;

    ASSERT_TRUE(open("cmdSecurity"));
    before = recorded().size();
    control<QLineEdit>("txtComm2Pwd")->setText(QStringLiteral("A\x01"));
    control<QLineEdit>("txtComm1Pwd")->setText(QString(QChar(0xE9)));
    press("cmdSave");
    EXPECT_EQ(env().prompts.count(StringTable::text(4968) + StringTable::text(4951)), 1); // COMM 1 only
    EXPECT_EQ(asked(5087), 0);
    EXPECT_EQ(recorded().size(), before);
    EXPECT_EQ(consoleSetupModel().jqxm1.Comm1SecurityCode.trimmed(), "ABC123");
    control<QLineEdit>("txtComm1Pwd")->setText("OK");
    control<QLineEdit>("txtComm2Pwd")->setText("OK");
    yes = modModelessMsgBox::vbNo; // declines the warning: nothing is sent
    press("cmdSave");
    EXPECT_EQ(asked(5087), 1);
    EXPECT_EQ(recorded().size(), before);
    press("cmdBack");
    EXPECT_EQ(asked(849), 2);
    yes = modModelessMsgBox::vbYes;

    ASSERT_TRUE(open("cmdTemp"));
    before = recorded().size();
    for (const char *entry : {"121", "abc"}) {
        control<QLineEdit>("txtTCRef")->setText(QLatin1String(entry));
        press("cmdSave");
    }
    EXPECT_EQ(env().prompts.count(QLatin1String(kFahrenheitRange)), 1);
    EXPECT_EQ(env().prompts.count(QLatin1String(kNotNumeric)), 1);
    EXPECT_EQ(recorded().size(), before);
    EXPECT_DOUBLE_EQ(consoleSetupModel().jqxm1.TCReferenceTemperature, 15.5);
    // Yes to the save question runs the same check: refused again, and the screen closes unsaved.
    press("cmdBack");
    EXPECT_EQ(asked(849), 3);
    EXPECT_EQ(env().prompts.count(QLatin1String(kNotNumeric)), 2);
    EXPECT_EQ(recorded().size(), before);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
}

// A computer-format set command the console does not know is no save, as a display-format one:
// one message 4896 and back to the site window.
TEST_F(SystemSetupRoadTest, ARefusedComputerFormatSetCommandIsNoSave)
{
    start();
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "s51700103", "unknown\n"));
    ASSERT_TRUE(open("cmdLanguage"));
    control<QComboBox>("cmbbxSystemLanguage")->setCurrentIndex(3);
    press("cmdSave");
    EXPECT_TRUE(recorded().contains("s51700103"));
    EXPECT_EQ(asked(4896), 1);
    EXPECT_EQ(asked(4899), 0);
    EXPECT_EQ(asked(4900), 0);
    EXPECT_TRUE(waitFor([&] { return shownSetupWindows() == 0 && window->isVisible(); }, 5000));
}

// A read-back inquiry whose every reply fails its check is a failed save: the save window closes
// within a bound, message 4896, back to the site window.
TEST_F(SystemSetupRoadTest, AReadBackThatNeverPassesItsCheckFailsTheSave)
{
    start();
    ASSERT_TRUE(open("cmdHeader"));
    // The save's read-back and its three retries.
    const int readBefore = int(recorded().count("i50301"));
    for (int ask = readBefore + 1; ask <= readBefore + 4; ++ask)
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i50301", "bad-checksum\n", ask));
    control<QLineEdit>("txtHeader1")->setText("ZZ");
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (frmSavingJQXInfo *w = frmSavingJQXInfo::current(); w && w->isVisible()) {
            stuck = true;
            w->done(0);
        }
    });
    guard.start(30000);
    const int from = int(recorded().size());
    QElapsedTimer took;
    took.start();
    press("cmdSave");
    guard.stop();
    EXPECT_FALSE(stuck);
    EXPECT_LT(took.elapsed(), 30000);
    const QStringList sent = recordedFrom(from);
    EXPECT_EQ(sent.count("i50301"), 4) << sent.join(' ').toStdString();
    EXPECT_FALSE(sent.contains("i50302")) << sent.join(' ').toStdString(); // the rest is not sent
    EXPECT_EQ(asked(4896), 1);
    EXPECT_EQ(asked(4899), 0);
    EXPECT_EQ(asked(849), 0);
    EXPECT_TRUE(waitFor([&] { return shownSetupWindows() == 0 && window->isVisible(); }, 5000));
}
