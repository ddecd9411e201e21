/*
 * Drives a station module over a real TCP socket so that tests can follow connecting, storing,
 * sending and disconnecting. VirtualConnect waits for the peer, stores the version and the call
 * time, and can run a round trip of table definitions. ZtCommand queues an item, and
 * ProbeReplyBuilder turns the archive values into a framed reply. Waiting is done by running the
 * event loop, so other events are handled meanwhile.
 */
#include "ProbeComModule.h"
#include "Clock.h"
#include "uComManager.h"
#include "uExceptions.h"
#include <QCoreApplication>
#include <QDeadlineTimer>

ProbeComModule::ProbeComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                               const TDataStore &dataStore)
    : TStatComModule(owner, equipmentType, siteName, supervisor, dataStore)
{
    StatDefNo = 9;
}

// Drops the connection at once, without waiting for unsent data.
ProbeComModule::~ProbeComModule() { m_socket.abort(); }

void ProbeComModule::Register(const QString &className)
{
    ComModuleClasses::RegisterClass(className, [](QObject *owner, quint8 type, const QString &site, QObject *sup,
                                                  const TDataStore &ds) -> TComModule * {
        return new ProbeComModule(owner, type, site, sup, ds);
    });
}

void ProbeComModule::VirtualConnect()
{
    if (connectStep) {
        // The replacement takes over the whole step: no socket, stored keys or definitions follow.
        connectStep(*this);
        return;
    }
    m_socket.connectToHost(QString::fromLatin1(IPAddress), QString::fromLatin1(IPPort).toUShort());
    // The timeout is in seconds and at least one: a setting of 0 waits 1000 ms.
    QDeadlineTimer deadline(qMax(1, ConnectTimeOut) * 1000);
    // Ends early if the socket falls back to unconnected, so a refused connection does not use up
    // the whole timeout.
    while (m_socket.state() != QAbstractSocket::ConnectedState && !deadline.hasExpired()
           && m_socket.state() != QAbstractSocket::UnconnectedState)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        LogFailureValue(109);
        throw EComAbort(QStringLiteral("Could not reach the station.  [ProbeComModule.VirtualConnect]"));
    }
    SetStoredVersion(stationVersion);
    // Reads the value back to prove that the data store kept it.
    if (GetStoredVersion() != stationVersion)
        throw EFatalError(QStringLiteral("The stored version did not come back.  [ProbeComModule.VirtualConnect]"));
    SetLastCalled(Clock::now());
    if (exerciseDefinitions)
        keepDefinitions();
}

// Writes one table with one field, reads both back and throws EFatalError if a compared value
// differs. The store is cleared first, so earlier definitions do not mix in.
void ProbeComModule::keepDefinitions()
{
    // The table and field definitions, as a QV module keeps them.
    DS.ClearDefDataStore();
    TTableRec table;
    table.TableNumber = 1;
    table.TableName = QStringLiteral("Deliveries");
    table.TableSize = 100;
    table.TimeType = 2;
    table.TPTimeInto = 1.5f;
    table.TPInterval = 60;
    // 65535 is the largest unsigned 16-bit value; a signed 16-bit step on the way would return it
    // as -1 and fail the check below.
    table.TableSignature = 65535;
    table.LastRecordNumber = 42;
    DS.WriteTableDefDataStore(table);
    DS.WriteFieldDefDataStore({1, 1, 3, QStringLiteral("Volume")});
    quint8 tables = 0;
    DS.ReadTableDefNumTables(tables);
    quint8 fields = 0;
    TTableRec back;
    DS.ReadTableDefDataStore(1, fields, back);
    TFieldRec field;
    DS.ReadFieldDefDataStore(1, 1, field);
    if (tables < 1 || fields != 1 || back.TableName != table.TableName || back.TableSignature != 65535
        || back.LastRecordNumber != 42 || field.FieldName != QLatin1String("Volume") || field.FieldType != 3)
        throw EFatalError(QStringLiteral("The definitions did not come back.  [ProbeComModule.keepDefinitions]"));
    // A definition stored out of the server's range is refused on the way back.
    try {
        DS.ReadTableDefDataStore(2, fields, back);
    } catch (const Exception &e) {
        // Table 2 was not written above. A refusal is recorded as a warning, so the connect
        // carries on.
        AddStatus(e.Message(), stWarning);
    }
}

void ProbeComModule::VirtualDisconnect(bool force)
{
    // Records how each disconnect was asked for, in call order, for a test to inspect.
    disconnects << (force ? QStringLiteral("force") : QStringLiteral("plain"));
    m_socket.disconnectFromHost();
}

void ProbeComModule::DirectSend(const QByteArray &packet)
{
    m_socket.write(packet);
    QByteArray reply;
    QDeadlineTimer deadline(qMax(1, PacketTimeOut) * 1000);
    // Collects until the reply ends with ETX, the time runs out or the peer disconnects. The last
    // two can leave a partial or empty reply, which is still handed on below.
    while (!reply.endsWith('\x03') && !deadline.hasExpired() && m_socket.state() == QAbstractSocket::ConnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        reply += m_socket.readAll();
    }
    // An abort raised while events were being processed suppresses the callback.
    if (OnDirectReturn && !DirectAbort)
        OnDirectReturn(reply);
}

void ProbeComModule::ZtCommand(QString &code, const QString &item)
{
    // Only queues the lookup; the code passed in is left unchanged.
    ArchiveLookup.Add({QStringLiteral("Probe"), QStringLiteral("Item"), 1, 0, item});
    Q_UNUSED(code);
}

void ProbeReplyBuilder::BuildZtResponse(const QString &command, int interfaceType, QString &reply)
{
    QString values;
    for (const TArchiveItem &i : m_list->Items())
        values += i.Value.toString();
    // Command 20100 with the value 42 and interface type 1 gives i2010042&&1 between SOH and ETX.
    reply = QStringLiteral("\x01i%1%2&&%3\x03").arg(command, values).arg(interfaceType);
    // Emptied after use, so the next reply does not repeat these values.
    m_list->ClearObjectList();
}

void ProbeReplyBuilder::Install()
{
    // Each builder keeps only a pointer to the list, which must outlive it.
    ZtReplyBuilders::setFactory([](TMTblArchiveData *list) { return std::make_unique<ProbeReplyBuilder>(list); });
}
