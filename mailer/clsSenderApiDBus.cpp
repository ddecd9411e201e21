/*
 * Receives the D-Bus calls, lets through those of the object's client and forwards them to
 * clsSenderApi. A refused caller gets an error reply and the object is not touched. Release does
 * not end anything itself: it schedules onRelease, which the owner of this object sets.
 */
#include "clsSenderApiDBus.h"
#include "SenderApiTypes.h"
#include "clsSenderApi.h"
#include "clsSenderApiProperties.h"
#include <QDBusMessage>
#include <QTimer>

clsSenderApiDBus::clsSenderApiDBus(clsSenderApi &object, QObject *parent) : QObject(parent), m_object(object)
{
    // The adaptor makes this object its parent, which deletes it.
    new clsSenderApiProperties(*this);
}

bool clsSenderApiDBus::fromClient() const
{
    // A direct call from within the process has no bus message to check.
    if (!calledFromDBus())
        return true;
    if (m_object.AcceptCaller(message().service()))
        return true;
    // Once an error reply is sent, Qt does not send the slot's own return value, so the
    // retStat_Failed of the callers below stays local.
    sendErrorReply(QString::fromLatin1(SenderApiBus::ErrorAccessDenied), QStringLiteral("This object serves another client."));
    return false;
}

int clsSenderApiDBus::RetStatFailed() const { return m_object.RetStatFailed(); }
int clsSenderApiDBus::RetStatOK() const { return m_object.RetStatOK(); }

void clsSenderApiDBus::Connect()
{
    if (fromClient())
        m_object.Connect();
}

void clsSenderApiDBus::Disconnect()
{
    if (fromClient())
        m_object.Disconnect();
}

int clsSenderApiDBus::PushAlarm(const QString &xmlParams)
{
    // The object's PushAlarm takes a changeable string; changes to this copy do not go back to the
    // caller.
    QString doc = xmlParams;
    return fromClient() ? m_object.PushAlarm(doc) : retStat_Failed;
}

int clsSenderApiDBus::PushAlarmNamingUnstored(const QString &xmlParams, QList<int> &notStored)
{
    notStored.clear();
    return fromClient() ? m_object.PushAlarmNamingUnstored(xmlParams, notStored) : retStat_Failed;
}

int clsSenderApiDBus::SendPendingMessages() { return fromClient() ? m_object.SendPendingMessages() : retStat_Failed; }
int clsSenderApiDBus::ConfigLock() { return fromClient() ? m_object.ConfigLock() : retStat_Failed; }
int clsSenderApiDBus::ConfigRelease() { return fromClient() ? m_object.ConfigRelease() : retStat_Failed; }
int clsSenderApiDBus::TestServer(const QString &x) { return fromClient() ? m_object.TestServer(x) : retStat_Failed; }
int clsSenderApiDBus::ClearCurrentLog(const QString &x) { return fromClient() ? m_object.ClearCurrentLog(x) : retStat_Failed; }
int clsSenderApiDBus::ClearSelectedEntry(const QString &x)
{
    return fromClient() ? m_object.ClearSelectedEntry(x) : retStat_Failed;
}

void clsSenderApiDBus::Release()
{
    // The zero timer fires once control is back in the event loop, after this slot has returned
    // and been answered.
    if (fromClient() && onRelease)
        QTimer::singleShot(0, this, [this] { onRelease(); });
}
