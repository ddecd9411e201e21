/*
 * Makes up one fixed station with four tanks and loads it into a QVStationOptions through apply().
 * The configuration and the live readings both come from tanks(), while the history records are
 * written out in apply(). Field definitions and record bytes are kept separately, so a field added
 * to tables() also needs its bytes in the record and a new record size.
 */
#include "SampleStation.h"
#include "QvBytes.h"
#include <QDateTime>
#include <QList>
#include <cmath>

namespace {
using QvBytes::be;
using QvBytes::real;

// The width is exact: shorter text is filled up with zero bytes and longer text is cut, which
// keeps the fields after it in place.
QByteArray text(const QByteArray &t, int n) { return t.leftJustified(n, '\0', true); }
QByteArray byte(int v) { return QByteArray(1, char(v)); }

// Station seconds of a time on the sample day.
QByteArray at(int hour, int minute = 0, int day = 17)
{
    const QDateTime epoch(QDate(1990, 1, 1), QTime(0, 0));
    return be(quint32(epoch.secsTo(QDateTime(QDate(2026, 12, day), QTime(hour, minute)))), 4);
}

struct Tank {
    double diameter, volume;
    int fuel, overfillPercent;
    double productLow, maxWater;
    char group;
    // Live values.
    double height, gross, net, water, temp;
};
const QList<Tank> &tanks()
{
    // The order counts: a tank's place here plus 1 is its number in the configuration, and inloc()
    // writes the readings in the same order. The repeat counts of 4 in INLOC must match the number
    // of rows.
    static const QList<Tank> t = {{96, 10000, 0, 90, 500, 4, 'A', 40.5, 5000, 4980, 0.5, 15},
                                  {96, 10000, 1, 90, 500, 4, 'B', 50.25, 6000, 5970, 0, 16},
                                  {120, 15000, 2, 95, 800, 4, 'C', 60, 9000, 8960, 1.25, 14},
                                  {120, 15000, 4, 95, 800, 4, 'D', 30, 3000, 2990, 0, 13}};
    return t;
}

// A packet of the image: its number, then (after packet 1) its length with the 3 header bytes.
QByteArray packet(int number, const QByteArray &data)
{
    // The length takes in the number and the length field itself: a tank's 20 data bytes give 23.
    return byte(number) + (number == 1 ? QByteArray() : be(quint32(data.size() + 3), 2)) + data;
}

QByteArray configuration()
{
    const int n = int(tanks().size());
    QByteArray out(1, '\xFF');
    out += packet(1, byte(12));
    out += packet(2, byte(n) + byte(n) + byte(0) + real(0.05) + byte(0));
    out += packet(3, text("OMBRIX SAMPLE QV", 20) + text("1 STATION ROAD", 20) + text("DEPOT TOWN", 20) + text("QV SERIES", 20));
    out += packet(4, byte(4) + byte(1) + byte(1) + byte(2) + byte(0) + byte(10) + byte(0) + byte(1) + byte(2) + byte(0));
    out += packet(5, text("UNLEADED", 12) + text("PLUS", 12) + text("PREMIUM", 12) + text("LEADED", 12) + text("DIESEL", 12));
    out += packet(6, QByteArray("\x03\x03\x07\x0B\x00\x00\x00\x00", 8));
    for (int i = 0; i < n; ++i) {
        const Tank &t = tanks().at(i);
        out += packet(64, byte(i + 1) + real(t.diameter / 2) + real(t.volume) + byte(t.fuel) + byte(t.overfillPercent)
                              + real(t.productLow) + real(t.maxWater) + QByteArray(1, t.group));
    }
    return out + '\xFE';
}

// A station table: name, capacity and fields (type, name, repeat count).
struct TableDef {
    QByteArray name;
    quint32 size;
    QList<std::tuple<int, QByteArray, int>> fields;
};
const QList<TableDef> &tables()
{
    // The place in this list gives the table number: INLOC is 1, RECON is 6. Records start with a
    // 4-byte time that is not listed as a field, so one of ALARMHIST has 4 + 1 + 1 = 6 bytes.
    static const QList<TableDef> t = {
        {"INLOC", 1, {{14, "nSTATUS1", 1}, {1, "nSTATUS3", 1}, {15, "nSTATUS7", 1}, {8, "hPRD_HT", 4}, {8, "vACT_VOL", 4},
                      {8, "vNET_VOL", 4}, {8, "hWAT_HI", 4}, {8, "tPRD_TMP", 4}, {14, "nSTATUS4", 1}, {11, "nSTATUS5", 1}}},
        {"ALARMHIST", 100, {{4, "Key1", 1}, {4, "vCODE", 1}}},
        {"DELIV", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vST_GRS", 1}, {8, "vEND_GRS", 1}, {8, "vST_NET", 1},
                        {8, "vEND_NET", 1}, {8, "vST_HT", 1}, {8, "vEND_HT", 1}, {8, "vST_TMP", 1}, {8, "vEND_TMP", 1}}},
        {"LEAKS", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vLK_RATE", 1}, {8, "vGROSS", 1}}},
        {"LINES", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vPSI", 1}, {8, "vACCUM", 1}, {3, "vTIMER", 1}}},
        {"RECON", 100, {{4, "Key1", 1}, {12, "tSTART", 1}, {12, "tEND", 1}, {8, "vST_GRS", 1}, {8, "vST_NET", 1}, {8, "vDEL_GRS", 1},
                        {8, "vDEL_NET", 1}, {8, "vDSP_GRS", 1}, {8, "vDSP_NET", 1}, {8, "vEND_GRS", 1}, {8, "vEND_NET", 1},
                        {8, "vEND_WAT", 1}}},
    };
    return t;
}

QByteArray tableDefinitions()
{
    QByteArray out;
    for (const TableDef &t : tables()) {
        out += t.name + '\0' + be(t.size, 4) + byte(12) + QByteArray(6, '\0');
        for (const auto &[type, name, count] : t.fields)
            out += byte(type) + name + '\0' + be(quint32(count), 2);
        // No field has type 0, so a zero in that place ends the field list; the zero after the
        // last table stands where another name would begin.
        out += '\0';
    }
    return out + '\0';
}

QByteArray inloc()
{
    QByteArray r = at(8) + QByteArray("V1.2\0\0\0\0", 8) + byte(0) + QByteArray(3, '\0');
    // Goes by quantity, then by tank: heights 40.5, 50.25, 60, 30, then the four gross volumes,
    // and so on, as the repeated fields of INLOC need. These are 5 x 4 x 4 = 80 of the record's
    // 108 bytes.
    for (double Tank::*value : {&Tank::height, &Tank::gross, &Tank::net, &Tank::water, &Tank::temp})
        for (const Tank &t : tanks())
            r += real(t.*value);
    return r + QByteArray("SIB-2.03", 8) + QByteArray("Q   ", 4);
}
}

namespace SampleStation {
// The figures fit together: the delivery takes tank 2 from 2000 to 6000, its live gross volume,
// and the period of tank 1 balances as 5600 + 4000 - 4600 = 5000. A change to one has to be
// carried through the others.
void apply(QVStationOptions &o)
{
    o.configuration = configuration();
    o.tables = tableDefinitions();
    const QByteArray status = inloc();
    // Overfill on tank 1 last night, high water on tank 3 this morning.
    const QByteArray alarms = at(22, 0, 16) + byte(1) + byte(2) + at(6, 30) + byte(3) + byte(3);
    // A delivery of 4000 into tank 2.
    const QByteArray deliveries = at(7, 45) + byte(2) + at(7) + at(7, 40) + real(2000) + real(6000) + real(1990) + real(5970)
                                  + real(17) + real(50.25) + real(15) + real(16);
    // A passed leak test of tank 1.
    const QByteArray leaks = at(3, 5) + byte(1) + at(1) + at(3) + real(0.02) + real(5000);
    // A line test of line 1.
    const QByteArray lines = at(5, 10) + byte(1) + at(5) + at(5, 10) + real(30) + real(0.05) + be(600, 4);
    // Yesterday's period of tank 1: 5600 at the start, 4000 delivered, 4600 sold.
    const QByteArray recon = at(0) + byte(1) + at(0, 0, 16) + at(0) + real(5600) + real(5580) + real(4000) + real(3980)
                             + real(4600) + real(4580) + real(5000) + real(4980) + real(0.5);
    // Table numbers in definition order, each with its records and record size.
    const QList<std::pair<QByteArray, int>> records = {{status, 108}, {alarms, 6}, {deliveries, 45}, {leaks, 21}, {lines, 25}, {recon, 49}};
    // The signature keeps its default of -1, so a collect is accepted whatever signature it
    // carries. The record size must match the bytes, or collect() would cut records in the wrong
    // places.
    for (int i = 0; i < records.size(); ++i) {
        QVStationOptions::Table t;
        t.records = records.at(i).first;
        t.recordSize = records.at(i).second;
        o.archives.insert(i + 1, t);
    }
}

// Start addresses with their bytes, in the form QVStation::poke() takes; the second entry covers
// 1301 and 1302.
QHash<quint16, QByteArray> memory()
{
    return {{82, QByteArray(1, '\0')}, {1301, QByteArray("\x0A\x05", 2)}};
}
}
