/*
 * Starts the e-mail sender as a process of its own, talks to it over the session bus and keeps the
 * one object through which the rest of the program reaches it. ConnectToEmailEngine starts the
 * process, reads its two result values and calls Connect, and publishes the object after all of
 * that has succeeded. Calls made through the object block until the sender answers or the time
 * limit ends, except ConfigReleaseUnanswered. Release ends the sender and puts the result values
 * back to their defaults; setObject replaces the object with one from the caller.
 */
#include "EmailEngine.h"
#include "LogRotation.h"
#include "Paths.h"
#include "SenderApiClient.h"
#include "SenderApiTypes.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QObject>

namespace {
constexpr int kStartMillis = 30000;
constexpr qint64 kSenderOutputBytes = 16 * 1024 * 1024;
QString senderOutputFile();

// The sender's object over the session bus; the QObject side lets CreateInstance hold it.
class BusSenderApi : public QObject, public ISenderApi {
public:
    bool start(const QString &program, int timeoutMs, QString *error)
    {
        m_client.setOutputFile(senderOutputFile());
        if (!m_client.start(program, timeoutMs, error))
            return false;
        // The limit for the calls made through the proxy from here on, 60 seconds. The property
        // reads during start-up carry their own limit of 10 seconds.
        m_client.proxy()->setTimeout(60000);
        return true;
    }
    bool property(const char *name, qint32 &value, QString *error)
    {
        // Asks the standard D-Bus properties interface directly, so that a failed read comes back
        // as an error reply with its text.
        QDBusMessage get = QDBusMessage::createMethodCall(m_client.busName(), QString::fromLatin1(SenderApiBus::ObjectPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({QString::fromLatin1(SenderApiBus::Interface), QString::fromLatin1(name)});
        const QDBusMessage reply = m_client.proxy()->connection().call(get, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            if (error)
                *error = reply.errorMessage();
            return false;
        }
        // The value arrives wrapped in a D-Bus variant and has to be unwrapped before it is
        // converted. Something that is not a number becomes 0 and still counts as read.
        value = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toInt();
        return true;
    }
    bool connectSender(QString *error)
    {
        QDBusPendingReply<> r = m_client.proxy()->Connect();
        r.waitForFinished();
        if (r.isError() && error)
            *error = r.error().message();
        return !r.isError();
    }
    void release() { m_client.release(10000); }

    Answer PushAlarm(const QString &xml) override
    {
        QDBusPendingReply<int, QList<int>> reply = m_client.proxy()->PushAlarmNamingUnstored(xml);
        Answer a = answer(reply);
        // The list is the second argument of the reply and exists only when the call succeeded. On
        // an error notStored stays empty, so `failed` has to be looked at before an empty list is
        // taken as a final refusal.
        if (!a.failed)
            a.notStored = reply.argumentAt<1>();
        return a;
    }
    Answer SendPendingMessages() override { return answer(m_client.proxy()->SendPendingMessages()); }
    Answer ConfigLock() override { return answer(m_client.proxy()->ConfigLock()); }
    Answer ConfigRelease() override { return answer(m_client.proxy()->ConfigRelease()); }
    // The pending reply is dropped at once: the message is sent, but nobody waits for or sees its
    // result.
    void ConfigReleaseUnanswered() override { m_client.proxy()->ConfigRelease(); }
    Answer TestServer(const QString &xml) override { return answer(m_client.proxy()->TestServer(xml)); }
    Answer ClearCurrentLog(const QString &xml) override { return answer(m_client.proxy()->ClearCurrentLog(xml)); }
    Answer ClearSelectedEntry(const QString &xml) override { return answer(m_client.proxy()->ClearSelectedEntry(xml)); }

private:
    template <typename Reply>
    static Answer answer(Reply reply)
    {
        // Blocks the calling thread until the reply, an error or the time limit. After an error
        // the value stays 0, which can equal the sender's "failed" value, so callers must test
        // `failed` before they compare the value.
        reply.waitForFinished();
        Answer a;
        if (reply.isError()) {
            a.failed = true;
            a.error = reply.error().message();
        } else {
            a.value = reply.template argumentAt<0>();
        }
        return a;
    }
    SenderApiClient m_client;
};

// The sender's own output (its messages, and the SMTP dialogue where its logging is enabled) goes
// to log/ombrix_eMS_output.txt below the base folder, not to the site manager's terminal; there a
// sender that ends at its start has said why. Without the folder it goes where ours goes.
QString senderOutputFile()
{
    const QString folder = QDir(Paths::baseFolder()).filePath(QStringLiteral("log"));
    if (!QDir().mkpath(folder))
        return QString();
    const QString file = QDir(folder).filePath(QStringLiteral("ombrix_eMS_output.txt"));
    // Done when the sender is about to be started, before the new process writes to the file. The
    // limit is 16 MiB.
    LogRotation::rotateWhenFull(file, kSenderOutputBytes);
    return file;
}

std::unique_ptr<BusSenderApi> createBus(const QString &program, int timeoutMs, qint32 &failed, qint32 &ok, QString *error)
{
    auto bus = std::make_unique<BusSenderApi>();
    // The steps stop at the first failure, whose text is then in `error`. Both result values are
    // read before Connect, and on failure the half-started object is destroyed on return.
    if (!bus->start(program, timeoutMs, error) || !bus->property("RetStatFailed", failed, error)
        || !bus->property("RetStatOK", ok, error) || !bus->connectSender(error))
        return nullptr;
    return bus;
}

std::unique_ptr<ISenderApi> g_object;
BusSenderApi *g_bus = nullptr; // g_object when it is the bus object
// These values hold while no sender is connected; Release restores them.
qint32 g_failed = 0;
qint32 g_ok = 1;
QString g_program;
}

namespace EmailEngine {
ISenderApi *object() { return g_object.get(); }
qint32 EmailRetStatFailed() { return g_failed; }
qint32 EmailRetStatOK() { return g_ok; }

void ShowEmailAlreadyConnected()
{
    modModelessMsgBox::ModelessMsgBox(QStringLiteral("Already Connected To E-mail!"), 0, QStringLiteral("Ombrix Alarm Interface"));
}

void ConnectToEmailEngine()
{
    if (g_object) {
        ShowEmailAlreadyConnected();
        return;
    }
    const QString program = g_program.isEmpty() ? SenderApiClient::defaultProgram() : g_program;
    // Collected in locals, so a start that fails halfway leaves the shared object and its result
    // values untouched.
    qint32 failed = 0, ok = 1;
    std::unique_ptr<BusSenderApi> bus;
    // CreateInstance sees a plain pointer; the ownership stays with `bus` here.
    modErrorLog::CreateInstance(kProgId, [&](QString *why) -> QObject * {
        bus = createBus(program, kStartMillis, failed, ok, why);
        return bus.get();
    });
    if (!bus)
        return; // only where a test keeps the program running
    // Taken before the move, which leaves `bus` null. It does not own the object and must be
    // cleared whenever g_object is replaced.
    g_bus = bus.get();
    g_object = std::move(bus);
    g_failed = failed;
    g_ok = ok;
}

void Release()
{
    // The sender is told to end while its client object still exists. Pointers handed out by
    // object() are invalid after the reset below, so callers should fetch the object anew instead
    // of keeping it.
    if (g_bus)
        g_bus->release();
    g_bus = nullptr;
    g_object.reset();
    g_failed = 0;
    g_ok = 1;
}

void setSenderProgram(const QString &program) { g_program = program; }

void setObject(std::unique_ptr<ISenderApi> object, qint32 retStatFailed, qint32 retStatOK)
{
    // Has to come first, as it resets the two values assigned below. g_bus stays null afterwards,
    // so a later Release simply destroys the caller's object.
    Release();
    g_object = std::move(object);
    g_failed = retStatFailed;
    g_ok = retStatOK;
}

}
