// The configuration-lock convention of the set-up windows against the real ombrix_eMS: the lock
// is the sender's one flag, so a lock held elsewhere is refused as a busy sender refuses it.
#include "EmailConfigLock.h"
#include "EmailFixture.h"
#include "AuditTrailLog.h"
#include "SenderApiClient.h"
#include "StringTable.h"
#include "frmSendOptions.h"
#include <QDBusPendingReply>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>

using Outcome = EmailConfigLock::Outcome;

class ConfigLock : public EmailTest {
protected:
    ISenderApi *sender() { return EmailEngine::object(); }
};

TEST_F(ConfigLock, TakesTheLockRunsTheWorkAndReleasesIt)
{
    connectSender();
    int runs = 0;
    EXPECT_EQ(EmailConfigLock::Run([&] {
        ++runs;
        EXPECT_EQ(sender()->ConfigLock().value, 0); // held while the work runs
        return true;
    }), Outcome::Done);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sender()->ConfigLock().value, 1); // released afterwards
    EXPECT_EQ(sender()->ConfigRelease().value, 1);
    EXPECT_TRUE(env().prompts.isEmpty());
}

// Held elsewhere: one immediate second try, then 2598 until OK finds it free or Cancel gives up.
// Cancel leaves the other holder's lock alone.
TEST_F(ConfigLock, ARefusedLockAsksUntilTheOperatorCancelsOrItIsFree)
{
    connectSender();
    ASSERT_EQ(sender()->ConfigLock().value, 1);
    int asked = 0;
    env().answer = [&](const QString &, int style) {
        EXPECT_EQ(style, 1);
        return ++asked < 3 ? 1 : 2;
    };
    bool ran = false;
    EXPECT_EQ(EmailConfigLock::Run([&] { return ran = true; }), Outcome::Cancelled);
    EXPECT_FALSE(ran);
    EXPECT_EQ(env().prompts, QStringList(3, StringTable::text(2598)));
    EXPECT_EQ(sender()->ConfigRelease().value, 1); // still the other holder's

    ASSERT_EQ(sender()->ConfigLock().value, 1);
    env().prompts.clear();
    env().answer = [&](const QString &, int) {
        sender()->ConfigRelease(); // the sender is done meanwhile
        return 1;
    };
    EXPECT_EQ(EmailConfigLock::Run([&] { return ran = true; }), Outcome::Done);
    EXPECT_TRUE(ran);
    EXPECT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(sender()->ConfigLock().value, 1);
}

// A refused release gives 2599 (the work stays done); a failed work gives 2600 and the lock is
// released all the same.
TEST_F(ConfigLock, RefusedReleaseAndFailedWorkAreReported)
{
    connectSender();
    EXPECT_EQ(EmailConfigLock::Run([&] { return sender()->ConfigRelease().value == 1; }), Outcome::Done);
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2599)}));
    env().prompts.clear();
    EXPECT_EQ(EmailConfigLock::Run([] { return false; }), Outcome::Failed);
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2600)}));
    EXPECT_EQ(sender()->ConfigLock().value, 1);
}

// A call that does not get through (the sender's process gone) and no sender at all.
TEST_F(ConfigLock, ABrokenCallOrNoSenderChangesNothing)
{
    auto broken = std::make_unique<ScriptedSender>();
    ScriptedSender *s = broken.get();
    s->answer = [](const QString &, const QString &) { return ISenderApi::Answer{true, 0, "gone"}; };
    EmailEngine::setObject(std::move(broken));
    bool ran = false;
    EXPECT_EQ(EmailConfigLock::Run([&] { return ran = true; }), Outcome::Failed);
    EXPECT_FALSE(ran);
    // The broken call may have taken the lock: a release goes after it (the sender frees only a
    // client's lock, so it frees nothing else).
    EXPECT_EQ(s->calls, QStringList({"ConfigLock", "ConfigRelease"}));
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2600)}));
    EmailEngine::Release();
    EXPECT_EQ(EmailConfigLock::Run([&] { return ran = true; }), Outcome::NoEngine);
    EXPECT_FALSE(ran);
}

// A refused release is told in the style of its window: the information icon for the group,
// address-book and assignment windows (the default), the stop icon for the send options, OK
// alone for the audit trail.
TEST_F(ConfigLock, ARefusedReleaseIsToldInTheStyleOfItsWindow)
{
    auto scripted = std::make_unique<ScriptedSender>();
    scripted->answer = [](const QString &method, const QString &) {
        return ISenderApi::Answer{false, method == "ConfigRelease" ? 0 : 1, {}};
    };
    EmailEngine::setObject(std::move(scripted));
    QList<int> styles;
    env().answer = [&](const QString &prompt, int style) {
        if (prompt == StringTable::text(2599))
            styles << style;
        return 1;
    };
    EXPECT_EQ(EmailConfigLock::Run([] { return true; }), Outcome::Done);
    frmSendOptions options;
    options.show();
    options.txtServerName->setText("smtp.example.test");
    options.cmdSave->click();
    AuditTrailLog log;
    ASSERT_TRUE(log.OpenConnection());
    EXPECT_TRUE(log.OpenAuditTrailQuery(AuditTrailLog::All));
    EXPECT_EQ(styles, (QList<int>{64, 16, 0})) << env().prompts.join('|').toStdString();
}

namespace {
// The real sender through a proxy whose calls time out after a second (the site manager's own
// waits a minute); only the lock calls are used here.
class ImpatientSender : public ISenderApi {
public:
    explicit ImpatientSender(SenderApiClient &client) : m_client(client) { client.proxy()->setTimeout(1000); }
    Answer ConfigLock() override { return answer(m_client.proxy()->ConfigLock()); }
    Answer ConfigRelease() override { return answer(m_client.proxy()->ConfigRelease()); }
    void ConfigReleaseUnanswered() override { m_client.proxy()->ConfigRelease(); }
    Answer PushAlarm(const QString &) override { return {true, 0, {}}; }
    Answer SendPendingMessages() override { return {true, 0, {}}; }
    Answer TestServer(const QString &) override { return {true, 0, {}}; }
    Answer ClearCurrentLog(const QString &) override { return {true, 0, {}}; }
    Answer ClearSelectedEntry(const QString &) override { return {true, 0, {}}; }

private:
    static Answer answer(QDBusPendingReply<int> reply)
    {
        reply.waitForFinished();
        return reply.isError() ? Answer{true, 0, reply.error().message()} : Answer{false, reply.value(), {}};
    }
    SenderApiClient &m_client;
};
}

// The sender stalls while a save asks for the lock: the call times out, but the sender takes the
// lock once it runs on. The release sent after the broken call frees it: the next save gets the
// lock without being asked 2598.
TEST_F(ConfigLock, ALockCallThatTimesOutLeavesNoLockBehind)
{
    SenderApiClient client;
    QString error;
    ASSERT_TRUE(client.start(QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_eMS"), 15000, &error, env().processEnvironment()))
        << error.toStdString();
    ImpatientSender sender(client);
    const pid_t pid = pid_t(client.process().processId());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    bool ran = false;
    const Outcome first = EmailConfigLock::Run(&sender, [&] { return ran = true; });
    ::kill(pid, SIGCONT);
    EXPECT_EQ(first, Outcome::Failed);
    EXPECT_FALSE(ran);
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2600)}));
    // The calls are taken in their order: a lock asked now finds the flag free again.
    env().prompts.clear();
    EXPECT_EQ(EmailConfigLock::Run(&sender, [&] { return ran = true; }), Outcome::Done);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join('|').toStdString();
    EXPECT_TRUE(client.release(10000));
}
