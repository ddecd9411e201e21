/*
 * Runs the message packager inside the test process, with either a scripted e-mail processor or
 * the real adapter behind it. A test fills the tables, pushes alarms through the API and then
 * starts the packaging by hand, so nothing depends on the timer. The packager's state, tasks and
 * log are shared by the whole process, which is why they are reset both before and after a test.
 */
#include "PackagerFixture.h"
#include "EmailProcessorAdapter.h"
#include "MessagePackaging.h"
#include "SettingsStore.h"
#include "clsEmailOptions.h"
#include "frmSenderView.h"
#include "modMessagePackager.h"
#include "modUtilities.h"

namespace mp = modMessagePackager;

bool ScriptedProcessor::SendMessage(qint32 msgId, const collRecepientListInfo &recipients,
                                    const collAlarmListInfo &alarms, const MessageHeaderRecord &header,
                                    const MessageGroupRecord &groups)
{
    // A refused message is counted down and not recorded, so with `refusals` at 2 the third call
    // is the first to appear in `handed`.
    if (refusals > 0) {
        --refusals;
        return false;
    }
    Handed h{msgId, {}, {}, header, groups};
    // The entries are copied out of their pointers, so a test can read them after the caller has
    // dropped its lists.
    for (const auto &r : recipients)
        h.recipients << *r;
    for (const auto &a : alarms)
        h.alarms << *a;
    handed << h;
    // The message is recorded before the answer, and `done` runs before this call returns: the
    // caller gets the result while still inside SendMessage. A negative value gives no answer
    // here.
    if (answerAtOnce >= 0)
        done(msgId, answerAtOnce);
    return true;
}

void PackagerTest::SetUp()
{
    OmbrixTest::SetUp();
    modUtilities::ResetSenderLogText();
    mp::state() = mp::State();
    mp::tasks() = mp::Tasks();
    mp::resetPackaging();
    mp::installPackaging();
    // `useScripted` is read only here, so it must be set before SetUp runs.
    if (useScripted)
        EmailProcessorRegistry::setFactory([this](MessageDone done) -> std::unique_ptr<IEmailProcessor> {
            auto p = std::make_unique<ScriptedProcessor>(std::move(done));
            // The caller owns the processor; `scripted` only points at the newest one made.
            scripted = p.get();
            return p;
        });
    else
        EmailProcessorRegistry::setFactory(EmailProcessorAdapter::factory());
    SettingsStore::SaveSetting("Ombrix", "Email", "ServerName", "127.0.0.1");
    SettingsStore::SaveSetting("Ombrix", "Email", "FailureNotification", "False");
    mp::Main();
    QString error;
    api = clsSenderApi::Create(&error);
    ASSERT_TRUE(api) << error.toStdString();
    // The tests run the packaging themselves.
    modUtilities::senderView()->newAlarmTimer.stop();
}

void PackagerTest::TearDown()
{
    // The API goes first, while the factory and packager state still exist. The factory is then
    // cleared because its lambda holds this fixture's `this`.
    api.reset();
    scripted = nullptr;
    EmailProcessorRegistry::setFactory(nullptr);
    mp::tasks() = mp::Tasks();
    mp::resetPackaging();
    mp::state() = mp::State();
    modUtilities::ResetSenderLogText();
    OmbrixTest::TearDown();
}

void PackagerTest::setOption(const QString &name, const QString &value)
{
    // The value is stored before the lock and release, so it is already in place when they run.
    SettingsStore::SaveSetting("Ombrix", "Email", name, value);
    ASSERT_EQ(api->ConfigLock(), retStat_OK);
    ASSERT_EQ(api->ConfigRelease(), retStat_OK);
}

void PackagerTest::push(const MailDocuments::AlarmEvents &events)
{
    QString doc = MailerWorld::document(events);
    ASSERT_EQ(api->PushAlarm(doc), retStat_OK);
}

void PackagerTest::packagingRun()
{
    // Calls the timer's handler directly, in place of the timer stopped in SetUp.
    mp::newAlarmTimerTick();
}

QStringList PackagerTest::logLines() const { return modUtilities::SenderLogText().split("\r\n", Qt::SkipEmptyParts); }

void PackagerTest::standardWorld()
{
    using namespace MailerWorld;
    // Site 12 sits in group 17, which lies under group 5. The pair is made on group 5, so an alarm
    // of the site finds its recipients only through the parent of its own group.
    ASSERT_TRUE(addGroup(5, 2) && addGroup(17, 5) && addSite(12, 17, "Site Twelve"));
    ASSERT_TRUE(addAlarmType({"02", "05"}, "Overfill"));
    ASSERT_TRUE(addAlarmGroup("High", {{"02", "05"}}));
    ASSERT_TRUE(addEmailGroup("Ops", {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"}}));
    ASSERT_TRUE(pair('G', 5, "High", "Ops"));
}

QVariant PackagerTest::field(qint64 msgId, const QString &column)
{
    // A column name cannot be a bound parameter, so it is put into the text; the id is bound.
    return scalar(QStringLiteral("SELECT %1 FROM AuditTrail WHERE MsgID = ?").arg(column), {msgId});
}

// With no rows MAX gives null, which reads as 0.
qint64 PackagerTest::lastMsgId() { return scalar("SELECT MAX(MsgID) FROM AuditTrail").toLongLong(); }
