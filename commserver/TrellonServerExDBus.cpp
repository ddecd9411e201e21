/*
 * Joins the server object and its one bus client in both directions. Calls pass through forward,
 * which checks the caller, runs the object's method and turns an Exception into an error reply.
 * Events pass through BusEventSink::Invoke, which sends a numbered signal and runs a local event
 * loop until the matching answer arrives, the time is up or the client leaves. Because that loop
 * serves other calls, calls and events can nest on one stack, and a sink must stay alive as long
 * as an Invoke of it may be running.
 */
#include "TrellonServerExDBus.h"
#include "CoTrellonServerExIntf.h"
#include "TrellonServerExProperties.h"
#include "TrellonServerExTypes.h"
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

namespace {
const QString kIface = QString::fromLatin1(TrellonServerExBus::Interface);
const QString kPath = QString::fromLatin1(TrellonServerExBus::ObjectPath);

// Text that cannot be parsed gives an invalid QDateTime, which SetTime tests for.
QDateTime fromIso(const QString &text) { return QDateTime::fromString(text, Qt::ISODate); }
}

// ---- events -------------------------------------------------------------------------------

BusEventSink::BusEventSink(const QDBusConnection &bus, const QString &peer) : m_bus(bus), m_peer(peer) {}

// The dispid is the index into the table, so the order of the names is fixed and slot 0 only fills
// the gap: 1 gives "OnAbort", 17 "WriteTableDefDataStore", while 0 or 18 gives an empty string and
// Invoke sends nothing.
QString BusEventSink::EventName(int dispid)
{
    static const char *names[] = {nullptr, "OnAbort", "ClearDefDataStore", "OnArchiveDataAvail", "OnCallReceived",
                                  "OnConfigComplete", "OnConnectStatus", "OnDirectReturn", "OnDirectZtReturn",
                                  "OnStatusAvail", "OnTerminalDataAvail", "ReadConfigDataStore",
                                  "ReadFieldDefDataStore", "ReadTableDefDataStore", "ReadTableDefNumTables",
                                  "WriteConfigDataStore", "WriteFieldDefDataStore", "WriteTableDefDataStore"};
    return dispid >= 1 && dispid <= 17 ? QString::fromLatin1(names[dispid]) : QString();
}

// args works in both directions: it holds the values to send and, after a matching answer, the
// client's values. It stays as it was when the dispid is unknown, the client is gone, the signal
// cannot be sent or no answer comes in time.
void BusEventSink::Invoke(int dispid, QVariantList &args)
{
    if (m_gone || EventName(dispid).isEmpty())
        return;
    // The id tells nested events apart; it goes out as the signal's first argument and comes back
    // in the answer.
    const uint id = ++m_nextId;
    QDBusMessage signal = QDBusMessage::createTargetedSignal(m_peer, kPath, kIface, EventName(dispid));
    QVariantList out{QVariant::fromValue(id)};
    for (const QVariant &v : args) {
        // Integers, doubles, strings and ready-made D-Bus variants go out as they are. A value of
        // another type is wrapped, so that it has the variant type the signal declares for its
        // record argument.
        if (v.metaType() == QMetaType::fromType<QDBusVariant>() || v.metaType().id() == QMetaType::Int
            || v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::QString)
            out << v;
        else
            out << QVariant::fromValue(QDBusVariant(v));
    }
    signal.setArguments(out);
    if (!m_bus.send(signal))
        return;
    // The answer arrives as an ordinary bus call on this object, so events must be processed here
    // for it to get through.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    m_waiting.insert(id, &loop);
    if (!m_answers.contains(id))
        loop.exec();
    // The loop is a local variable; its pointer must leave the table before Invoke returns. An
    // answer that comes later finds no entry and is dropped.
    m_waiting.remove(id);
    const QVariantList answer = m_answers.take(id);
    // take gives an empty list when nothing came. An answer of the wrong length counts as none:
    // OnCallReceived carries eight values after the id, so a list of two would not be copied.
    if (answer.size() != args.size())
        return; // not answered: ReturnCode stays -1
    for (int i = 0; i < args.size(); ++i)
        args[i] = answer.at(i);
}

// With event 2 raised while event 1 still waits, an answer to 1 is stored at once, but Invoke for
// 1 picks it up only after the inner wait for 2 has returned.
void BusEventSink::Answer(uint eventId, const QVariantList &values)
{
    QEventLoop *loop = m_waiting.value(eventId);
    if (!loop)
        return;
    m_answers.insert(eventId, values);
    loop->quit();
}

// Quitting only marks the loops as done. The entries are removed later, as each Invoke resumes, so
// the table does not change during this iteration.
void BusEventSink::PeerGone()
{
    m_gone = true;
    for (QEventLoop *loop : std::as_const(m_waiting))
        loop->quit();
}

// ---- the object --------------------------------------------------------------------------

TrellonServerExDBus::TrellonServerExDBus(CoTrellonServerExIntf &object, const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_object(object), m_bus(bus)
{
    // The variant arguments of two events must be known before the object is exported.
    qRegisterMetaType<QDBusVariant>();
    new TrellonServerExProperties(*this);
}

TrellonServerExDBus::~TrellonServerExDBus()
{
    // The members are destroyed after this body, so the object lets go of the sink while it still
    // exists.
    m_object.Unadvise();
}

// Ends the open waits but leaves the sink with the object; later events return from Invoke at once
// without being sent.
void TrellonServerExDBus::ClientGone()
{
    if (m_sink)
        m_sink->PeerGone();
}

// A direct C++ call has no bus message to check and is let through. For a bus call,
// message().service() is the sender's name, and the object decides whether that is its client.
bool TrellonServerExDBus::fromClient() const
{
    if (!calledFromDBus())
        return true;
    if (const_cast<CoTrellonServerExIntf &>(m_object).AcceptCaller(message().service()))
        return true;
    sendErrorReply(QString::fromLatin1(TrellonServerExBus::ErrorAccessDenied),
                   QStringLiteral("This object serves another client."));
    return false;
}

// Common path of the bus methods. After sendErrorReply Qt sends no normal reply, so the -1 is seen
// only by a direct C++ caller. The body runs before forward returns, which is why the lambdas may
// capture their arguments by reference.
template <typename Body>
int TrellonServerExDBus::forward(Body body)
{
    if (!fromClient())
        return -1;
    try {
        return body();
    } catch (const Exception &e) {
        sendErrorReply(QString::fromLatin1(TrellonServerExBus::ErrorUnexpected), e.Message());
        return -1;
    }
}

// The bus reaches these through TrellonServerExProperties, which checks the caller.
#define OMBRIX_PROPERTY(Type, Name, Setter) \
    Type TrellonServerExDBus::Name() const { return m_object.Name(); } \
    void TrellonServerExDBus::Setter(Type v) { m_object.Set##Name(v); }

// Each line makes a getter and a setter: EquipmentType() reads m_object.EquipmentType(),
// setEquipmentType(v) calls m_object.SetEquipmentType(v). The string properties are written out
// because their setters take a const reference, while the macro uses one type for both.
OMBRIX_PROPERTY(int, EquipmentType, setEquipmentType)
OMBRIX_PROPERTY(int, AutoTimeOut, setAutoTimeOut)
OMBRIX_PROPERTY(int, ConnectTimeOut, setConnectTimeOut)
OMBRIX_PROPERTY(int, DLLUnitsLengthGross, setDLLUnitsLengthGross)
OMBRIX_PROPERTY(int, Retries, setRetries)
OMBRIX_PROPERTY(int, DLLUnitsLengthFine, setDLLUnitsLengthFine)
OMBRIX_PROPERTY(int, DLLUnitsVolume, setDLLUnitsVolume)
OMBRIX_PROPERTY(int, DLLUnitsPressure, setDLLUnitsPressure)
OMBRIX_PROPERTY(int, DLLUnitsTemperature, setDLLUnitsTemperature)
OMBRIX_PROPERTY(int, PacketTimeOut, setPacketTimeOut)

QString TrellonServerExDBus::InitializationString() const { return m_object.InitializationString(); }
void TrellonServerExDBus::setInitializationString(const QString &v) { m_object.SetInitializationString(v); }
QString TrellonServerExDBus::SecurityCode() const { return m_object.SecurityCode(); }
void TrellonServerExDBus::setSecurityCode(const QString &v) { m_object.SetSecurityCode(v); }
QString TrellonServerExDBus::SiteName() const { return m_object.SiteName(); }
void TrellonServerExDBus::setSiteName(const QString &v) { m_object.SetSiteName(v); }
QString TrellonServerExDBus::MyIPAddress() const { return m_object.MyIPAddress(); }

int TrellonServerExDBus::Connect(int ConnectionType, const QString &CommResource, const QString &Address,
                                 const QString &Port, const QString &PhoneNumber, int BaudRate, int Parity,
                                 int DataBits, double StopBits, const QString &PostConnectPort)
{
    return forward([&] {
        return m_object.Connect(ConnectionType, CommResource, Address, Port, PhoneNumber, BaudRate, Parity, DataBits,
                                StopBits, PostConnectPort);
    });
}

// Can be served while another call is still on the stack, waiting in Invoke for an event's answer.
int TrellonServerExDBus::Abort() { return forward([&] { return m_object.Abort(); }); }
int TrellonServerExDBus::CancelWaitForConnect() { return forward([&] { return m_object.CancelWaitForConnect(); }); }
int TrellonServerExDBus::ClearConfigList() { return forward([&] { return m_object.ClearConfigList(); }); }
int TrellonServerExDBus::DirectSend(const QString &Packet, int Size) { return forward([&] { return m_object.DirectSend(Packet, Size); }); }
int TrellonServerExDBus::DirectZtSend(const QString &Packet, int Size) { return forward([&] { return m_object.DirectZtSend(Packet, Size); }); }
int TrellonServerExDBus::Disconnect() { return forward([&] { return m_object.Disconnect(); }); }

// The reply carries the return code first, then the text. Qt::ISODate drops milliseconds, so
// 12:30:05.250 arrives as 12:30:05; an invalid time gives an empty string.
int TrellonServerExDBus::GetTime(QString &CurrentDateTime)
{
    return forward([&] {
        QDateTime d;
        const int rc = m_object.GetTime(d);
        CurrentDateTime = d.toString(Qt::ISODate);
        return rc;
    });
}

int TrellonServerExDBus::ReceiveArchiveData() { return forward([&] { return m_object.ReceiveArchiveData(); }); }
int TrellonServerExDBus::ReceiveConfig() { return forward([&] { return m_object.ReceiveConfig(); }); }
int TrellonServerExDBus::ReceiveStatus() { return forward([&] { return m_object.ReceiveStatus(); }); }
int TrellonServerExDBus::SendConfig() { return forward([&] { return m_object.SendConfig(); }); }
int TrellonServerExDBus::SendTerminalData(const QString &TerminalData, int Length)
{
    return forward([&] { return m_object.SendTerminalData(TerminalData, Length); });
}
int TrellonServerExDBus::SetConfigList(const QString &ObjectName, const QString &ObjectIndex, const QString &PropertyName)
{
    return forward([&] { return m_object.SetConfigList(ObjectName, ObjectIndex, PropertyName); });
}
int TrellonServerExDBus::SetTime(const QString &CurrentDateTime)
{
    return forward([&] {
        const QDateTime d = fromIso(CurrentDateTime);
        // Thrown inside the body, so forward sends the text to the client as an error and the
        // object's clock call is not reached.
        if (!d.isValid())
            throw Exception(uExceptions::routineText(QStringLiteral("procedure"), QStringLiteral("TCoTrellonServerExIntf.SetTime"),
                                                     QStringLiteral("'%1' is not a valid date and time").arg(CurrentDateTime)));
        return m_object.SetTime(d);
    });
}
int TrellonServerExDBus::WaitForConnect(const QString &CommResource, int WaitForConnectEType)
{
    return forward([&] { return m_object.WaitForConnect(CommResource, WaitForConnectEType); });
}

int TrellonServerExDBus::Advise()
{
    return forward([&] {
        // A new sink is accepted only after the object has let go of the previous one, normally
        // through Unadvise.
        if (m_object.Sink())
            throw Exception(QStringLiteral("The object accepts one event sink only."));
        // An Invoke of the old sink may still be on the stack below this call; destroying the sink
        // now would leave that Invoke running on a dead object.
        if (m_sink)
            m_retired.push_back(std::move(m_sink));
        // The caller's bus name becomes the address of all signals from this sink, so Advise
        // depends on being called over the bus.
        m_sink = std::make_unique<BusEventSink>(m_bus, message().service());
        m_object.Advise(m_sink.get());
        return 0;
    });
}

// The object is detached first so that it raises no further events through the sink; then the open
// waits end. The sink itself is kept, since those waits still have to return through it.
int TrellonServerExDBus::Unadvise()
{
    return forward([&] {
        m_object.Unadvise();
        if (m_sink)
            m_sink->PeerGone();
        return 0;
    });
}

int TrellonServerExDBus::Release()
{
    return forward([&] {
        // The zero timer fires only when control is back in an event loop, which lets this call
        // return its reply first. With this as context, the timer is dropped if the object is
        // destroyed before then.
        if (onRelease)
            QTimer::singleShot(0, this, [this] { onRelease(); });
        return 0;
    });
}

// Shared end of the Answer methods. The values must stand in the order of the event's arguments
// without the id, because Invoke copies them back by position.
void TrellonServerExDBus::answer(uint eventId, const QVariantList &values)
{
    if (!fromClient() || !m_sink)
        return;
    m_sink->Answer(eventId, values);
}

// Answering event 7 with status 2 and code 0 gives the list {2, 0}, which the Invoke waiting under
// 7 copies over its two arguments.
void TrellonServerExDBus::AnswerOnAbort(uint id, int a, int rc) { answer(id, {a, rc}); }
void TrellonServerExDBus::AnswerClearDefDataStore(uint id, int rc) { answer(id, {rc}); }
// The record stays wrapped: after the answer the event's argument holds a QDBusVariant, even if it
// held a plain value before.
void TrellonServerExDBus::AnswerOnArchiveDataAvail(uint id, int last, const QDBusVariant &rec, int rc)
{
    answer(id, {last, QVariant::fromValue(rec), rc});
}
void TrellonServerExDBus::AnswerOnCallReceived(uint id, int status, const QString &station, const QString &h1,
                                               const QString &h2, const QString &h3, const QString &h4,
                                               const QString &h5, int rc)
{
    answer(id, {status, station, h1, h2, h3, h4, h5, rc});
}
void TrellonServerExDBus::AnswerOnConfigComplete(uint id, int status, int rc) { answer(id, {status, rc}); }
void TrellonServerExDBus::AnswerOnConnectStatus(uint id, int status, int rc) { answer(id, {status, rc}); }
void TrellonServerExDBus::AnswerOnDirectReturn(uint id, const QString &p, int size, int rc) { answer(id, {p, size, rc}); }
void TrellonServerExDBus::AnswerOnDirectZtReturn(uint id, const QString &p, int size, int rc) { answer(id, {p, size, rc}); }
void TrellonServerExDBus::AnswerOnStatusAvail(uint id, const QDBusVariant &rec, int rc)
{
    answer(id, {QVariant::fromValue(rec), rc});
}
void TrellonServerExDBus::AnswerOnTerminalDataAvail(uint id, const QString &data, int length, int rc)
{
    answer(id, {data, length, rc});
}
// All four strings come back, not just the value, since the list must be as long as the event's
// arguments.
void TrellonServerExDBus::AnswerReadConfigDataStore(uint id, const QString &n, const QString &i, const QString &p,
                                                    const QString &v, int rc)
{
    answer(id, {n, i, p, v, rc});
}
void TrellonServerExDBus::AnswerReadFieldDefDataStore(uint id, int t, int f, int type, const QString &name, int rc)
{
    answer(id, {t, f, type, name, rc});
}
// Ten values; the Write counterpart has nine, as it carries no number of fields.
void TrellonServerExDBus::AnswerReadTableDefDataStore(uint id, int t, int nf, const QString &name, int size, int tt,
                                                      double into, double interval, int sig, int last, int rc)
{
    answer(id, {t, nf, name, size, tt, into, interval, sig, last, rc});
}
void TrellonServerExDBus::AnswerReadTableDefNumTables(uint id, int n, int rc) { answer(id, {n, rc}); }
void TrellonServerExDBus::AnswerWriteConfigDataStore(uint id, const QString &n, const QString &i, const QString &p,
                                                     const QString &v, int rc)
{
    answer(id, {n, i, p, v, rc});
}
void TrellonServerExDBus::AnswerWriteFieldDefDataStore(uint id, int t, int f, int type, const QString &name, int rc)
{
    answer(id, {t, f, type, name, rc});
}
void TrellonServerExDBus::AnswerWriteTableDefDataStore(uint id, int t, const QString &name, int size, int tt,
                                                       double into, double interval, int sig, int last, int rc)
{
    answer(id, {t, name, size, tt, into, interval, sig, last, rc});
}
