// The send options window offscreen, driven through its controls, with the real ombrix_eMS
// behind it (the lock, Test Server) and smtpsink as the mail server.
#include "EmailFixture.h"
#include "EmailSettings.h"
#include "SettingsStore.h"
#include "SmtpSinkProcess.h"
#include "StringTable.h"
#include "UserDataProtection.h"
#include "frmSendOptions.h"
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {
QString T(int n) { return StringTable::text(n); }
QString stored(const QString &key) { return SettingsStore::GetSetting(SettingsStore::kApp, "Email", key, "<none>"); }
void store(const QString &key, const QString &value) { SettingsStore::SaveSetting(SettingsStore::kApp, "Email", key, value); }
}

class SendOptions : public EmailTest {
protected:
    // Each call builds a new window, which shows the settings as they are at that moment, so a
    // test stores its values first. The wait for activation matters to the focus checks: a widget
    // in an inactive window reports no focus.
    std::unique_ptr<frmSendOptions> open()
    {
        auto w = std::make_unique<frmSendOptions>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // The operator answers boxes with their default button unless told otherwise.
    QString lastPrompt() { return env().prompts.isEmpty() ? QString() : env().prompts.last(); }
};

TEST_F(SendOptions, OpensWithTheStoredValuesAndTheOpeningStates)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), T(2530));
    EXPECT_EQ(w->cmdTestServer->toolTip(), T(2597));
    EXPECT_EQ(w->txtEmailAddress->text(), EmailSettings::kPlaceholderReplyAddress);
    EXPECT_EQ(w->txtName->text(), "Anonymous");
    EXPECT_EQ(w->txtPortNumber->text(), "25");
    EXPECT_TRUE(w->chkEnableRetries->isChecked());
    EXPECT_EQ(w->txtMaximumRetries->text(), "3");
    EXPECT_EQ(w->txtRetryInterval->text(), "60");
    EXPECT_TRUE(w->txtPortNumber->isEnabled());
    // An or inside EXPECT_FALSE: all three controls must be disabled for this to pass.
    EXPECT_FALSE(w->txtSenderEmailAddress->isEnabled() || w->txtSenderPassword->isEnabled() || w->cmdTestServer->isEnabled());
    EXPECT_EQ(w->txtSenderPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w->model().Changed || w->model().ServerChanged || w->model().ServerChecked);
    // The first window goes before the settings change, so the next one is the only window open
    // and starts from the new values.
    w.reset();

    // Authentication on, retries off, a boolean in the wrong case, a password in clear.
    store("ServerUsesSSL", "True");
    store("SenderEmailAddress", "ops@example.test");
    store("SenderPassword", "plain secret");
    store("ReplyToEmailAddress", "other@example.test");
    store("MessageRetriesEnabled", "False");
    // Only the spelling "True" counts as on: this lower-case value leaves the limits box unchecked
    // below.
    store("EnforceLimits", "true");
    w = open();
    EXPECT_TRUE(w->chkServerRequiresSSL->isChecked());
    EXPECT_TRUE(w->txtPortNumber->isEnabled());
    EXPECT_EQ(w->txtSenderEmailAddress->text(), "ops@example.test");
    EXPECT_EQ(w->txtSenderPassword->text(), "plain secret");
    // With authentication already stored, the sender boxes open disabled and the port box enabled.
    // That is the reverse of what a click on the box sets in the next test.
    EXPECT_FALSE(w->txtSenderEmailAddress->isEnabled() || w->txtSenderPassword->isEnabled());
    EXPECT_EQ(w->txtEmailAddress->text(), "ops@example.test");
    EXPECT_FALSE(w->chkEnableRetries->isChecked());
    EXPECT_FALSE(w->txtMaximumRetries->isEnabled() || w->txtRetryInterval->isEnabled());
    EXPECT_FALSE(w->chkEnforceLimits->isChecked());
    // Filling the boxes from the settings must not count as an edit, or every window would open
    // with unsaved changes.
    EXPECT_FALSE(w->model().Changed);
}

TEST_F(SendOptions, TheAuthenticationAndRetryBoxesSetTheirNeighbours)
{
    auto w = open();
    w->chkServerRequiresSSL->click();
    EXPECT_EQ(w->txtPortNumber->text(), "587");
    EXPECT_FALSE(w->txtPortNumber->isEnabled());
    EXPECT_TRUE(w->txtSenderEmailAddress->isEnabled() && w->txtSenderPassword->isEnabled());
    // The reply address now mirrors the sender address, which is still empty, so the placeholder
    // disappears until something is typed there.
    EXPECT_EQ(w->txtEmailAddress->text(), "");
    EXPECT_FALSE(w->txtEmailAddress->isEnabled());
    QTest::keyClicks(w->txtSenderEmailAddress, "me@x.io");
    EXPECT_EQ(w->txtEmailAddress->text(), "me@x.io");
    EXPECT_TRUE(w->cmdTestServer->isEnabled()); // the port changed
    // Switching off undoes all of it: the port returns to 25, the sender address is emptied and
    // the reply address gets its placeholder back.
    w->chkServerRequiresSSL->click();
    EXPECT_EQ(w->txtPortNumber->text(), "25");
    EXPECT_TRUE(w->txtPortNumber->isEnabled());
    EXPECT_EQ(w->txtSenderEmailAddress->text(), "");
    EXPECT_FALSE(w->txtSenderEmailAddress->isEnabled());
    EXPECT_EQ(w->txtEmailAddress->text(), EmailSettings::kPlaceholderReplyAddress);

    // These edits do not survive switching retries off and on: the boxes come back with 3 and 60,
    // not 9 and 15.
    w->txtMaximumRetries->setText("9");
    w->txtRetryInterval->setText("15");
    w->chkEnableRetries->click();
    EXPECT_FALSE(w->txtMaximumRetries->isEnabled());
    w->chkEnableRetries->click();
    EXPECT_EQ(w->txtMaximumRetries->text(), "3");
    EXPECT_EQ(w->txtRetryInterval->text(), "60");
    // The box holds "25" after the authentication box was switched off, so of the three keys only
    // the 7 is added.
    QTest::keyClicks(w->txtPortNumber, "a7-");
    EXPECT_EQ(w->txtPortNumber->text(), "257"); // digits only
}

// Refusals show their text, put the focus on the box and store nothing; the limits that pass.
TEST_F(SendOptions, ValidationRefusesBadInputAndSavesNothing)
{
    connectSender();
    // Each case puts one value in one box. The limits they pin: the interval passes at 1 and 180
    // and fails at 0, 181 and blank; the retry count may be 0 but not blank; the port fails at 0
    // and 65536 and passes at 65535.
    struct Case {
        const char *control;
        QString value;
        int text; // 0: saved
    } cases[] = {
        {"txtEmailAddress", "name@example", 2514},     {"txtEmailAddress", "@example.test", 2514},
        {"txtEmailAddress", "a@b.c", 0},                {"txtRetryInterval", "0", 2513},
        {"txtRetryInterval", "181", 2513},              {"txtRetryInterval", "", 2513},
        {"txtRetryInterval", "180", 0},                 {"txtRetryInterval", "1", 0},
        {"txtMaximumRetries", "", 2512},                {"txtMaximumRetries", "0", 0},
        {"txtPortNumber", "0", 6017},                   {"txtPortNumber", "65536", 6017},
        {"txtPortNumber", "65535", 0},
    };
    for (const Case &c : cases) {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").remove("Email");
        store("ServerName", "mail.example.test");
        auto w = open();
        // The lookup goes by object name, so a control's object name must equal the name used in
        // the table; the assertion reports the one that does not.
        auto *box = w->findChild<QLineEdit *>(c.control);
        ASSERT_NE(box, nullptr) << c.control;
        box->setText(c.value);
        env().prompts.clear();
        w->cmdSave->click();
        if (c.text) {
            EXPECT_EQ(lastPrompt(), T(c.text)) << c.control << " " << c.value.toStdString();
            EXPECT_TRUE(box->hasFocus()) << c.control;
            // The port serves as the sign of a written section: the section was emptied above, so
            // any value here means the refused save stored something.
            EXPECT_EQ(stored("PortNumber"), "<none>");
            // A refusal keeps the edits marked as unsaved; only a save that went through clears
            // the flag.
            EXPECT_TRUE(w->model().Changed);
        } else {
            EXPECT_TRUE(env().prompts.isEmpty()) << c.control << " " << c.value.toStdString() << " "
                                                 << lastPrompt().toStdString();
            EXPECT_NE(stored("PortNumber"), "<none>") << c.control << " " << c.value.toStdString();
            EXPECT_FALSE(w->model().Changed);
        }
    }
}

TEST_F(SendOptions, SaveWritesTheSectionWithTheLockAndProtectsThePassword)
{
    connectSender();
    auto w = open();
    w->chkServerRequiresSSL->click();
    w->txtServerName->setText("smtp.example.test");
    // The reply address box follows this one, which is why the same address is expected twice in
    // the saved values.
    w->txtSenderEmailAddress->setText("ops@example.test");
    w->txtSenderPassword->setText("s3cret pass");
    // A blank name is not saved as blank: "Anonymous" is expected in its place.
    w->txtName->setText("");
    // With retries off, both numbers are saved as 0, whatever the boxes held before.
    w->chkEnableRetries->click();
    w->cmdSave->click();
    EXPECT_TRUE(env().prompts.isEmpty()) << lastPrompt().toStdString();
    const QStringList keys = {"ServerName", "PortNumber", "ServerUsesSSL", "SenderEmailAddress", "ReplyToEmailAddress",
                              "ReplyToFullName", "MessageRetriesEnabled", "MaxRetries", "RetryInterval"};
    QStringList values;
    for (const QString &k : keys)
        values << stored(k);
    EXPECT_EQ(values, QStringList({"smtp.example.test", "587", "True", "ops@example.test", "ops@example.test",
                                   "Anonymous", "False", "0", "0"}));
    // The stored text must differ from the typed password, while Load has to give the typed one
    // back.
    EXPECT_NE(stored("SenderPassword"), "s3cret pass");
    EXPECT_EQ(EmailSettings::Load().SenderPassword, "s3cret pass");
    // Reads the raw settings file, so a clear password under any key would be found, not just one
    // under SenderPassword.
    QFile ini(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret"));
    EXPECT_EQ(EmailEngine::object()->ConfigLock().value, 1); // the save released its lock
    // The check above took the lock for itself. Unless it is given back, the second save below
    // finds it held and writes nothing.
    EmailEngine::object()->ConfigRelease();

    // Both server boxes emptied: 2607 and the save goes on; e-mail is off.
    w->txtServerName->setText("");
    // This click sets the port back to 25, so it must come before the port box is emptied.
    w->chkServerRequiresSSL->click();
    w->txtPortNumber->setText("");
    w->cmdSave->click();
    EXPECT_EQ(env().prompts, QStringList({T(2607)}));
    EXPECT_EQ(stored("ServerName"), "");
    EXPECT_EQ(stored("PortNumber"), "");
    EXPECT_EQ(stored("ReplyToEmailAddress"), EmailSettings::kPlaceholderReplyAddress);
}

// The server settings count as checked after an edit of the name or port or a successful test;
// the authentication box alone (the port already what it sets) needs a test first.
TEST_F(SendOptions, TestServerChecksTheServerAndAnUncheckedServerIsNotSaved)
{
    // One server answers; the other only provides a port where nothing listens, for the failing
    // test.
    SmtpSinkProcess sink, closed;
    ASSERT_TRUE(sink.start()) << sink.errorText().toStdString();
    ASSERT_TRUE(closed.start({"--no-listen"}));
    connectSender();
    store("PortNumber", "587");
    auto w = open();
    w->chkServerRequiresSSL->click(); // the port stays "587": no change of its text
    w->txtSenderEmailAddress->setText("ops@example.test");
    w->cmdSave->click();
    EXPECT_EQ(lastPrompt(), T(2608));
    EXPECT_TRUE(w->cmdTestServer->hasFocus());
    EXPECT_EQ(stored("ServerUsesSSL"), "<none>");
    w->chkServerRequiresSSL->click(); // off again: the port box is back

    // The cases run in order on one window, and the successful one must stay last: the checks
    // after the loop rely on its trimmed name, its port and its checked state.
    struct Case {
        QString server, port;
        int text;
        const char *focus;
    } cases[] = {
        {"", "", 2607, nullptr},
        {"", "25", 2511, "txtServerName"},
        {" 127.0.0.1 ", "", 6017, "txtPortNumber"},
        {"127.0.0.1", "0", 6017, "txtPortNumber"},
        {"127.0.0.1", "65536", 6017, "txtPortNumber"},
        {"127.0.0.1", QString::number(closed.port()), 2596, nullptr},
        {" 127.0.0.1 ", QString::number(sink.port()), 2595, nullptr},
    };
    for (const Case &c : cases) {
        w->txtServerName->setText(c.server);
        w->txtPortNumber->setText(c.port);
        env().prompts.clear();
        ASSERT_TRUE(w->cmdTestServer->isEnabled());
        w->cmdTestServer->click();
        EXPECT_EQ(lastPrompt(), T(c.text)) << c.server.toStdString() << ":" << c.port.toStdString();
        // Cases without a focus name are those where no single box is expected to take the focus.
        if (c.focus)
            EXPECT_TRUE(w->findChild<QWidget *>(c.focus)->hasFocus()) << c.focus;
        // Whatever the outcome, the window must be usable again once the test is over.
        EXPECT_TRUE(w->isEnabled());
    }
    EXPECT_EQ(w->txtServerName->text(), "127.0.0.1"); // trimmed
    EXPECT_TRUE(w->model().ServerChecked);
    env().prompts.clear();
    w->cmdSave->click();
    EXPECT_TRUE(env().prompts.isEmpty()) << lastPrompt().toStdString();
    EXPECT_EQ(stored("ServerName"), "127.0.0.1");
    EXPECT_EQ(stored("PortNumber"), QString::number(sink.port()));
}

// A save that wrote nothing leaves the changes unsaved; Close asks, and a refused or unwritten
// save keeps the window open, by the button and by the close box alike.
TEST_F(SendOptions, CloseKeepsTheWindowOpenWhileChangesAreUnsaved)
{
    connectSender();
    // The test itself holds the lock, so the window's save cannot get it until the release further
    // down.
    ASSERT_EQ(EmailEngine::object()->ConfigLock().value, 1); // held elsewhere
    auto w = open();
    int opener = 0;
    // Counts how often the window hands back to its opener: it must stay 0 while closing is
    // refused and become 1 on the real close.
    w->showOpener = [&] { ++opener; };
    w->txtName->setText("Night shift");
    env().answer = [](const QString &prompt, int) { return prompt == T(2598) ? 2 : 1; };
    w->cmdSave->click();
    EXPECT_TRUE(w->model().Changed);
    EXPECT_EQ(stored("ReplyToFullName"), "<none>");

    env().prompts.clear();
    // Answering 6 to the question about unsaved changes goes on to a save; answering 2 to 2598
    // gives that save up while the lock is held.
    env().answer = [](const QString &prompt, int style) {
        if (prompt == T(4818)) {
            EXPECT_EQ(style, 36);
            return 6;
        }
        return prompt == T(2598) ? 2 : 1;
    };
    w->cmdClose->click();
    EXPECT_TRUE(w->isVisible());
    // Now the save fails on validation and no longer on the lock, so the last prompt is the
    // address text.
    w->txtEmailAddress->setText("not an address");
    EXPECT_FALSE(w->close()); // the close box
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lastPrompt(), T(2514));
    EXPECT_EQ(opener, 0);

    // With the lock free and the address valid, the same answers let the close save and go
    // through.
    EmailEngine::object()->ConfigRelease();
    w->txtEmailAddress->setText("night@example.test");
    EXPECT_TRUE(w->close());
    EXPECT_EQ(opener, 1);
    EXPECT_EQ(stored("ReplyToFullName"), "Night shift");

    // No: nothing saved, the window goes.
    auto again = open();
    again->txtName->setText("Day shift");
    env().answer = [](const QString &, int) { return 7; };
    again->cmdClose->click();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(stored("ReplyToFullName"), "Night shift");
}
