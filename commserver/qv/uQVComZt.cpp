// The QV module's answers in console format: what each console code makes it fetch, the
// configuration rows and the live tank and sensor snapshot.
#include "dm_BmpCom.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uQVCom.h"
#include "uQVValues.h"

namespace {
const QString kSetup = QStringLiteral("StationQVSetup");
const QString kZero = QStringLiteral("0");
const QString kTanks = QStringLiteral("QVTankConfig");

// Pads to 20 characters; longer text is not cut.
QString padded(const QString &t) { return t.leftJustified(20, QLatin1Char(' ')); }

// Thousands separators are removed first, so "9,500" gives 9500. Blank or unreadable text gives 0
// with ok set to false, which is how callers tell a missing limit from a real zero.
double number(const QString &t, bool &ok)
{
    QString s = t.trimmed();
    s.remove(QLatin1Char(','));
    return s.toDouble(&ok);
}
}

// Maps a console code to the data it needs. The code is also an output: for C07 and 503 the item
// is appended, so "503" with item "01" returns as "50301". A code that is not listed fetches
// nothing and is left unchanged.
void TQVComModule::ZtCommand(QString &code, const QString &item)
{
    auto archives = [this](const char *type) { RetrieveArchives(QVariant(QStringList{QString::fromLatin1(type)})); };
    if (code == QLatin1String("111") || code == QLatin1String("112")) {
        archives("Alarm");
    } else if (QStringList{"201", "113", "301", "306", "311", "341", "346"}.contains(code)) {
        PrepareTempConfig();
        TankSnapshot();
    } else if (code == QLatin1String("202") || code == QLatin1String("20B")) {
        archives("Delivery");
    } else if (code == QLatin1String("207")) {
        archives("Tank Leaks");
    } else if (code == QLatin1String("373")) {
        archives("Line Leaks");
    } else if (code == QLatin1String("C07")) {
        PrepareTempConfig();
        code += item;
        archives("Reconciliation");
    } else if (QStringList{"601", "602", "607"}.contains(code)) {
        PrepareTempConfig();
    } else if (code == QLatin1String("503")) {
        code += item;
        PrepareTempConfig();
    }
}

// Turns stored settings into answer rows through AddValue. Each tank's label, each tank's diameter
// and the header have their own try block, so a missing value is logged and costs only its own
// rows.
void TQVComModule::PrepareTempConfig()
{
    const auto log = [](const QString &message, const Exception *e) {
        uErrorLog::LogError(0, QStringLiteral("QVComModule"), QStringLiteral("PrepareTempConfig"), message, e);
    };
    // Text that is not a number converts to 0, and the bound keeps the count within the eight
    // tanks handled here.
    const int tanks = qBound(0, ReadConfigOr(kSetup, kZero, QStringLiteral("TankConfig"), QStringLiteral("0")).trimmed().toInt(), 8);
    for (int t = 1; t <= tanks; ++t) {
        const QString index = QString::number(t);
        try {
            QString fuel, name;
            DS.ReadConfigDataStore(kTanks, index, QStringLiteral("TankFuelType"), fuel);
            // The fuel code stored for the tank is the row index of its name. Both reads come
            // before the first AddValue, so a failed lookup leaves no half-filled label row.
            DS.ReadConfigDataStore(QStringLiteral("QVFuelNames"), fuel.trimmed(), QStringLiteral("FuelName"), name);
            AddValue(QStringLiteral("ProductLabel"), QStringLiteral("ObjNo"), index, t, 1);
            AddValue(QStringLiteral("ProductLabel"), QStringLiteral("Label"), padded(name), t, 1);
        } catch (Exception &e) {
            log(QStringLiteral("Couldn't get product label."), &e);
        }
        try {
            QString diameter;
            DS.ReadConfigDataStore(kTanks, index, QStringLiteral("TankDiameter"), diameter);
            AddValue(QStringLiteral("TankDiameter"), QStringLiteral("ObjNo"), index, t, 1);
            AddValue(QStringLiteral("TankDiameter"), QStringLiteral("Diameter"), diameter, t, 1);
        } catch (Exception &e) {
            log(QStringLiteral("Couldn't get tank diameter.  "), &e);
        }
    }
    // All eight rows are written whatever the tank count. With three tanks, rows 1 to 3 get "1"
    // and rows 4 to 8 get "0".
    for (int t = 1; t <= 8; ++t) {
        AddValue(QStringLiteral("TankConfiguration"), QStringLiteral("ObjNo"), QString::number(t), t, 1);
        AddValue(QStringLiteral("TankConfiguration"), QStringLiteral("Config"), t <= tanks ? QStringLiteral("1") : QStringLiteral("0"), t, 1);
    }
    try {
        // The four description lines are collected before any is added, so a failed read yields no
        // header at all instead of a partial one.
        QStringList headers;
        for (int h = 1; h <= 4; ++h) {
            QString v;
            DS.ReadConfigDataStore(QStringLiteral("Stations"), kZero, QStringLiteral("Desc%1").arg(h), v);
            headers << padded(v);
        }
        for (int h = 1; h <= 4; ++h) {
            AddValue(QStringLiteral("PrintHeader"), QStringLiteral("LineNo"), QString::number(h), 1, 1);
            AddValue(QStringLiteral("PrintHeader"), QStringLiteral("Header%1").arg(h), headers.at(h - 1), 1, 1);
        }
    } catch (Exception &e) {
        log(QStringLiteral("Couldn't get station description."), &e);
    }
}

// Collects the INLOC table once and derives both the tank rows and the sensor rows from that
// single response. Errors are logged and not passed on, and the request is released in either
// case.
void TQVComModule::VirtualTankSnapshot()
{
    if (GCurrentComModule && GCurrentComModule->DirectAbort)
        return;
    try {
        UpdateStatusFlags(ConnectStatus, tsFetchingData, QStringLiteral("Taking a snapshot of the tanks..."), stNormal, 0, 3);
        DefineRequest(GetTableNumber(QStringLiteral("INLOC")));
        HoleCollect();
        // Alarm numbering starts afresh for each snapshot. The reset must precede both checks,
        // because sensor alarms continue the numbering begun by tank alarms.
        AlarmRows = 0;
        // Both checks decode the response still held by Bmp, so no other command may be issued
        // between the collection and the end of the second check.
        CheckTankStatus();
        CheckSensorStatus();
    } catch (Exception &e) {
        uErrorLog::LogError(0, QStringLiteral("uQVCom"), QStringLiteral("VirtualTankSnapshot"),
                            QStringLiteral("Could not take a snapshot of the tanks at this station."), &e);
    }
    Request.reset();
    Bmp->CurrentRequest = nullptr;
    if (TaskStatus != tsIdle)
        SetTaskStatus(tsIdle);
}

void TQVComModule::CheckTankStatus()
{
    UpdateStatusFlags(ConnectStatus, TaskStatus, QStringLiteral("Checking tank status..."), stVerbose, 0, 8);
    // The record's timestamp is at byte 9, ahead of the field data that starts at byte 13.
    int pos = 9;
    const QDateTime recorded = uQVValues::Convert(Bmp->ResponseData, 12, pos).toDateTime();
    // During daylight saving time one hour is added, so a recorded 14:00 is reported as 15:00.
    const QDateTime time = IsDaylightSavingTime(recorded) ? recorded.addSecs(3600) : recorded;
    // The status word is read as type 1 whatever its definition says. A double holds any 32-bit
    // integer exactly, so no bits are lost on the way to the mask. A missing field means no probe
    // failures.
    const QVariant probe = FieldValue(QStringLiteral("nSTATUS3"), 13, 1);
    const quint32 probeFail = probe.isValid() ? quint32(probe.toDouble()) : 0;
    const int active = ReadConfigOr(kSetup, kZero, QStringLiteral("TankActive"), QStringLiteral("0")).trimmed().toInt();
    const QString snap = QStringLiteral("TankSnapshot");
    // Builds the field name from the tank number, so "hPRD_HT%1" with 2 reads hPRD_HT2. Type 8 is
    // forced, and a field that is absent reads as 0.
    auto real = [this](const QString &format, int n) {
        const QVariant v = FieldValue(format.arg(n), 13, 8);
        return v.isValid() ? v.toDouble() : 0.0;
    };
    auto text = [](double v) { return QString::number(v, 'g', 15); };
    // The limit of 32 matches the width of the probe mask and the highest CodeDevice index used.
    for (int n = 1; n <= qMin(active, 32); ++n) {
        const int device = CodeDevice[qBound(1, n, 32)];
        AddValue(snap, QStringLiteral("ObjNo"), QString::number(n), n, 1);
        AddValue(snap, QStringLiteral("TimeRecorded"), uQVValues::DateTimeText(time), n, 1);
        const double height = real(QStringLiteral("hPRD_HT%1"), n);
        AddValue(snap, QStringLiteral("Height"), text(height), n, 1);
        // Tank n has bit n - 1: a mask of 4 marks tank 3.
        if ((probeFail >> (n - 1)) & 1)
            AddAlarm(device, 1, CodeProbeFail, time, true, 0);
        const double gross = real(QStringLiteral("vACT_VOL%1"), n);
        AddValue(snap, QStringLiteral("GrossVol"), text(gross), n, 1);
        const QString index = QString::number(n);
        bool ok = false;
        const double low = number(ReadConfigOr(kTanks, index, QStringLiteral("ProductLowThreshold")), ok);
        // The limit itself counts as low: a threshold of 500 raises the alarm at 500 but not at
        // 501. Without a readable threshold no alarm is raised.
        if (ok && low >= gross) {
            AddValue(snap, QStringLiteral("ProductLowAlarm"), QStringLiteral("2"), n, 1);
            AddAlarm(device, 1, CodeProductLow, time, true, gross);
        } else {
            AddValue(snap, QStringLiteral("ProductLowAlarm"), QStringLiteral("0"), n, 1);
        }
        bool okPercent = false, okVolume = false;
        const double percent = number(ReadConfigOr(kTanks, index, QStringLiteral("OverFillPercent")), okPercent);
        const double volume = number(ReadConfigOr(kTanks, index, QStringLiteral("TankVolume")), okVolume);
        // Ullage is the room left up to the overfill limit, not up to the full tank. At 90 percent
        // of 10000 with 6000 in the tank it is 3000.
        AddValue(snap, QStringLiteral("Ullage"), text(percent / 100 * volume - gross), n, 1);
        // Reaching the limit is enough: 90 percent of 10000 raises the alarm at 9000. Because the
        // comparison is negated, a volume that is not a number raises it too.
        if (okPercent && okVolume && !(volume * percent / 100 > gross)) {
            AddValue(snap, QStringLiteral("OverfillAlarm"), QStringLiteral("2"), n, 1);
            AddAlarm(device, 1, CodeOverfill, time, true, gross);
        } else {
            AddValue(snap, QStringLiteral("OverfillAlarm"), QStringLiteral("0"), n, 1);
        }
        AddValue(snap, QStringLiteral("NetVol"), text(real(QStringLiteral("vNET_VOL%1"), n)), n, 1);
        const double water = real(QStringLiteral("hWAT_HI%1"), n);
        AddValue(snap, QStringLiteral("Water"), text(water), n, 1);
        bool okWater = false;
        const double maxWater = number(ReadConfigOr(kTanks, index, QStringLiteral("TankMaxWater")), okWater);
        // Uses the same negated form, so water exactly at the maximum already raises the alarm.
        if (okWater && !(maxWater > water)) {
            AddValue(snap, QStringLiteral("HighWaterAlarm"), QStringLiteral("2"), n, 1);
            AddAlarm(device, 1, CodeHighWater, time, true, water);
        } else {
            AddValue(snap, QStringLiteral("HighWaterAlarm"), QStringLiteral("0"), n, 1);
        }
        AddValue(snap, QStringLiteral("Temp"), text(real(QStringLiteral("tPRD_TMP%1"), n)), n, 1);
        AddValue(snap, QStringLiteral("WaterVol"), QStringLiteral("0"), n, 1);
        IncTaskStepNo();
    }
}

// Takes the alarm bits from nSTATUS7 and the kind of each sensor from the stored QVSib rows, then
// writes one status row per known sensor and an alarm for each bit that is set.
void TQVComModule::CheckSensorStatus()
{
    UpdateStatusFlags(ConnectStatus, TaskStatus, QStringLiteral("Checking sensor status..."), stVerbose, 0, 24);
    int pos = 9;
    const QDateTime time = uQVValues::Convert(Bmp->ResponseData, 12, pos).toDateTime();
    quint32 bits = 0;
    for (const auto &f : Request->Fields)
        if (f->Name == QLatin1String("nSTATUS7")) {
            const int at = 13 + int(f->Offset);
            const QByteArray b = Bmp->ResponseData.mid(at, 3);
            // The lowest byte comes first. Bytes 01 02 00 give 0x000201, which sets bits 0 and 9
            // and so marks sensors 1 and 10.
            for (int i = 0; i < b.size(); ++i)
                bits |= quint32(quint8(b[i])) << (8 * i);
        }
    UpdateStatusFlags(ConnectStatus, TaskStatus, QStringLiteral("NC"), stNormal, 0, 32);
    QHash<QString, int> counters;
    for (int n = 1; n <= 32; ++n) {
        bool ok = false;
        const int type = ReadConfigOr(QStringLiteral("QVSib"), QString::number(n), QStringLiteral("SensorTypeCode"), QStringLiteral("0")).trimmed().toInt(&ok);
        if (!ok || type == 0) {
            // Skipped positions still count as a step, so that the progress matches the 32 steps
            // announced above.
            IncTaskStepNo();
            continue;
        }
        // Only 24 bits were read, so positions 25 to 32 get a status row but no alarm.
        const bool alarm = n <= 24 && ((bits >> (n - 1)) & 1);
        if (alarm)
            AddAlarm(CodeDevice[n], 1, CodeSensorAlarm, time, true, 0);
        QString table;
        int status = 0;
        // The type selects the answer table and the status value that stands for an alarm in it. A
        // type not listed gets no status row, though its alarm has already been added.
        switch (type) {
        case 1: case 2: case 4: table = QStringLiteral("TypeBSensorStatus"); status = 7; break;
        case 3: case 5: case 10: table = QStringLiteral("LiquidSensorStatus"); status = 7; break;
        case 6: table = QStringLiteral("TypeASensorStatus"); status = 5; break;
        case 7: case 9: table = QStringLiteral("VaporSensorStatus"); status = 5; break;
        case 11: table = QStringLiteral("GWSensorStatus"); status = 6; break;
        default: break;
        }
        if (!table.isEmpty()) {
            // Objects are numbered separately within each table from 1, while ObjNo keeps the
            // sensor's position. With types 3, 1 and 3 at positions 1 to 3, LiquidSensorStatus
            // gets objects 1 and 2 with ObjNo 1 and 3, and TypeBSensorStatus gets object 1 with
            // ObjNo 2.
            const int object = counters.value(table, 1);
            AddValue(table, QStringLiteral("ObjNo"), QString::number(n), object, 1);
            AddValue(table, QStringLiteral("Status"), QString::number(alarm ? status : 0), object, 1);
            counters[table] = object + 1;
        }
        IncTaskStepNo();
    }
}

// Adds one alarm under the next object number. AlarmRows is raised before use, so the first alarm
// after the reset in VirtualTankSnapshot is number 1, and all values of one alarm share that
// number. The same code is stored as both category and type.
void TQVComModule::AddAlarm(int deviceCode, int row, int code, const QDateTime &time, bool current, double data)
{
    ++AlarmRows;
    const QString a = QStringLiteral("Alarms");
    AddValue(a, QStringLiteral("CodePriAlarmCat"), QString::number(code), AlarmRows, row);
    AddValue(a, QStringLiteral("CodePriAlarmType"), QString::number(code), AlarmRows, row);
    AddValue(a, QStringLiteral("CodeDeviceNumber"), QString::number(deviceCode), AlarmRows, row);
    AddValue(a, QStringLiteral("TimeRecorded"), uQVValues::DateTimeText(time), AlarmRows, row);
    AddValue(a, QStringLiteral("CurrentAlarm"), current ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), AlarmRows, row);
    AddValue(a, QStringLiteral("Cleared"), QStringLiteral("FALSE"), AlarmRows, row);
    AddValue(a, QStringLiteral("Data"), QString::number(data, 'g', 15), AlarmRows, row);
}
