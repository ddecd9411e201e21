/*
 * Holds one fixed description of a station and derives from it both the bytes the station would
 * send and the database rows needed to decode them, so the two sides agree. The packet list feeds
 * the configuration image and its column rows; the table list feeds the definition bytes and the
 * signatures, and the record builders and archive rows follow its field order and names. A test
 * calls addStationRows first, which opens the data source, and then addConsoleRows if it needs the
 * console answers. The byte builders keep no state and can be called in any order.
 */
#pragma once
#include "QvBytes.h"
#include "ZtDefinitions.h"
#include "uBmpPacket.h"
#include <QDateTime>
#include <QFile>
#include <cmath>

// A QV station built by the tests: its configuration image together with the QVColumnsDef rows
// that place its fields, its table definitions, its archive tables, and the definition rows that
// map them onto the server's archives and the console answers i201, i111 and iC0701. The rows go
// into the data source "Trellon" of the test's own world.
namespace QvStationData {
using ZtDefinitions::exec;

using QvBytes::be;
using QvBytes::real;
// Pads on the right with NULs and cuts longer text, so the result has exactly n bytes: "TOWN" at
// 20 becomes 4 letters and 16 NULs.
inline QByteArray text(const QByteArray &t, int n) { return t.leftJustified(n, '\0', true); }
// Station time counts seconds from the start of 1990, so 2 January 1990 00:00 gives 86400. An
// earlier date would wrap to a huge value in the unsigned cast.
inline quint32 seconds(const QDateTime &t) { return quint32(QDateTime(QDate(1990, 1, 1), QTime(0, 0)).secsTo(t)); }

struct Field {
    // Counted from the start of the packet's data, after the number and length bytes.
    int offset;
    QString type; // value type letter, "*" key block
    int length;
    QString table, name;
    QByteArray value = {}; // the bytes of one occurrence (key blocks: all records)
    // A bitOffset of -1 means the field is not a bit and is written to the database as NULL. The
    // two key values bound the records of a key block, both ends included.
    int bitOffset = -1, keyFirst = 0, keyLast = 0;
};
struct Packet {
    int number;
    // Leaves out the packet number and the length bytes, which addColumns and image add
    // themselves.
    int dataLength;
    QList<Field> fields;
    // When this list is filled, image uses it and ignores the values of the fields.
    QList<QByteArray> occurrences = {}; // per-tank packets: the data of each occurrence
};

// Two tanks, version 12: the packets of the image and the rows that place their fields.
inline QList<Packet> packets()
{
    const QByteArray desc = text("DEPOT FIVE", 20) + text("MAIN ROAD", 20) + text("TOWN", 20) + text("QV", 20);
    // Builds the 20 data bytes of packet 64 in the order of its field rows: 1 + 4 + 4 + 1 + 1 + 4
    // + 4 + 1. Volume 10000 with an overfill limit of 90 percent puts the limit at 9000, and the
    // water limit is 4; inlocRecord relies on both to put tank 2 in alarm.
    auto tank = [](int n, int fuel, char group) {
        return QByteArray(1, char(n)) + real(48) + real(10000) + QByteArray(1, char(fuel)) + QByteArray(1, char(90)) + real(500) + real(4)
               + QByteArray(1, group);
    };
    // In packet 2 two bit fields share the byte at offset 2; the first supplies the whole byte
    // 0x05 and the second is left without a value. In packets 5 and 6 the "*" row covers all
    // records and the row after it describes one record: 36 bytes for keys 0 to 2 make 12 bytes
    // per fuel name, and 4 bytes for keys 1 to 4 make one per sensor. The start and end times give
    // their length explicitly because their second byte is NUL, which would otherwise end the
    // literal.
    return {
        {1, 1, {{0, "I", 1, "Stations", "Version", QByteArray(1, 12)}}},
        {2, 8,
         {{0, "I", 1, "StationQVSetup", "TankActive", QByteArray(1, 2)},
          {1, "I", 1, "StationQVSetup", "TankConfig", QByteArray(1, 2)},
          {2, "L", 1, "Stations", "AutoDaylightSavings", QByteArray(1, 0x05), 0},
          {2, "L", 1, "Discard", "Spare", {}, 1},
          {3, "F", 4, "StationQVSetup", "CutoffPFLeakRate", real(0.05)},
          {7, "I", 1, "NotUsed", "Filler", QByteArray(1, 0)}}},
        {3, 80, {{0, "A", 20, "Stations", "Desc1", desc.mid(0, 20)}, {20, "A", 20, "Stations", "Desc2", desc.mid(20, 20)},
                 {40, "A", 20, "Stations", "Desc3", desc.mid(40, 20)}, {60, "A", 20, "Stations", "Desc4", desc.mid(60, 20)}}},
        {4, 10, {{0, "I", 1, "Stations", "DSStartMonth", QByteArray(1, 4)}, {1, "I", 1, "Stations", "DSStartWeek", QByteArray(1, 1)},
                 {2, "I", 1, "Stations", "DSStartDay", QByteArray(1, 1)}, {3, "H", 2, "Stations", "DSStartTime", QByteArray("\x02\x00", 2)},
                 {5, "I", 1, "Stations", "DSEndMonth", QByteArray(1, 10)}, {6, "I", 1, "Stations", "DSEndWeek", QByteArray(1, 0)},
                 {7, "I", 1, "Stations", "DSEndDay", QByteArray(1, 1)}, {8, "H", 2, "Stations", "DSEndTime", QByteArray("\x02\x00", 2)}}},
        {5, 36, {{0, "*", 36, "QVFuelNames", "FuelNo", text("UNLEADED", 12) + text("DIESEL", 12) + text("PREMIUM", 12), -1, 0, 2},
                 {0, "A", 12, "QVFuelNames", "FuelName"}}},
        {6, 4, {{0, "*", 4, "QVSib", "Sensor", QByteArray("\x03\x07\x08\x00", 4), -1, 1, 4}, {0, "I", 1, "QVSib", "SensorTypeCode"}}},
        {64, 20,
         {{0, "I", 1, "QVTankConfig", "TankNumber"}, {1, "F", 4, "QVTankConfig", "TankDiameter"}, {5, "F", 4, "QVTankConfig", "TankVolume"},
          {9, "I", 1, "QVTankConfig", "TankFuelType"}, {10, "I", 1, "QVTankConfig", "OverFillPercent"},
          {11, "F", 4, "QVTankConfig", "ProductLowThreshold"}, {15, "F", 4, "QVTankConfig", "TankMaxWater"},
          {19, "A", 1, "QVTankConfig", "ManifoldGroupTank"}},
         {tank(1, 0, 'A'), tank(2, 1, 'B')}},
    };
}

// The QVColumnsDef rows of the packets (valid for versions 0 to 255).
inline bool addColumns()
{
    for (const Packet &p : packets()) {
        // The "#" row gives the length of the whole packet. Packet 1 has just its number in front
        // of the data, the others a number and a 2-byte length, so packet 1 is entered as 2 bytes
        // and packet 2 as 8 + 3 = 11.
        const int header = p.number == 1 ? 1 : 3;
        if (!exec("INSERT INTO [QVColumnsDef] ([PacketNumber], [StartVersion], [EndVersion], [Offset], [FieldType], [FieldLength], [TableName], [FieldName]) "
                  "VALUES (?, 0, 255, 0, '#', ?, '', '')",
                  {p.number, p.dataLength + header}))
            return false;
        // The first insert that fails ends the run, and the rows already written stay in the
        // table.
        for (const Field &f : p.fields)
            if (!exec("INSERT INTO [QVColumnsDef] ([PacketNumber], [StartVersion], [EndVersion], [Offset], [BitOffset], [FieldType], [FieldLength], "
                      "[KeyFirstValue], [KeyLastValue], [TableName], [FieldName]) VALUES (?, 0, 255, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {p.number, f.offset, f.bitOffset < 0 ? QVariant() : QVariant(f.bitOffset), f.type, f.length, f.keyFirst, f.keyLast, f.table, f.name}))
                return false;
    }
    return true;
}

// The image: a filler byte, the packets (each after the first with its 2-byte length), the end byte.
inline QByteArray image()
{
    QByteArray out(1, '\xFF');
    for (const Packet &p : packets()) {
        QList<QByteArray> datas = p.occurrences;
        if (datas.isEmpty()) {
            // Starts from zeros, so a field without a value reads as zero. Bit fields replace the
            // whole byte at their offset, and therefore just one field of a shared byte may carry
            // a value.
            QByteArray d(p.dataLength, '\0');
            for (const Field &f : p.fields)
                if (!f.value.isEmpty() && f.type != QLatin1String("L"))
                    d.replace(f.offset, f.value.size(), f.value);
                else if (f.type == QLatin1String("L") && !f.value.isEmpty())
                    d[f.offset] = f.value[0];
            datas << d;
        }
        // An occurrence is a complete packet with its own number and length, so packet 64 appears
        // twice, once per tank.
        for (const QByteArray &d : datas) {
            out += char(p.number);
            // The length counts the number byte and itself: the 80 data bytes of packet 3 are
            // announced as 83.
            if (p.number != 1)
                out += be(quint32(d.size() + 3), 2);
            out += d;
        }
    }
    // With the present packets the image is 203 bytes: 2 + 11 + 83 + 13 + 39 + 7 + 2 * 23, plus
    // the filler and the end byte.
    return out + '\xFE';
}

struct TableDef {
    QByteArray name;
    quint32 size;
    QList<std::tuple<int, QByteArray, int>> fields; // type, name, repeat count
};
// The position in this list, counted from 1, is the table number that signature takes. Inserting a
// table in the middle renumbers those after it; EMPTY, which has no fields, holds number 4, so
// DELIV is 5.
inline QList<TableDef> tables()
{
    return {
        {"INLOC", 1, {{14, "nSTATUS1", 1}, {1, "nSTATUS3", 1}, {15, "nSTATUS7", 1}, {8, "hPRD_HT", 2}, {8, "vACT_VOL", 2},
                      {8, "vNET_VOL", 2}, {8, "hWAT_HI", 2}, {8, "tPRD_TMP", 2}, {14, "nSTATUS4", 1}, {11, "nSTATUS5", 1}}},
        {"ALARMHIST", 100, {{4, "Key1", 1}, {4, "vCODE", 1}}},
        {"RECON", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vST_GRS", 1}, {8, "vST_NET", 1}, {8, "vDEL_GRS", 1},
                        {8, "vDEL_NET", 1}, {8, "vDSP_GRS", 1}, {8, "vDSP_NET", 1}, {8, "vEND_GRS", 1}, {8, "vEND_NET", 1}, {8, "vEND_WAT", 1}}},
        {"EMPTY", 0, {}},
        {"DELIV", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vST_GRS", 1}, {8, "vEND_GRS", 1}, {8, "vST_NET", 1}, {8, "vEND_NET", 1}}},
        {"DELIV2", 100, {{4, "Key1", 1}, {8, "vST_GRS", 1}, {8, "vEND_GRS", 1}}},
        {"LEAKS", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vLK_RATE", 1}, {8, "vGROSS", 1}}},
    };
}
// Writes the name with its NUL, the 4-byte size, a byte 12 and six zero bytes, then per field the
// type, the name with its NUL and a 2-byte count, and a closing NUL. EMPTY has no fields and comes
// to 6 + 4 + 1 + 6 + 1 = 18 bytes.
inline QByteArray tableRecord(const TableDef &t)
{
    QByteArray r = t.name + '\0' + be(t.size, 4) + char(12) + QByteArray(6, '\0');
    for (const auto &[type, name, count] : t.fields)
        r += char(type) + name + '\0' + be(quint32(count), 2);
    return r + '\0';
}
// The extra NUL stands where the next table's name would begin and so ends the list.
inline QByteArray tableDefinitions()
{
    QByteArray out;
    for (const TableDef &t : tables())
        out += tableRecord(t);
    return out + '\0';
}
// Runs over exactly the bytes that tableRecord produces, the closing NUL included, so a change to
// a name, size or field changes the signature. The running value is returned without Bmp::Final.
// The table number must be from 1 to 7.
inline int signature(int table)
{
    quint16 s = Bmp::SignatureSeed;
    // The cast keeps bytes from 0x80 up from being passed on as negative values where char is
    // signed.
    for (char c : tableRecord(tables().at(table - 1)))
        s = Bmp::AddByte(s, quint8(c));
    return s;
}

inline QDateTime when(int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); }

// INLOC: tank 1 holds 1000, tank 2 holds 9500 (over its 90 % fill of 10000) with 5 of water (over
// its limit of 4); sensor 1 is in alarm.
inline QByteArray inlocRecord()
{
    // The time comes first, then the values in the order of the INLOC fields; a field with count 2
    // has its two tank values side by side, as in 1000 and 9500 for vACT_VOL. The literals with
    // NULs state their length so that they aren't cut short.
    return be(seconds(when(4, 5)), 4) + QByteArray("V1.2\0\0\0\0", 8) + char(0) + QByteArray("\x01\x00\x00", 3) + real(40) + real(70)
           + real(1000) + real(9500) + real(990) + real(9400) + real(1) + real(5) + real(15) + real(16) + QByteArray("SIB-2.03", 8)
           + QByteArray("X   ", 4);
}
// Alarm history: tank, station code.
inline QByteArray alarmRecords()
{
    // Two records of 6 bytes. Tank 1 has code 2, which the CodeDef rows turn into 501, Overfill;
    // tank 2 has code 3, which becomes 502, High Water.
    return be(seconds(when(1, 8)), 4) + be(1, 1) + be(2, 1) + be(seconds(when(2, 9)), 4) + be(2, 1) + be(3, 1);
}
// Reconciliation periods: tank, start, end, then gross and net values of start, deliveries,
// sales and end, and the end water.
inline QByteArray reconRecord(int tank, double start, double delivered, double sold)
{
    // The closing volume is derived so that the period balances, and the net offsets are chosen to
    // balance as well: -10 - 5 + 2 = -13. With 1000, 500 and 300 the gross end is 1200 and the net
    // end is 990 + 495 - 298 = 1187.
    const double end = start + delivered - sold;
    return be(seconds(when(3, 0)), 4) + be(quint32(tank), 1) + be(seconds(when(2, 0)), 4) + be(seconds(when(3, 0)), 4) + real(start)
           + real(start - 10) + real(delivered) + real(delivered - 5) + real(sold) + real(sold - 2) + real(end) + real(end - 13) + real(2);
}
// A delivery with net values (table DELIV), one without (DELIV2); leak tests of two tanks.
inline QByteArray deliveryRecord()
{
    // Both gross values come before both net values, unlike RECON where they alternate. The gross
    // volume rises by 2000 and the net volume by 1960.
    return be(seconds(when(3, 0)), 4) + be(1, 1) + be(seconds(when(2, 10)), 4) + be(seconds(when(2, 11)), 4) + real(1000) + real(3000)
           + real(990) + real(2950);
}
// DELIV2 has no start or end field, so the leading record time is the one time in it.
inline QByteArray delivery2Record() { return be(seconds(when(3, 0)), 4) + be(2, 1) + real(500) + real(1500); }
inline QByteArray leakRecord(int tank, double rate)
{
    return be(seconds(when(3, 0)), 4) + be(quint32(tank), 1) + be(seconds(when(2, 1)), 4) + be(seconds(when(2, 3)), 4) + real(rate)
           + real(5000);
}
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncating matters when a path is used again: a shorter image must not keep the tail of the
    // longer one. A short write returns false.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// ArchiveDef, ArchiveFieldDef and CodeDef rows of version "12".
inline bool addArchiveRows()
{
    // The pairs run from station field to archive column, and the last text is the station table.
    // Table and field names must equal those in tables(), or the row refers to nothing.
    // Definitions 203 and 204 both fill Delivery, the second without times and net volumes; INLOC
    // and EMPTY have no definition here.
    const QList<std::tuple<int, QString, QString, QList<std::pair<QString, QString>>, QString>> defs = {
        {201, "Alarm", "Alarms", {{"Key1", "<Tank>"}, {"vCODE", "CodeDefNo"}}, "ALARMHIST"},
        {202, "Reconciliation", "Reconciliation",
         {{"Key1", "<Tank>"}, {"tSTART", "StartTime"}, {"tEND", "EndTime"}, {"vST_GRS", "StartVolGross"}, {"vST_NET", "StartVolNet"},
          {"vDEL_GRS", "DeliveredGross"}, {"vDEL_NET", "DeliveredNet"}, {"vDSP_GRS", "DispensedGross"}, {"vDSP_NET", "DispensedNet"},
          {"vEND_GRS", "EndVolGross"}, {"vEND_NET", "EndVolNet"}, {"vEND_WAT", "EndWater"}},
         "RECON"},
        {203, "Delivery", "Delivery",
         {{"Key1", "<Tank>"}, {"tSTART", "StartTime"}, {"tEND", "EndTime"}, {"vST_GRS", "StartGrossVol"}, {"vEND_GRS", "EndGrossVol"},
          {"vST_NET", "StartNetVol"}, {"vEND_NET", "EndNetVol"}},
         "DELIV"},
        {204, "Delivery", "Delivery", {{"Key1", "<Tank>"}, {"vST_GRS", "StartGrossVol"}, {"vEND_GRS", "EndGrossVol"}}, "DELIV2"},
        {205, "Tank Leaks", "TankLeak",
         {{"Key1", "<Tank>"}, {"tSTART", "StartTime"}, {"tEND", "EndTime"}, {"vLK_RATE", "LeakRate"}, {"vGROSS", "GrossVol"}},
         "LEAKS"}};
    for (const auto &[no, type, table, fields, station] : defs) {
        if (!exec("INSERT INTO [ArchiveDef] ([ArchiveDefNo], [StatDefNo], [Version], [ArchiveType], [ArchiveTable]) VALUES (?, 2, '12', ?, ?)",
                  {no, type, table}))
            return false;
        for (const auto &[data, archive] : fields)
            if (!exec("INSERT INTO [ArchiveFieldDef] ([ArchiveDefNo], [DataName], [DataField], [ArchiveField], [StructureNo]) VALUES (?, ?, ?, ?, 0)",
                      {no, station, data, archive}))
                return false;
    }
    // The empty QVariant stores a NULL code, so these rows can't match a numeric station code in
    // SQL; Overfill and High Water are the two that have one. Numbers 301, 302, 501 and 502 are
    // used again by the lookups in addConsoleRows.
    const QList<std::tuple<QString, QVariant, QString, int>> codes = {
        {"Alarms", 2, "Overfill", 501}, {"Alarms", 3, "High Water", 502}, {"", {}, "Sensor Alarm", 503}, {"", {}, "Product Low", 504},
        {"", {}, "Probe Fail", 505},   {"", {}, "Device1", 301},          {"", {}, "Device2", 302}};
    for (const auto &[table, qv, string, no] : codes)
        if (!exec("INSERT INTO [CodeDef] ([ArchiveTable], [QVCode], [CodeString], [CodeDefNo], [Alarm]) VALUES (?, ?, ?, ?, 0)",
                  {table, qv, string, no}))
            return false;
    return true;
}

// Opens the test's "Trellon" (left open) and writes the station's QVColumnsDef and archive rows.
inline bool addStationRows(QString *error)
{
    // The order matters, since the inserts need the open data source. The error text is passed to
    // the opening step alone; a failed insert shows just as false.
    return ZtDefinitions::open(error) && addColumns() && addArchiveRows();
}

// The console answers i111 (alarm history) and iC0701 (periodic reconciliation).
inline bool addConsoleRows()
{
    using ZtDefinitions::addRow;
    using ZtDefinitions::addLookup;
    // This function doesn't open the data source. Once a call fails, ok stays false and the
    // remaining calls are skipped.
    bool ok = addRow({"111", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"})
              && addRow({"111", 2, "ReplyDate", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "Now"})
              && addRow({"111", 3, "Category", "product_t", 2, 1, {}, 0, 0, "Alarms", "CodePriAlarmCat", 2, "Category"})
              && addRow({"111", 4, "SensorCategory", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"})
              && addRow({"111", 5, "Type", "product_t", 2, 0, {}, 0, 0, "Alarms", "CodePriAlarmType", 2, "Type"})
              && addRow({"111", 6, "Device", "product_t", 2, 0, {}, 0, 0, "Alarms", "CodeDeviceNumber", 2, "Device"})
              && addRow({"111", 7, "State", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "02"})
              && addRow({"111", 8, "Date", "date", 10, 0, {}, 0, 0, "Alarms", "TimeRecorded"});
    // Translates archive codes into console codes: the alarm of tank 1 is stored as 501 and is
    // shown as category 02, type 05.
    for (const auto &[code, category, type] : QList<std::tuple<QString, QString, QString>>{{"501", "02", "05"}, {"502", "02", "03"}})
        ok = ok && addLookup("CodePriAlarmCat", code, "Category", category) && addLookup("CodePriAlarmType", code, "Type", type);
    ok = ok && addLookup("CodeDeviceNumber", "301", "Device", "01") && addLookup("CodeDeviceNumber", "302", "Device", "02");
    ok = ok && addRow({"C0701", 1, "ReplyDate", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "Now"})
         && addRow({"C0701", 2, "Product", "number", 2, 1, {}, 0, 0, "Reconciliation", "ObjNo"})
         && addRow({"C0701", 3, "TankCount", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "01"})
         && addRow({"C0701", 4, "Tank", "number", 2, 0, {}, 0, 0, "Reconciliation", "ObjNo"})
         && addRow({"C0701", 5, "Periods", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "01"})
         && addRow({"C0701", 6, "Opening", "date", 10, 0, {}, 0, 0, "Reconciliation", "StartTime"})
         && addRow({"C0701", 7, "Closing", "date", 10, 0, {}, 0, 0, "Reconciliation", "EndTime"})
         && addRow({"C0701", 8, "Count", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "08"});
    // Numbering continues after the eight fields above, so the values take positions 9 to 16. The
    // text "08" in the Count field states how many follow and must change together with this list.
    int n = 8;
    for (const char *f : {"StartVolNet", "DeliveredNet", "DispensedNet", "ARManualAdjustments", "ARCalculatedInventoryVol", "EndVolNet",
                          "EndWater", "ARVarianceOverPeriod"})
        ok = ok && addRow({"C0701", ++n, f, "float", 8, 0, {}, 0, 0, "Reconciliation", f});
    return ok;
}
}
