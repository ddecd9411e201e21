/*
 * Code in the communication modules asks for stored data or reports progress here, and each
 * request leaves as an event to the connected client. A raiser packs its values into a
 * QVariantList whose last slot is the return code, passes it to raise(), and takes results back
 * out of the same list. Zero means success; a different code becomes an exception, which wrapped()
 * relabels with the routine's name. The constructor hooks these routines into DataStore, so
 * modules need only the callback holder and not this class. The form also owns the main
 * communication manager and the timer that ends the process.
 */
#include "TrellonServerExMain.h"
#include "CoTrellonServerExIntf.h"
#include "IEventSink.h"
#include "uComManager.h"
#include "uExceptions.h"
#include "uTypeCastUtils.h"
#include "unt_ComModule.h"
#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>

using namespace uTypeCastUtils;

namespace {
// Runs whatever is queued on the event loop, so other slots can execute before the caller's next
// statement.
void pump() { QCoreApplication::processEvents(); }

const QString kForm = QStringLiteral("TfrmTrellonServerEx.");

// Runs body; any exception leaves as "An error occurred in procedure TfrmTrellonServerEx.<routine>".
template <typename Body>
void wrapped(const char *routine, Body body)
{
    // The message is fetched inside the handler, while the exception is still in flight. Nested
    // failures therefore read from the outside in: routine name first, original cause last.
    try {
        body();
    } catch (...) {
        throw uExceptions::wrapRoutine(QStringLiteral("procedure"), kForm + QLatin1String(routine), uExceptions::currentMessage());
    }
}

void requireZero(int returnCode)
{
    if (returnCode != 0)
        throw Exception(QStringLiteral("ReturnCode not zero."));
}
}

TfrmTrellonServerEx::TfrmTrellonServerEx(QObject *parent) : QObject(parent)
{
    // The global ComManager is pointed at this manager. A callback supervisor replaces that
    // pointer for its lifetime and puts it back when destroyed.
    Manager = new TComManager(this);
    ComManager = Manager;
    // The lambdas hold this, and TCallbackSupervisor keeps its own copy of DataStore, so the form
    // must outlive such copies and not just its own member.
    DataStore.ClearDefDataStore = [this] { ClearDefDataStore(); };
    DataStore.ReadConfigDataStore = [this](const QString &n, const QString &i, const QString &p, QString &v) {
        ReadConfigDataStore(n, i, p, v);
    };
    DataStore.ReadFieldDefDataStore = [this](quint8 t, quint8 f, TFieldRec &r) { ReadFieldDefDataStore(t, f, r); };
    DataStore.ReadTableDefDataStore = [this](quint8 t, quint8 &n, TTableRec &r) { ReadTableDefDataStore(t, n, r); };
    DataStore.ReadTableDefNumTables = [this](quint8 &n) { ReadTableDefNumTables(n); };
    DataStore.WriteConfigDataStore = [this](const QString &n, const QString &i, const QString &p, const QString &v) {
        WriteConfigDataStore(n, i, p, v);
    };
    DataStore.WriteFieldDefDataStore = [this](const TFieldRec &r) { WriteFieldDefDataStore(r); };
    DataStore.WriteTableDefDataStore = [this](const TTableRec &r) { WriteTableDefDataStore(r); };
    lblServerIPAddressCaption = QStringLiteral("Server IP Address:  ") + ReadMyIPAddress();
    // The timer repeats, but its handler stops it first, so each start leads to one halt, 15
    // seconds later. It is only configured here, not started.
    haltTimer.setSingleShot(false);
    haltTimer.setInterval(15000);
    connect(&haltTimer, &QTimer::timeout, this, [this] {
        haltTimer.stop();
        if (HaltServer)
            HaltServer();
        else
            QCoreApplication::exit(0);
    });
}

TfrmTrellonServerEx::~TfrmTrellonServerEx()
{
    // Deleting the manager in the destructor body means it goes while DataStore and the other
    // members still exist; QObject would remove children only after they were gone.
    delete Manager;
    Manager = nullptr;
}

QString TfrmTrellonServerEx::ReadMyIPAddress()
{
    // The lookup blocks until the host name is resolved. The first IPv4 address wins and IPv6 ones
    // are skipped; with no IPv4 result the loopback address is returned.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

bool TfrmTrellonServerEx::DisconnectModule()
{
    try {
        // False means either that no module existed or that a step threw. The order matters: the
        // module hangs up while it still exists, is then destroyed, and CurrentModule is cleared
        // last so that it does not point at a deleted object.
        if (!GCurrentComModule)
            return false;
        GCurrentComModule->Disconnect(true);
        Manager->DestroyComModule();
        CurrentModule = nullptr;
        return true;
    } catch (...) {
        return false;
    }
}

int TfrmTrellonServerEx::Abort(TOleAbortStatus &abortStatus)
{
    // The server never sets the module's abort request, so nothing can be aborted here.
    if (GCurrentComModule && GCurrentComModule->RequestAbort) {
        abortStatus = oasAborted;
        return 0;
    }
    abortStatus = oasUnableToAbort;
    return -1;
}

// ServerEx stays null until the COM object is created, and until then there is no sink.
IEventSink *TfrmTrellonServerEx::sink() const { return ServerEx ? ServerEx->Sink() : nullptr; }

int TfrmTrellonServerEx::raise(int dispid, QVariantList &args)
{
    // The list must not be empty. Presetting -1 makes a missing sink look like a failed call, so a
    // raiser that demands zero throws when no client is connected. The sink gets the list by
    // reference, which is how output values come back.
    args.last() = -1;
    if (IEventSink *s = sink())
        s->Invoke(dispid, args);
    return args.last().toInt();
}

void TfrmTrellonServerEx::ConnectStatus(TClientConnectStatus status)
{
    // Each of the two steps adds its own text to a failure, so the final message tells whether
    // naming the status or notifying the client went wrong.
    wrapped("ConnectStatus", [&] {
        const int ordinal = int(status);
        try {
            const QString name = uServConnectionDefs::Name(status);
            // An empty name marks a value outside the known statuses. It is rejected before the
            // status bar text changes and before the client hears of it.
            if (name.isEmpty())
                throw Exception(QStringLiteral("Invalid connect status %1.").arg(ordinal));
            sbServerStatusBarText = name;
        } catch (...) {
            throw Exception(QStringLiteral("An exception occurred while setting text message on server status bar.")
                            + QLatin1String(CRLF) + uExceptions::currentMessage());
        }
        try {
            QVariantList args{ordinal, -1};
            const int rc = raise(evOnConnectStatus, args);
            if (rc != 0)
                throw Exception(QStringLiteral("OnConnectStatus iReturnCode = ") + QString::number(rc));
        } catch (...) {
            throw Exception(QStringLiteral("The client could not be told of the connect status.  ConnectStatusWas: ")
                            + QString::number(ordinal) + QStringLiteral(" Ord Of FirstOne: ") + QString::number(int(ccAborted))
                            + QLatin1String(CRLF) + uExceptions::currentMessage());
        }
        // Reached only when both steps succeeded.
        pump();
    });
}

void TfrmTrellonServerEx::fireDirect(int dispid, const QByteArray &reply)
{
    // Latin-1 turns each byte into one character, so nothing is lost and the length sent equals
    // the byte count: bytes 41 FF become two characters and a length of 2.
    const QString packet = QString::fromLatin1(reply);
    QVariantList args{packet, int(packet.size()), -1};
    requireZero(raise(dispid, args));
}

void TfrmTrellonServerEx::Fire_OnDirectReturn(const QByteArray &reply)
{
    wrapped("Fire_OnDirectReturn", [&] { fireDirect(evOnDirectReturn, reply); });
}

void TfrmTrellonServerEx::Fire_OnDirectZtReturn(const QByteArray &reply)
{
    wrapped("Fire_OnDirectZtReturn", [&] { fireDirect(evOnDirectZtReturn, reply); });
}

void TfrmTrellonServerEx::ClearDefDataStore()
{
    wrapped("ClearDefDataStore", [&] {
        QVariantList args{-1};
        requireZero(raise(evClearDefDataStore, args));
    });
}

void TfrmTrellonServerEx::ReadConfigDataStore(const QString &objectName, const QString &objectIndex,
                                              const QString &propertyName, QString &value)
{
    wrapped("ReadConfigDataStore", [&] {
        // Pending events run before the request goes out, so a long series of configuration reads
        // does not starve the event loop.
        pump();
        QVariantList args{objectName, objectIndex, propertyName, QString(), -1};
        requireZero(raise(evReadConfigDataStore, args));
        // Slot 3 is copied only after the return code proved zero; on failure the caller's value
        // is left as it was.
        value = args.at(3).toString();
    });
}

void TfrmTrellonServerEx::ReadFieldDefDataStore(quint8 tableNumber, quint8 fieldNumber, TFieldRec &field)
{
    wrapped("ReadFieldDefDataStore", [&] {
        // Slots: 0 table, 1 field, 2 type, 3 name, 4 return code. Table and field are read back
        // too, so the record holds the numbers the client left, not necessarily those requested.
        QVariantList args{int(tableNumber), int(fieldNumber), 0, QString(), -1};
        requireZero(raise(evReadFieldDefDataStore, args));
        field.TableNumber = IntegerToByte(args.at(0).toLongLong());
        field.FieldNumber = IntegerToByte(args.at(1).toLongLong());
        field.FieldType = IntegerToByte(args.at(2).toLongLong());
        field.FieldName = args.at(3).toString();
    });
}

void TfrmTrellonServerEx::ReadTableDefDataStore(quint8 tableNumber, quint8 &numFields, TTableRec &table)
{
    wrapped("ReadTableDefDataStore", [&] {
        // Slots: 0 table number, 1 field count, 2 name, 3 size, 4 time type, 5 TPTimeInto, 6
        // TPInterval, 7 signature, 8 last record, 9 return code. The indexes below depend on this
        // order.
        QVariantList args{int(tableNumber), 0, QString(), 0, 0, 0.0, 0.0, 0, 0, -1};
        requireZero(raise(evReadTableDefDataStore, args));
        numFields = IntegerToByte(args.at(1).toLongLong());
        table.TableNumber = IntegerToByte(args.at(0).toLongLong());
        table.TableName = args.at(2).toString();
        // The event carries a signed 32-bit number, and the cast restores the unsigned value from
        // the same bits: -1 becomes 4294967295. LastRecordNumber is treated alike.
        table.TableSize = quint32(args.at(3).toInt());
        table.TimeType = IntegerToByte(args.at(4).toLongLong());
        table.TPTimeInto = float(args.at(5).toDouble());
        table.TPInterval = float(args.at(6).toDouble());
        table.TableSignature = IntegerToWord(args.at(7).toLongLong());
        table.LastRecordNumber = quint32(args.at(8).toInt());
    });
}

void TfrmTrellonServerEx::ReadTableDefNumTables(quint8 &numTables)
{
    wrapped("ReadTableDefNumTables", [&] {
        QVariantList args{0, -1};
        requireZero(raise(evReadTableDefNumTables, args));
        numTables = IntegerToByte(args.at(0).toLongLong());
    });
}

void TfrmTrellonServerEx::WriteConfigDataStore(const QString &objectName, const QString &objectIndex,
                                               const QString &propertyName, const QString &value)
{
    wrapped("WriteConfigDataStore", [&] {
        QVariantList args{objectName, objectIndex, propertyName, value, -1};
        requireZero(raise(evWriteConfigDataStore, args));
    });
}

void TfrmTrellonServerEx::WriteFieldDefDataStore(const TFieldRec &field)
{
    wrapped("WriteFieldDefDataStore", [&] {
        QVariantList args{int(field.TableNumber), int(field.FieldNumber), int(field.FieldType), field.FieldName, -1};
        requireZero(raise(evWriteFieldDefDataStore, args));
    });
}

void TfrmTrellonServerEx::WriteTableDefDataStore(const TTableRec &table)
{
    wrapped("WriteTableDefDataStore", [&] {
        // Both conversions come before the event is raised. The write list has no field count, so
        // it holds nine slots against the read's ten, and the name sits in slot 1 instead of 2.
        const qint32 size = CardinalToInteger(table.TableSize);
        const qint32 last = CardinalToInteger(table.LastRecordNumber);
        QVariantList args{int(table.TableNumber), table.TableName, size, int(table.TimeType),
                          double(table.TPTimeInto), double(table.TPInterval), int(table.TableSignature), last, -1};
        requireZero(raise(evWriteTableDefDataStore, args));
    });
}
