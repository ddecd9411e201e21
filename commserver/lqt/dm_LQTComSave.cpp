// Storing an LQT configuration and its archives.
#include "Clock.h"
#include "OmbrixADODB.h"
#include "dm_LQTCom.h"
#include "unt_StatComModule.h"

namespace {
QVariant now() { return OmbrixADODB::sqlValue(Clock::now()); }
// These two texts serve both as the generic type that finds the object definition and as the base
// of the object's name.
const QString kSensor = QStringLiteral("Sensor");
const QString kLineSensor = QStringLiteral("Line Sensor");

// Sensors the model has and line sensors of the 4000 (and the 9000's line side).
struct Channels {
    int sensors = 0, lines = 0;
    // False for a version channelsOf does not list; callers then leave the channels alone.
    bool known = true;
};

Channels channelsOf(int version, const TLQTConfig &config)
{
    switch (version) {
    case 2000: return {4, 0};
    case 3000: return {8, 0};
    case 4000: case 9000: {
        // The count is checked before the subtraction, so sensors stay between 4 and 8. Three
        // pumps give 5 sensors and 3 lines.
        const int pumps = TdmLQTCom::CheckedPumpCount(config);
        return {8 - pumps, pumps};
    }
    default: return {0, 0, false};
    }
}

// The channel number, counted from 1, indexes Targets directly. The result is -1 when no target
// record was read or the configuration is of none of these classes.
int targetOf(const TLQTConfig &config, int n)
{
    if (auto *c = dynamic_cast<const TLQT2000Config *>(&config))
        return c->ProbeTarget ? c->ProbeTarget->Targets[n] : -1;
    if (auto *c = dynamic_cast<const TLQT3000Config *>(&config))
        return c->ProbeTarget ? c->ProbeTarget->Targets[n] : -1;
    if (auto *c = dynamic_cast<const TLQT4000Config *>(&config))
        return c->ProbeTarget ? c->ProbeTarget->Targets[n] : -1;
    return -1;
}
}

// Works in dependency order: nodes first, then the objects placed on them, then the settings
// stored under the object and node numbers. Saving again updates the same rows instead of adding
// new ones.
void TdmLQTCom::SaveConfig(const TLQTConfig &config)
{
    const int statNo = StationNumber();
    const int version = Version();
    const Channels ch = channelsOf(version, config);
    QSqlQuery defs = run(m_objects, QStringLiteral("SELECT [NodeDefNo], [GenericType] FROM [NodeDef] WHERE [StatDefNo] = ?"
                                                   " ORDER BY [NodeDefNo]"),
                         {int(m_owner->StatDefNo)});
    // The definitions are read to the end before the loop starts writing through the same
    // connection.
    QList<std::pair<int, QString>> nodeDefs;
    while (defs.next())
        nodeDefs.append({defs.value(0).toInt(), defs.value(1).toString()});
    for (const auto &[nodeDefNo, type] : nodeDefs) {
        // The station gets one node per definition. An existing node keeps its NodeNo, so objects
        // that refer to it stay attached.
        QSqlQuery found = run(m_objects, QStringLiteral("SELECT [NodeNo] FROM [Nodes] WHERE [StatNo] = ? AND [NodeDefNo] = ?"),
                              {statNo, nodeDefNo});
        if (found.next())
            run(m_objects, QStringLiteral("UPDATE [Nodes] SET [NodeName] = ?, [AlarmStatus] = 0, [LastChanged] = ? WHERE [NodeNo] = ?"),
                {type, now(), found.value(0).toInt()});
        else
            run(m_objects, QStringLiteral("INSERT INTO [Nodes] ([StatNo], [GroupNo], [NodeDefNo], [NodeName], [Enabled], [Configured],"
                                          " [AlarmStatus], [Deleted], [LastChanged], [Permanent]) VALUES (?, 0, ?, ?, -1, -1, 0, 0, ?, 0)"),
                {statNo, nodeDefNo, type, now()});
    }

    // One row per station, replaced on each save. An invalid call time is passed as a null string.
    run(m_settings, QStringLiteral("INSERT INTO [LQTCallBack] ([StatNo], [PhoneNumber], [CallTime], [Enabled]) VALUES (?, ?, ?, ?)"
                                   " ON CONFLICT ([StatNo]) DO UPDATE SET [PhoneNumber] = excluded.[PhoneNumber],"
                                   " [CallTime] = excluded.[CallTime], [Enabled] = excluded.[Enabled]"),
        {statNo, config.CallbackPhone, config.CallTime.isValid() ? config.CallTime.toString(QStringLiteral("HH:mm")) : QString(),
         config.CallEnabled});

    const int misc = FindNodeNo(statNo, QStringLiteral("Miscellaneous"));
    // Channel 0 marks an object that is not numbered. It is stored before the check below, so a
    // station of unknown model has it too.
    UpdateObject(statNo, misc, QStringLiteral("LQT Auto Dial"), 0, FindObjectDef(m_owner->StatDefNo, QStringLiteral("LQT Auto Dial")));
    if (!ch.known)
        return;
    const int sensors = FindNodeNo(statNo, QStringLiteral("Sensors"));
    const int sensorDef = FindObjectDef(m_owner->StatDefNo, kSensor);
    for (int n = 1; n <= ch.sensors; ++n)
        SaveProbeTarget(statNo, UpdateObject(statNo, sensors, kSensor, n, sensorDef), targetOf(config, n));
    if (version == 4000 || version == 9000) {
        const int lineDef = FindObjectDef(m_owner->StatDefNo, kLineSensor);
        // Switches off channels the current pump count no longer leaves in use. With 3 pumps,
        // sensors 6 to 8 and line sensor 4 are disabled, if earlier saves created them.
        for (int n = ch.sensors + 1; n <= 8; ++n)
            DisableObject(statNo, sensors, kSensor, n, sensorDef);
        for (int n = 1; n <= ch.lines; ++n)
            UpdateObject(statNo, sensors, kLineSensor, n, lineDef);
        for (int n = ch.lines + 1; n <= 4; ++n)
            DisableObject(statNo, sensors, kLineSensor, n, lineDef);
        // The reference form of the cast throws std::bad_cast for a configuration of another
        // class.
        const auto &c = dynamic_cast<const TLQT4000Config &>(config);
        // Pump settings are keyed by the Sensors node, since the line sensors are placed there
        // too.
        run(m_settings, QStringLiteral("INSERT INTO [PumpConfig] ([StatNo], [NodeNo], [PumpShutdownMinutes], [PumpShutdownMode])"
                                       " VALUES (?, ?, ?, ?) ON CONFLICT ([StatNo], [NodeNo]) DO UPDATE SET"
                                       " [PumpShutdownMinutes] = excluded.[PumpShutdownMinutes],"
                                       " [PumpShutdownMode] = excluded.[PumpShutdownMode]"),
            {statNo, sensors, c.PumpOffPeriod, c.PumpShutdownMode});
    }
}

// Past alarms stay as history and lose only their current mark. Call this before recording new
// alarms for the object, or it would clear those as well.
void TdmLQTCom::clearAlarms(int objNo)
{
    run(m_archives, QStringLiteral("UPDATE [Alarms] SET [CurrentAlarm] = 0 WHERE [ObjNo] = ?"), {objNo});
    run(m_objects, QStringLiteral("UPDATE [Objects] SET [AlarmStatus] = 0 WHERE [ObjNo] = ?"), {objNo});
}

void TdmLQTCom::markInAlarm(int objNo)
{
    run(m_objects, QStringLiteral("UPDATE [Objects] SET [AlarmStatus] = 1 WHERE [ObjNo] = ?"), {objNo});
}

// The optional values are FuelName and then Data; those left out are passed as invalid variants.
// With current false the row goes straight into the history.
void TdmLQTCom::appendAlarm(int statNo, int objNo, int code, bool current, const QVariantList &extra)
{
    run(m_archives, QStringLiteral("INSERT INTO [Alarms] ([StatNo], [ObjNo], [TimeRecorded], [CurrentAlarm], [Cleared], [CodeDefNo],"
                                   " [FuelName], [Data]) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
        {statNo, objNo, now(), current, code, extra.value(0), extra.value(1)});
}

// Replaces the current alarm state of each channel and adds to the history. It relies on the nodes
// and objects that SaveConfig creates, so the configuration has to be saved first.
void TdmLQTCom::SaveArchives(const TLQTConfig &config, const TLQTArchives &archives)
{
    const int statNo = StationNumber();
    const int version = Version();
    const Channels ch = channelsOf(version, config);
    const bool lineModel = version == 4000 || version == 9000;
    // Must equal the number of IncTaskStepNo calls below. A line model passes its lines twice and
    // its sensors once: with 3 pumps that is 3 + 3 + 5 = 11, the same as 3 + 8.
    m_owner->SetTaskStepCount(lineModel ? ch.lines + 8 : ch.sensors);
    if (!ch.known)
        return;
    // The archives must be the model's own class.
    const TLQT4000Archives *lines = nullptr;
    // The class is checked before any alarm is cleared, so a mismatched record leaves the stored
    // alarms as they were.
    if (lineModel) {
        lines = dynamic_cast<const TLQT4000Archives *>(&archives);
        if (!lines)
            throw EConvertError(QStringLiteral("Invalid class typecast"));
    } else if (version == 2000 ? !dynamic_cast<const TLQT2000Archives *>(&archives) : !dynamic_cast<const TLQT3000Archives *>(&archives)) {
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    }
    const int sensorNode = FindNodeNo(statNo, QStringLiteral("Sensors"));
    if (lines) {
        const int lineDef = FindObjectDef(m_owner->StatDefNo, kLineSensor);
        // A block that was not read has a null pointer and counts as no alarm.
        auto flagged = [](const std::unique_ptr<TLQT4000PumpAlarms> &a, int n) { return a && a->Flags[n] != 0; };
        for (int n = 1; n <= ch.lines; ++n) {
            const int obj = FindObject(statNo, sensorNode, n, lineDef);
            clearAlarms(obj);
            if (flagged(lines->AirInLines, n)) {
                markInAlarm(obj);
                appendAlarm(statNo, obj, 15, true);
            }
            // State 0 is stored as a current alarm and state 1 as a past one; either sets the
            // object's alarm status.
            for (int state = 0; state <= 1; ++state)
                if (flagged(lines->PumpAlarms[state], n)) {
                    markInAlarm(obj);
                    appendAlarm(statNo, obj, 156, state == 0);
                }
            m_owner->IncTaskStepNo();
        }
        for (int n = 1; n <= ch.lines; ++n) {
            const int obj = FindObject(statNo, sensorNode, n, lineDef);
            // The pairs hold the address of each unique_ptr, so a test that was not read can still
            // be seen as null in the loop.
            const std::pair<const std::unique_ptr<TLQT4000LeakTest> *, int> tests[] = {{&lines->StdLeakTest, 153}, {&lines->PrecLeakTest, 151}};
            for (const auto &[test, code] : tests) {
                // A missing test and a line without a date both end up as an invalid date. A row
                // is added either way: a dated standard test gets code 153 and its end time, an
                // undated one code 34 and no end time.
                const QDateTime end = *test ? (*test)->Dates[n] : QDateTime();
                run(m_archives, QStringLiteral("INSERT INTO [LineLeaks] ([StatNo], [ObjNo], [CodeDefNo], [TimeRecorded], [EndTime])"
                                               " VALUES (?, ?, ?, ?, ?)"),
                    {statNo, obj, end.isValid() ? code : 34, now(), end.isValid() ? OmbrixADODB::sqlValue(end) : QVariant()});
            }
            m_owner->IncTaskStepNo();
        }
    }
    const int sensorDef = FindObjectDef(m_owner->StatDefNo, kSensor);
    for (int n = 1; n <= ch.sensors; ++n) {
        const int obj = FindObject(statNo, sensorNode, n, sensorDef);
        clearAlarms(obj);
        for (int state = 0; state <= 1; ++state)
            for (int type = 0; type <= 1; ++type)
                if (archives.AlarmFlag(state, type, n)) {
                    markInAlarm(obj);
                    // State 1 marks the object but adds no history row, unlike the pump alarms
                    // above. The current rows carry the probe reading as text in Data.
                    if (state == 0)
                        appendAlarm(statNo, obj, type == 0 ? 7 : 13, true,
                                    {QStringLiteral("<No Fuel>"), QString::number(archives.ProbeData(n))});
                }
        m_owner->IncTaskStepNo();
    }
}
