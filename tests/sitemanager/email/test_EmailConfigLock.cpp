// The configuration-lock convention of the set-up windows against the real ombrix_eMS: the lock
// is the sender's one flag, so a lock held elsewhere is refused as a busy sender refuses it.
#include "EmailConfigLock.h"
#include "EmailFixture.h"
#include "StringTable.h"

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
    EXPECT_EQ(s->calls, QStringList({"ConfigLock"})); // nothing released that was not taken
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(2600)}));
    EmailEngine::Release();
    EXPECT_EQ(EmailConfigLock::Run([&] { return ran = true; }), Outcome::NoEngine);
    EXPECT_FALSE(ran);
}
