/*
 * Replaces a site's hose labels, hoses and custom alarms with the tables held in memory. Each
 * writer deletes the site's rows and inserts the used entries inside one unit, and any failed
 * statement ends the body with false. The tables must be filled before the call: an empty one
 * still deletes the old rows.
 */
#include "SetupTableWriters.h"
#include "CustomAlarmLabels.h"
#include "DecodingContext.h"
#include "ReplyTables.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

namespace {
qint32 site() { return parser::ParseSiteID(); }
}

namespace dbutil {
void SaveHoseLabels()
{
    if (!parser::context().storesRows())
        return;
    WriterUnit::run(QStringLiteral("SaveHoseLabels"), [](WriterUnit &u) {
        if (!u.exec(QStringLiteral("DELETE FROM [Hose Labels] WHERE [Site ID] = ?"), {site()}))
            return false;
        const HoseLabelTable &t = HoseLabelList();
        // Entries count from 1, and the first ID of 0 ends the list: with IDs 5, 7, 0, 9 only 5
        // and 7 are stored.
        for (size_t i = 1; i < t.size() && t[i].HoseLabelID != 0; ++i)
            if (!u.exec(QStringLiteral("INSERT INTO [Hose Labels] ([Site ID], [Hose Label ID], [Hose Label]) VALUES (?, ?, ?)"),
                        {site(), t[i].HoseLabelID, t[i].HoseLabel}))
                return false;
        return true;
    });
}

void SaveHoses()
{
    if (!parser::context().storesRows())
        return;
    WriterUnit::run(QStringLiteral("SaveHoses"), [](WriterUnit &u) {
        if (!u.exec(QStringLiteral("DELETE FROM [Hoses] WHERE [Site ID] = ?"), {site()}))
            return false;
        const HoseTable &t = HoseList();
        // HoseID alone decides where the list ends; the other IDs of an entry may be 0 and are
        // stored so.
        for (size_t i = 1; i < t.size() && t[i].HoseID != 0; ++i)
            if (!u.exec(QStringLiteral("INSERT INTO [Hoses] ([Site ID], [Hose ID], [MFP ID], [VFP ID], [AFM ID], "
                                       "[Hose Label ID]) VALUES (?, ?, ?, ?, ?, ?)"),
                        {site(), t[i].HoseID, t[i].MFPID, t[i].VFPID, t[i].AFMID, t[i].HoseLabelID}))
                return false;
        return true;
    });
}

void SaveCustomAlarms()
{
    if (!parser::context().storesRows())
        return;
    // Device keys first: a cache load is its own statement and must not run inside the unit.
    const CustomAlarmLabelTable &t = CustomAlarmLabels();
    // Runs parallel to the table by index. An entry whose DeviceNumber is 0 is not looked up and
    // keeps the key 0.
    QList<double> deviceKeys(t.size(), 0);
    // Must stop at the same entry as the insert loop below, or an alarm there would be stored
    // without its device key.
    for (size_t i = 1; i < t.size() && t[i].DeviceType != 0; ++i)
        if (t[i].DeviceNumber != 0)
            deviceKeys[i] = double(ombrixdb::GetDeviceID(site(), t[i].DeviceType, t[i].DeviceNumber));
    WriterUnit::run(QStringLiteral("SaveCustomAlarms"), [&](WriterUnit &u) {
        if (!u.exec(QStringLiteral("DELETE FROM [Custom Alarms] WHERE [Site ID] = ?"), {site()}))
            return false;
        for (size_t i = 1; i < t.size() && t[i].DeviceType != 0; ++i) {
            const CustomAlarmLabel &l = t[i];
            // [Alarm Category] receives the device type; it and the alarm type are passed through
            // twoDigits first.
            if (!u.exec(QStringLiteral("INSERT INTO [Custom Alarms] ([Site ID], [Device No], [Alarm Category], "
                                       "[Alarm Type], [Alarm Text], [LCD], [PRINTOUT], [BEEP], [LED]) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {site(), deviceKeys[i], StoreValues::twoDigits(l.DeviceType), StoreValues::twoDigits(l.AlarmType),
                         l.Text, l.LCD, l.PRINTOUT, l.BEEP, l.LED}))
                return false;
        }
        return true;
    });
}
}
