// The QV module's configuration image and table definitions, and its station-table requests.
#include "dm_BmpCom.h"
#include "uErrorLog.h"
#include "uQVCom.h"
#include "uQVValues.h"
#include "uStrings.h"
#include <QFile>

using uStrings::Fmt;

namespace {
const QString kStations = QStringLiteral("Stations");
const QString kSetup = QStringLiteral("StationQVSetup");
// Both station-wide tables used here, Stations and StationQVSetup, are addressed with this one row
// index.
const QString kZero = QStringLiteral("0");

// Best effort: when the file cannot be opened the bytes are dropped and no error is raised, so a
// failed dump never stops a retrieval. An existing file of that name is replaced.
void writeRaw(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
}

// GetProgram treats a result of 0 as "no layout is known for this version", so 0 must not be
// returned for a layout that exists.
int TQVComModule::ExpectedConfigSize(TNewBinaryExtract &file, int version, int tankCount) { return file.ExpectedSize(version, tankCount); }

// Fetches the configuration from the QV, checks its size against the known layout and keeps it in
// Image. With onlyWhenNoneStored set it also processes the image with etNone; otherwise processing
// is left to the caller, as VirtualFetchConfiguration does right afterwards.
void TQVComModule::GetProgram(bool onlyWhenNoneStored)
{
    QString stored;
    // A TankConfig value that can be read counts as a stored configuration, and then the QV is not
    // contacted at all.
    if (onlyWhenNoneStored && ReadConfig(kSetup, kZero, QStringLiteral("TankConfig"), stored))
        return;
    try {
        UpdateStatusFlags(ConnectStatus, tsFetchingConfig, QStringLiteral("Retrieving configuration from QV..."), stNormal, 0, 47);
        Bmp->GetTable_Config(5, 0, true, false);
        Bmp->WaitForState(13);
        const int length = Bmp->ResponseLength;
        // This is a reference and not a copy, so no other Bmp command may run before the bytes
        // have been copied into Image below.
        const QByteArray &reply = Bmp->ResponseData;
        // These defaults hold for a reply too short to carry its own version and tank count; the
        // size check below then works with version 12 and one tank.
        int version = 12, tanks = 1;
        // ResponseLength is the index of the last byte, one less than the byte count. A length of
        // 7 therefore means eight bytes, and reply[7] is the last one that can be read.
        if (length >= 7) {
            version = quint8(reply[2]);
            if (version < 12) {
                const QString text = Fmt(QStringLiteral("Version %d is not supported."), {version}) + QStringLiteral("  Contact Brightwell for an upgrade.");
                LogFailureValue(121);
                throw EInvalidConfig(text);
            }
            tanks = quint8(reply[7]);
        }
        const int expected = ExpectedConfigSize(*ConfigFile, version, tanks);
        if (expected == 0) {
            LogFailureValue(119);
            throw EInvalidConfig(uStrings::MissingDefinitions(
                Fmt(QStringLiteral("configuration layout (QVColumnsDef) for QV version %d"), {version})));
        }
        // The size must match exactly. With 500 bytes expected, a ResponseLength of 499 passes,
        // while 450 is reported as "Expected 500 but received 451". The check comes before Image
        // is touched, so a bad reply leaves the previously held image in place.
        if (expected != length + 1)
            throw EInvalidConfig(Fmt(QStringLiteral("Expected %0:d but received %1:d bytes of configuration data from the QV."), {expected, length + 1})
                                 + QLatin1Char('\r') + QStringLiteral("The QV may need to be reset."));
        // Image has 10001 bytes and its first one is not part of the reply, which leaves room for
        // 10000.
        if (length + 1 > 10000)
            throw EInvalidConfig(QStringLiteral("The configuration does not fit its buffer of 10000 bytes."));
        // Byte 0 of the old image is carried over and the reply starts at index 1, so reply byte k
        // lands in Image[k + 1]. A reply of 500 bytes fills indexes 1 to 500, and the resize below
        // fills 501 to 10000 with zeros.
        Image = QByteArray(1, char(uQVValues::ByteAt(Image, 0))) + reply.left(length + 1);
        Image.resize(10001, '\0');
        ImageSize = length + 1;
        // Set only after the image and its size are both in place; VirtualForceSendConfiguration
        // relies on it to skip a new fetch.
        ImageHeld = true;
        WriteConfig(kStations, kZero, QStringLiteral("Version"), QString::number(version));
        UpdateStatusFlags(ConnectStatus, tsFetchingConfig, QStringLiteral("Storing configuration buffer (received)..."), stNormal, 0, ImageSize);
        // The dump is written before any processing, so the received image is on disk even when
        // ProcessConfiguration rejects it.
        writeRaw(LogFileName(QStringLiteral("%s%s %s ConfigOld.Def")), imageBytes());
        SetTaskStepNo(TaskStepCount);
        if (onlyWhenNoneStored) {
            try {
                ProcessConfiguration(etNone);
            } catch (EFatalError &e) {
                throw EFatalError(QStringLiteral("The configuration received from the QV could not be processed.") + QLatin1Char('\r') + e.Message());
            }
        }
    } catch (EFatalError &e) {
        throw EFatalError(ReportError(QStringLiteral("Could not retrieve configuration from QV."), &e, ConnectStatus, TaskStatus, stError,
                                      QStringLiteral("GetProgram")));
    }
}

// Runs the held image through ConfigFile->ProcessConfig and turns the outcome into a status text
// or an exception. GetProgram must have filled Image first. The fuel rows are refreshed before
// processing for an upload, but after it in the other cases, so that they are based on the rows
// that processing leaves behind.
void TQVComModule::ProcessConfiguration(TQVEventType eventType)
{
    try {
        if (eventType == etUpload) {
            UpdateFuelProperties();
            UpdateStatusFlags(ConnectStatus, tsSendingConfig, QStringLiteral("Preparing local configuration data to send to QV..."), stNormal, 0, 220);
        } else {
            UpdateStatusFlags(ConnectStatus, tsFetchingConfig, QStringLiteral("Storing the configuration data received from the QV..."), stNormal, 0, 220);
        }
        const QByteArray image = imageBytes();
        // A complete image ends in the byte 0xFE. The empty test has to come first because back()
        // may not be called on an empty array.
        if (image.isEmpty() || quint8(image.back()) != 0xFE)
            throw EFatalError(QStringLiteral("The configuration received from the QV is incomplete! QV may need to be reset."));
        // EventType is state held by the shared ConfigFile object, so the old value is put back on
        // both the normal and the failing path.
        const TQVEventType previous = ConfigFile->EventType;
        ConfigFile->EventType = eventType;
        ConfigFile->UserName.clear();
        QString message;
        bool send = false;
        int size = 0, result = 0;
        try {
            result = ConfigFile->ProcessConfig(image, 9999, message, send, size);
        } catch (...) {
            // Whatever type was thrown, the event type is restored first; the error then goes on
            // as an EFatalError that carries the original text.
            ConfigFile->EventType = previous;
            throw EFatalError(QStringLiteral("Could not complete processing of configuration.") + QLatin1Char('\r') + uExceptions::currentMessage());
        }
        ConfigFile->EventType = previous;
        Bmp->WaitForState(5);
        if (result < 0)
            throw EFatalError(Fmt(QStringLiteral("Error: %s"), {message}));
        // A message from ProcessConfig takes precedence over the fixed texts. A negative result
        // has already thrown by this point.
        if (!message.isEmpty()) {
            UpdateStatusFlags(ConnectStatus, tsIdle, message, stNormal, 0, 0);
        } else {
            static const char *texts[] = {"Stored configuration for new station.", "No changes were made in configuration.",
                                          "Stored new configuration found in QV."};
            // Guards the array lookup below: only 0, 1 and 2 have a text. A result of 1, for
            // example, shows "No changes were made in configuration."
            if (result > 2)
                throw EFatalError(Fmt(QStringLiteral("New error: %d"), {result}));
            UpdateStatusFlags(ConnectStatus, tsIdle, QString::fromLatin1(texts[result]), stNormal, 0, 0);
        }
        if (eventType != etUpload)
            UpdateFuelProperties();
    } catch (EComAbort &e) {
        throw EComAbort(ReportError(QStringLiteral("Process configuration command aborted."), &e, ConnectStatus, tsIdle, stWarning,
                                    QStringLiteral("ProcessConfiguration")));
    } catch (Exception &e) {
        FailAndDisconnect(QStringLiteral("Configuration information could not be processed."), e, QStringLiteral("ProcessConfiguration"));
    }
}

// Works in two passes whose order matters: the first writes InitVel from the built-in fuel table
// into the stored fuel rows, and the second reads InitVel back to derive the sound velocity of
// each tank.
void TQVComModule::UpdateFuelProperties()
{
    UpdateStatusFlags(ConnectStatus, TaskStatus, QStringLiteral("Updating fuel properties..."), stNormal, 0, 29);
    const QString fuels = QStringLiteral("QVFuelNames");
    const QList<TQVFuel> &table = QVFuelTable();
    // Fuel codes run from 0 to 12, so the built-in table must hold at least 13 entries for at(n)
    // to be valid.
    for (int n = 0; n <= 12; ++n) {
        const QString index = QString::number(n);
        // A row without a stored name is treated as an unused fuel and stays untouched. A row with
        // a name has it replaced by the built-in one along with the coefficients.
        if (ReadConfigOr(fuels, index, QStringLiteral("FuelName")).isEmpty())
            continue;
        const TQVFuel &f = table.at(n);
        WriteConfig(fuels, index, QStringLiteral("InitVel"), QString::number(f.InitVel, 'g', 15));
        WriteConfig(fuels, index, QStringLiteral("Lt1_Coef"), QString::number(f.Lt1_Coef, 'g', 15));
        WriteConfig(fuels, index, QStringLiteral("Snd_Coef"), QString::number(f.Snd_Coef, 'g', 15));
        WriteConfig(fuels, index, QStringLiteral("FuelName"), QString::fromLatin1(f.Name));
    }
    for (int tank = 1; tank <= 8; ++tank) {
        try {
            QString fuel, vel;
            const QString index = QString::number(tank);
            // The tank row gives a fuel code, and that code is the row index in QVFuelNames. If
            // either value is missing, the tank keeps the sound velocity it had.
            if (!ReadConfig(QStringLiteral("QVTankConfig"), index, QStringLiteral("TankFuelType"), fuel)
                || !ReadConfig(fuels, fuel.trimmed(), QStringLiteral("InitVel"), vel))
                continue;
            bool ok = false;
            const double v = vel.trimmed().toDouble(&ok);
            // The stored velocity is twice InitVel: an InitVel of 650 gives 1300.
            if (ok)
                WriteConfig(QStringLiteral("QVTankConfig"), index, QStringLiteral("SoundVelocityAt20C"), QString::number(2 * v, 'g', 15));
        } catch (...) {
        }
    }
}

// Fetches the table definitions that DefineRequest and GetTableNumber read back from the data
// store. HoleCollect also calls it with false to refresh them when a collection is refused.
void TQVComModule::GetTables(bool onlyWhenNoneStored)
{
    quint8 count = 0;
    DS.ReadTableDefNumTables(count);
    if (onlyWhenNoneStored && count != 0)
        return;
    try {
        UpdateStatusFlags(ConnectStatus, tsFetchingTables, QStringLiteral("Getting table definitions..."), stNormal, 0, 19);
        try {
            Bmp->GetTable_Config(14, 0, true, false);
            Bmp->WaitForState(25);
        } catch (EComAbort &) {
            throw;
        } catch (EFatalError &e) {
            throw EFatalError(ReportError(QStringLiteral("No response to get table definitions command."), &e, ConnectStatus, TaskStatus,
                                          stError, QStringLiteral("GetTables")));
        }
        // Takes a copy, so the definitions stay intact through later commands. The + 1 is needed
        // because ResponseLength is the index of the last byte.
        const QByteArray buffer = Bmp->ResponseData.left(Bmp->ResponseLength + 1);
        UpdateStatusFlags(ConnectStatus, tsFetchingTables, QStringLiteral("Storing table definition buffer..."), stNormal, 0, Bmp->ResponseLength);
        writeRaw(LogFileName(QStringLiteral("%s%s %s Table.Def")), buffer);
        UpdateStatusFlags(ConnectStatus, tsFetchingTables, QStringLiteral("Storing table definitions..."), stNormal, 0, 27);
        ConfigFile->ExtractDefsData(buffer);
        Bmp->WaitForState(4);
    } catch (EComAbort &e) {
        throw EComAbort(ReportError(QStringLiteral("Get table definitions command aborted."), &e, ConnectStatus, tsIdle, stWarning,
                                    QStringLiteral("GetTables")));
    } catch (EFatalError &e) {
        FailAndDisconnect(QStringLiteral("Error while retrieving table definitions."), e, QStringLiteral("GetTables"));
    }
}

// Collects the INLOC table and stores the version text found in its status fields. A failure is
// only logged, and the clean-up at the end runs in either case, so callers see no exception from
// the collection itself.
void TQVComModule::GetVersionAndAlarmState()
{
    try {
        UpdateStatusFlags(ConnectStatus, tsFetchingData, QStringLiteral("Taking a snapshot of the station..."), stNormal, 0, 3);
        DefineRequest(GetTableNumber(QStringLiteral("INLOC")));
        HoleCollect();
        // Joins count consecutive values of type 11, starting at the named field. Convert moves
        // pos forward on each call, which is how the loop reaches the next value. A field that the
        // request lacks gives an empty string.
        auto texts = [this](const char *name, int count) {
            QString t;
            const TBmpField *f = nullptr;
            for (const auto &x : Request->Fields)
                if (x->Name == QLatin1String(name))
                    f = x.get();
            if (!f)
                return t;
            int pos = 13 + int(f->Offset);
            for (int i = 0; i < count; ++i)
                t += uQVValues::Convert(Bmp->ResponseData, 11, pos).toString();
            return t;
        };
        const QString a = texts("nSTATUS4", 3).left(11).trimmed();
        const QString b = texts("nSTATUS1", 2).trimmed();
        // With b "1.2" and a "3.04" the stored text is "1.2/3.04"; with a empty it is just "1.2".
        WriteConfig(kSetup, kZero, QStringLiteral("SIBVersion"), a.isEmpty() ? b : b + QLatin1Char('/') + a);
    } catch (Exception &e) {
        uErrorLog::LogError(0, QStringLiteral("uQVCom"), QStringLiteral("GetVersionAndAlarmState"),
                            QStringLiteral("The PROM version, the SIB version, or the alarm state could not be determined."), &e);
    }
    Request.reset();
    // Bmp holds a plain pointer to the request that was just destroyed, so it has to be cleared
    // before Bmp is used again.
    Bmp->CurrentRequest = nullptr;
    if (ConnectStatus == csOnline)
        SetTaskStatus(tsIdle);
}

// The order is required: GetProgram(false) only stores the image, ProcessConfiguration works on
// that image, and GetVersionAndAlarmState needs the table definitions to find INLOC.
void TQVComModule::VirtualFetchConfiguration()
{
    GetProgram(false);
    ProcessConfiguration(etDownload);
    GetTables(false);
    GetVersionAndAlarmState();
}

void TQVComModule::VirtualForceSendConfiguration()
{
    if (!ImageHeld)
        GetProgram(false);
    // A signature that differs from the stored one only produces a warning here; the upload below
    // goes ahead regardless.
    if (int(ConfigFile->ConfigSignature(imageBytes())) != ConfigFile->StoredSignature())
        ReportError(QStringLiteral("The current configuration retrieved from the QV differs from the copy retrieved on an earlier date!")
                        + QStringLiteral("  You have chosen to ignore this warning and send your changes anyway."),
                    nullptr, ConnectStatus, tsIdle, stWarning, QStringLiteral("VirtualForceSendConfiguration"));
    ProcessConfiguration(etUpload);
}

// Builds the request for one table from the stored definitions. Request owns the object and Bmp
// gets a plain pointer to it, so the two must be changed together. If the definition cannot be
// read, the new request stays in place without fields and an ENonFatalError is thrown.
void TQVComModule::DefineRequest(quint8 tableNumber)
{
    CurrentTable = tableNumber;
    Request = std::make_unique<TBmpRequest>();
    Bmp->CurrentRequest = Request.get();
    quint8 fields = 0;
    TTableRec t;
    try {
        DS.ReadTableDefDataStore(tableNumber, fields, t);
    } catch (Exception &e) {
        throw ENonFatalError(ReportError(Fmt(QStringLiteral("Requested QV table \"%0:d\" is not found in the local copy of the table definitions!"),
                                             {int(tableNumber)})
                                             + QStringLiteral("  The \"Get Configuration\" button on the toolbar can be used to attempt to remedy this situation."),
                                         &e, ConnectStatus, TaskStatus, stWarning, QStringLiteral("DefineRequest")));
    }
    Request->TableNumber = t.TableNumber;
    Request->TableName = t.TableName;
    Request->TableSignature = t.TableSignature;
    Request->LastRecordNumber = t.LastRecordNumber;
    Request->AllFields = true;
    quint32 offset = 0;
    // Fields are numbered from 1 and must be read in ascending order, since each offset is the sum
    // of the sizes before it. Sizes of 4, 4 and 2 give offsets 0, 4 and 8.
    for (int n = 1; n <= fields; ++n) {
        TFieldRec f;
        DS.ReadFieldDefDataStore(tableNumber, quint8(n), f);
        // The timestamp is left out and takes up no offset: it is decoded separately from the
        // record header, and offsets count from the first byte after it.
        if (f.FieldName == QLatin1String("TimeStamp"))
            continue;
        auto field = std::make_unique<TBmpField>();
        field->Name = f.FieldName;
        field->FieldNumber = f.FieldNumber;
        field->FieldType = f.FieldType;
        field->Offset = offset;
        // A negative size would wrap around in the unsigned offset and shift the fields that
        // follow, so it counts as 0.
        offset += quint32(qMax(0, uQVValues::FieldSize(f.FieldType)));
        Request->Fields.push_back(std::move(field));
    }
}

// Returns the position of the first table with exactly this name, which is the key DefineRequest
// expects. Definitions that cannot be read are skipped; an ENonFatalError is thrown when no table
// matches.
quint8 TQVComModule::GetTableNumber(const QString &name)
{
    quint8 count = 0;
    DS.ReadTableDefNumTables(count);
    for (int n = 1; n <= count; ++n) {
        quint8 fields = 0;
        TTableRec t;
        try {
            DS.ReadTableDefDataStore(quint8(n), fields, t);
        } catch (...) {
            continue;
        }
        if (t.TableName == name)
            return quint8(n);
    }
    throw ENonFatalError(Fmt(QStringLiteral("Table %s not found.  [QVComModule.GetTableNumber]"), {name}));
}

// Collects data for the current Request, so DefineRequest must have run. Response code 7 leads to
// fresh table definitions and another attempt through recursion; TableRetries limits this to two
// repeats, so the third refusal in a row throws EComBadTables.
void TQVComModule::HoleCollect()
{
    try {
        try {
            Bmp->HoleCollect(true, false);
            Bmp->WaitForState(17);
        } catch (EComAbort &) {
            throw;
        } catch (EFatalError &) {
            if (Bmp->ResponseCode != 7)
                throw;
            Bmp->SetStatus(1);
            if (TableRetries < 2) {
                ++TableRetries;
                // The name is copied before DefineRequest replaces Request. The lookup goes by
                // name because the table's number may differ in the fresh definitions.
                const QString name = Request ? Request->TableName : QString();
                GetTables(false);
                DefineRequest(GetTableNumber(name));
                HoleCollect();
                return;
            }
            // Cleared before throwing so that the next collection starts with its full number of
            // retries.
            TableRetries = 0;
            const QString name = Request ? Request->TableName : QString();
            throw EComBadTables(ReportError(Fmt(QStringLiteral("Data cannot be retrieved from the %s table."), {name})
                                                + QStringLiteral("The QV probably forgot the signature...May need to reset QV."),
                                            nullptr, ConnectStatus, TaskStatus, stWarning, QStringLiteral("HoleCollect")));
        }
        TableRetries = 0;
        if (Bmp->ResponseLength < 3)
            throw EComNoData(ReportError(QStringLiteral("    ") + Fmt(QStringLiteral("No additional data in %s table."), {Request->TableName}),
                                         nullptr, ConnectStatus, TaskStatus, stNormal, QStringLiteral("HoleCollect")));
        IncTaskStepNo();
    } catch (ENonFatalError &) {
        throw;
    } catch (EComAbort &e) {
        throw EComAbort(ReportError(QStringLiteral("Data collection aborted."), &e, ConnectStatus, tsIdle, stWarning, QStringLiteral("HoleCollect")));
    } catch (Exception &e) {
        FailAndDisconnect(QStringLiteral("No response to hole collect command."), e, QStringLiteral("HoleCollect"));
    }
}

// Decodes a field from the last response, which must still belong to the current Request. A
// negative fieldType means the type from the table definition. With a record start of 13, a field
// at offset 4 is read from byte 17. An unknown name or a missing request gives an invalid
// QVariant, which callers have to test for.
QVariant TQVComModule::FieldValue(const QString &name, int recordStart, int fieldType)
{
    if (!Request)
        return {};
    for (const auto &f : Request->Fields)
        if (f->Name == name) {
            int pos = recordStart + int(f->Offset);
            return uQVValues::Convert(Bmp->ResponseData, fieldType < 0 ? f->FieldType : fieldType, pos);
        }
    return {};
}
