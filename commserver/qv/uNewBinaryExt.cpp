/*
 * Reads a station's configuration image packet by packet and writes each field as text to the data
 * store, using the rows of QVColumnsDef as the layout. ExtractData walks the packets,
 * ProcessPacket loads and checks one layout, DefineSubPacket picks keys and columns for a stretch
 * of bytes, and ProcessSubPacket writes its fields. Packet 1 settles the version by which later
 * packets are looked up, and packet 2 the tank count used for progress. ExtractDefsData is a
 * separate path that turns a table definition buffer into table and field records.
 */
#include "uNewBinaryExt.h"
#include "Clock.h"
#include "uBmpPacket.h"
#include "uExceptions.h"
#include "uQVValues.h"
#include "uStrings.h"
#include "unt_DateUtils.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <cmath>

using uStrings::Fmt;

namespace {
// Fields of these tables are not written, but ProcessSubPacket still steps over their bytes.
bool skippedTable(const QString &name)
{
    for (const char *s : {"Discontinued", "NotUsed", "Discard"})
        if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The rows written for a tank that the image did not hold.
const QList<std::pair<QString, QString>> &defaultTankRows()
{
    // Built once, on first use. The "A" of ManifoldGroupTank is not written as it stands:
    // fillMissingTanks puts the next letter in its place.
    static const QList<std::pair<QString, QString>> rows = [] {
        QList<std::pair<QString, QString>> r = {
            {"TankDiameter", "144.00"}, {"TankLength", "255.31"}, {"TankVolume", "18,000.00"}, {"TankFuelType", "0"},
            {"OverFillPercent", "90"}, {"ProductLowThreshold", "547.414978027344"}, {"TankStepValue", "9.00"}};
        for (int i = 1; i <= 16; ++i)
            r.append({QStringLiteral("TankChartVolume%1").arg(i), "0.00"});
        r += {{"TankHighWaterAlarm", "4.00"}, {"TankMaxWater", "4.00"}, {"ManifoldGroupTank", "A"}, {"GainByteInfo", ""},
              {"TransducerTop", "0.00"}, {"InitialWater", "0.00"}, {"FloatOffset", "0.00"},
              {"SoundVelocityAt20C", "1.16600000858307"}, {"LastCalibratedHeight", "0.00"}, {"SurfMove", "0.349999994039536"},
              {"SurfFilter", "0.100000001490116"}, {"SurfDelay", "30"}, {"MinDelR", "25.00"}, {"MinDel", "900.00"},
              {"MinDelWait", "600"}};
        for (int g = 1; g <= 3; ++g)
            for (int n = 1; n <= 7; ++n)
                r.append({QStringLiteral("AutoCoefGrp%1Num%2").arg(g).arg(n), "0.00"});
        return r;
    }();
    return rows;
}
}

TNewBinaryExtract::TNewBinaryExtract(const TDataStore &dataStore) : DS(dataStore) {}

void TNewBinaryExtract::writeConfig(const QString &object, const QString &index, const QString &property, const QString &value)
{
    DS.WriteConfigDataStore(object, index, property, value);
}

// Any exception from the store becomes false, so callers can treat an absent value as a normal
// answer.
bool TNewBinaryExtract::readConfig(const QString &object, const QString &index, const QString &property, QString &value)
{
    try {
        DS.ReadConfigDataStore(object, index, property, value);
        return true;
    } catch (...) {
        return false;
    }
}

// -1 stands for both a missing version and one that is not a number.
int TNewBinaryExtract::DBVersion()
{
    QString v;
    if (!readConfig(QStringLiteral("Stations"), QStringLiteral("0"), QStringLiteral("Version"), v))
        return -1;
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Also sets BufVersion, which later layout queries use. With 14 stored, 11 gives -99, 13 gives -1,
// 14 gives 0 and 15 gives 1; with nothing stored, 14 gives 2.
int TNewBinaryExtract::CompareVersion(int v)
{
    BufVersion = v;
    const int stored = DBVersion();
    if (v < 12)
        return -99;
    if (v < stored)
        return -1;
    if (stored == v)
        return 0;
    // Has to come before the last return, because a missing version (-1) would otherwise count as
    // an older one.
    if (stored == -1)
        return 2;
    return 1;
}

int TNewBinaryExtract::GetPacketCount()
{
    // The rounded term is 0 for packet numbers below 64 and 1 for 64 to 85, so the first kind
    // counts once and the second once per tank. With 8 tanks packet 5 adds 1 and packet 70 adds 1
    // * 7 + 1 = 8.
    static const QString sql = QStringLiteral(
        "select sum(round((PacketNumber / 64) - 0.499) * ? + 1) as PacketCount from QVColumnsDef "
        "where (FieldType = '#') and (? between StartVersion and EndVersion)");
    try {
        QSqlQuery q = m_db.run(sql, {m_tanks - 1, BufVersion});
        return q.next() ? q.value(0).toInt() : 0;
    } catch (Exception &e) {
        throw EFatalError(Fmt(QStringLiteral("Unable to process query %s!  [%s]\r  %s\r  %s"),
                              {QStringLiteral("qryPacketCount"), QStringLiteral("TNewBinaryExtract.GetPacketCount"), e.Message(), sql}));
    }
}

int TNewBinaryExtract::ConfigSize(const QByteArray &image)
{
    // The version is taken from byte 2 and the tank count from byte 7; an image of 8 bytes or
    // fewer has size 0.
    return image.size() <= 8 ? 0 : ExpectedSize(quint8(image[2]), quint8(image[7]));
}

int TNewBinaryExtract::ExpectedSize(int version, int tankCount)
{
    try {
        // Uses the same per-tank factor as GetPacketCount, times the packet length. With 4 tanks,
        // a packet 5 of 100 bytes and a packet 70 of 50 bytes give 100 + 4 * 50 + 2 = 302. When no
        // row matches, the sum is null and the result 0.
        QSqlQuery q = m_db.run(
                          QStringLiteral("select sum((round((PacketNumber / 64) - 0.499) * ? + 1) * FieldLength) + 2 as TotalSize "
                                         "from QVColumnsDef where (FieldType = '#') and (? between StartVersion and EndVersion)"),
                          {tankCount - 1, version});
        return q.next() ? q.value(0).toInt() : 0;
    } catch (Exception &e) {
        throw EFatalError(QStringLiteral("Unable to calculate expected configuration size!  [TNewBinaryExtract.ConfigSize]\r") + e.Message());
    }
}

quint16 TNewBinaryExtract::ConfigSignature(const QByteArray &image)
{
    quint16 s = Bmp::SignatureSeed;
    // Bytes behind the expected size do not count, and a short image is signed only as far as it
    // goes. The plain running value is returned, without Final.
    const int n = qMin<int>(ConfigSize(image), int(image.size()));
    for (int i = 0; i < n; ++i)
        s = Bmp::AddByte(s, quint8(image[i]));
    return s;
}

void TNewBinaryExtract::StoreConfigInfo(const QByteArray &image)
{
    const QString st = QStringLiteral("Stations"), zero = QStringLiteral("0");
    writeConfig(st, zero, QStringLiteral("ConfigChanged"), QStringLiteral("FALSE"));
    writeConfig(st, zero, QStringLiteral("LastChanged"), unt_DateUtils::FormatC(Clock::now()));
    writeConfig(st, zero, QStringLiteral("ChangedBy"), UserName);
    writeConfig(QStringLiteral("StationQVSetup"), zero, QStringLiteral("Signature"), QString::number(ConfigSignature(image)));
}

// Returns the field rows and, as a side effect, refills m_keys with the key rows ('*') of the same
// packet. The '#' row with the packet length is still in the result, and ProcessPacket takes it
// out. The order by offset and bit offset matters: ProcessSubPacket recognises fields that share a
// byte by comparing neighbours.
QList<TNewBinaryExtract::Column> TNewBinaryExtract::columns(int packet, int version)
{
    QList<Column> out;
    QSqlQuery q = m_db.run(
                      QStringLiteral("SELECT [Offset], [BitOffset], [FieldType], [FieldLength], [TableName], [FieldName] FROM [QVColumnsDef] "
                                     "WHERE [PacketNumber] = ? AND ? BETWEEN [StartVersion] AND [EndVersion] AND [FieldType] <> '*' "
                                     "AND COALESCE([TableName], '') <> 'NotUsed' ORDER BY [Offset], [BitOffset]"),
                      {packet, version});
    // A null bit offset becomes -1 and a null length becomes 1.
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).isNull() ? -1 : q.value(1).toInt(), q.value(3).isNull() ? 1 : q.value(3).toInt(),
                    q.value(2).toString(), q.value(4).toString(), q.value(5).toString()});
    m_keys.clear();
    QSqlQuery k = m_db.run(
                      QStringLiteral("SELECT [Offset], [FieldLength], [KeyFirstValue], [KeyLastValue], [TableName], [FieldName] FROM [QVColumnsDef] "
                                     "WHERE [PacketNumber] = ? AND ? BETWEEN [StartVersion] AND [EndVersion] AND [FieldType] = '*' ORDER BY [Offset]"),
                      {packet, version});
    while (k.next())
        m_keys.append({k.value(0).toInt(), k.value(1).isNull() ? 1 : k.value(1).toInt(), k.value(2).toInt(), k.value(3).toInt(),
                       k.value(5).toString()});
    return out;
}

void TNewBinaryExtract::ExtractData(const QByteArray &image)
{
    try {
        // Starting values until packets 1 and 2 have been read; they give OnNewPacket a first
        // total to report.
        m_tanks = 8;
        BufVersion = 255;
        m_expected = GetPacketCount();
        QVEndPacketFound = false;
        m_pos = 0;
        while (!QVEndPacketFound) {
            // Lets the application handle events during a long import, so other handlers can run
            // between two packets.
            QCoreApplication::processEvents();
            // An image cut short ends here instead of reading past its bytes.
            if (m_pos >= image.size())
                throw Exception(QStringLiteral("The configuration ends before its end packet."));
            // Only looked at here; ProcessPacket moves m_pos past the packet, number byte
            // included.
            const int n = quint8(image[m_pos]);
            try {
                if (n == 1) {
                    ProcessPacket(image, 1);
                    // The version is read back from the store after packet 1 has been processed,
                    // and the total is counted anew for it.
                    BufVersion = DBVersion();
                    m_expected = GetPacketCount();
                } else if (n == 2) {
                    ProcessPacket(image, 2);
                    QString t;
                    if (readConfig(QStringLiteral("StationQVSetup"), QStringLiteral("0"), QStringLiteral("TankConfig"), t))
                        m_tanks = t.trimmed().toInt();
                    m_expected = GetPacketCount();
                } else if (n >= 3 && n <= 85) {
                    ProcessPacket(image, n);
                } else if (n == 254) {
                    QVEndPacketFound = true;
                } else if (n == 255) {
                    // 255 is a filler of one byte between packets.
                    ++m_pos;
                } else {
                    throw Exception(Fmt(QStringLiteral("Packet is undefined. %d"), {n}));
                }
            } catch (Exception &e) {
                // The exception is caught by reference and rethrown with a bare throw, so the
                // packet number added here travels on with it.
                e.setMessage(e.Message() + QLatin1Char('\r') + Fmt(QStringLiteral("Packet #%d."), {n}));
                throw;
            }
        }
        // Reached only after the end packet. An image that fails earlier gets neither default
        // tanks nor a new signature and change time.
        fillMissingTanks();
        StoreConfigInfo(image);
    } catch (...) {
        throw EFatalError(QStringLiteral("Error parsing QV configuration to the database.  [BinaryExtract.ExtractData]\r")
                          + uExceptions::currentMessage());
    }
}

void TNewBinaryExtract::fillMissingTanks()
{
    const QString table = QStringLiteral("QVTankConfig");
    // 64 is the character before 'A', so with no tank present the first one filled in gets A.
    int highest = 64;
    int tank = 1;
    for (; tank <= 8; ++tank) {
        QString v;
        // The first tank without a group ends the search, and the second loop goes on from that
        // same number. If tanks 1 and 2 hold A and B, tanks 3 to 8 get the default rows with
        // groups C to H.
        if (!readConfig(table, QString::number(tank), QStringLiteral("ManifoldGroupTank"), v))
            break;
        if (!v.isEmpty())
            highest = qMax(highest, int(v.at(0).unicode()));
    }
    for (; tank <= 8; ++tank) {
        const QString index = QString::number(tank);
        writeConfig(table, index, QStringLiteral("TankNumber"), index);
        for (const auto &[field, value] : defaultTankRows()) {
            if (field == QLatin1String("ManifoldGroupTank"))
                writeConfig(table, index, field, QString(QChar(++highest)));
            else
                writeConfig(table, index, field, value);
        }
    }
}

void TNewBinaryExtract::ProcessPacket(const QByteArray &image, int n)
{
    try {
        if (OnNewPacket)
            OnNewPacket(n, m_expected);
        // -1 means the packet states no length, and the comparison with the layout is then left
        // out.
        int actual = -1, header = 1;
        if (n == 1) {
            actual = 2;
        } else if (BufVersion > 11) {
            if (m_pos + 2 >= image.size())
                throw Exception(QStringLiteral("The packet header runs past the configuration."));
            // From version 12 on, the number byte is followed by the length, high byte first: 03
            // 00 2A is packet 3 with 42 bytes. The length includes these three header bytes.
            actual = (quint8(image[m_pos + 1]) << 8) | quint8(image[m_pos + 2]);
            header = 3;
        }
        // FilterPacket
        const QString tag = QStringLiteral("  [TNewBinaryExtract.FilterPacket]");
        m_columns = columns(n, BufVersion);
        if (m_columns.isEmpty())
            throw Exception(Fmt(QStringLiteral("Packet #%0:d is undefined for version %1:d!"), {n, BufVersion}) + tag);
        int expected = -1;
        // The '#' row is no field: its length is that of the whole packet, header included.
        for (const Column &c : m_columns)
            if (c.FieldType == QLatin1String("#")) {
                expected = c.FieldLength;
                break;
            }
        if (expected < 0)
            throw Exception(Fmt(QStringLiteral("Packet #%0:d has no expected packet length for version %1:d!"), {n, BufVersion}) + tag);
        if (actual >= 0 && actual != expected)
            throw Exception(Fmt(QStringLiteral("Expected packet length %0:d doesn't match actual packet length %1:d for version %d!"),
                                {expected, actual, BufVersion}) + tag);
        // Taken out so that the length row is not rendered as data.
        m_columns.erase(std::remove_if(m_columns.begin(), m_columns.end(), [](const Column &c) { return c.FieldType == QLatin1String("#"); }),
                        m_columns.end());
        if (m_columns.isEmpty())
            throw Exception(Fmt(QStringLiteral("Packet #%0:d has no field definitions for version %1:d!"), {n, BufVersion}) + tag);
        if (m_pos + expected > image.size())
            throw Exception(Fmt(QStringLiteral("Packet #%0:d runs past the end of the configuration!"), {n}));
        m_pos += header;
        // Offsets in the layout rows count from here, behind the header.
        const int dataStart = m_pos;
        int remaining = expected - header;
        int recordOffset = 0;
        // DefineSubPacket returns at least 1, so the loop ends; recordOffset is passed by
        // reference and moved on by ProcessSubPacket.
        while (remaining > 0) {
            const int length = DefineSubPacket(n, recordOffset, remaining);
            ProcessSubPacket(image, n, dataStart, recordOffset, length);
            remaining -= length;
        }
        // Set from the packet length and not from the fields read, so bytes without a field cannot
        // shift the next packet. A packet of 45 bytes starting at 100 has dataStart 103 and ends
        // at 103 + 45 - 3 = 145.
        m_pos = dataStart + expected - header;
    } catch (...) {
        throw Exception(QStringLiteral("Could not process the packet.  [TBinaryExt.ProcessPacket]\r") + uExceptions::currentMessage());
    }
}

// Chooses the next stretch of the packet, starting at offset o, along with its keys and columns,
// and returns its length. Key rows at exactly o make it a repeating block as long as the first key
// row says; at most two keys are used.
int TNewBinaryExtract::DefineSubPacket(int n, int o, int remaining)
{
    QList<KeyRow> here;
    for (const KeyRow &k : m_keys)
        if (k.Offset == o)
            here.append(k);
    m_keyCount = int(qMin<qsizetype>(2, here.size()));
    int length = remaining;
    if (m_keyCount > 0) {
        length = here[0].FieldLength;
        m_key[0] = {here[0].FieldName, here[0].First, here[0].First, here[0].Last};
        if (m_keyCount > 1)
            m_key[1] = {here[1].FieldName, here[1].First, here[1].First, here[1].Last};
    } else if (n >= 64) {
        // Packets from 64 on without key rows are tank packets, keyed by TankNumber from 1 to 8.
        // ProcessSubPacket replaces the number when the data holds a field of that name.
        m_keyCount = 1;
        m_key[0] = {QStringLiteral("TankNumber"), 1, 1, 8};
    } else {
        // Unkeyed bytes reach up to the next key block: with o at 0 and a key row at offset 20 the
        // length is 20. The first match is the nearest, because m_keys is ordered by offset.
        for (const KeyRow &k : m_keys)
            if (k.Offset > o) {
                length = k.Offset - o;
                break;
            }
    }
    // A key block that claims more than the packet holds would read past it.
    length = qBound(1, length, remaining);
    m_subColumns.clear();
    // For a repeating block these columns describe one record, and ProcessSubPacket goes through
    // them again for the next.
    for (const Column &c : m_columns)
        if (c.Offset >= o && c.Offset < o + length)
            m_subColumns.append(c);
    return length;
}

// The index text used by the store: "0" without keys, "3" for one key, "3;2" for two.
QString TNewBinaryExtract::keyText() const
{
    if (m_keyCount == 0)
        return QStringLiteral("0");
    if (m_keyCount == 1)
        return QString::number(m_key[0].Current);
    return QStringLiteral("%1;%2").arg(m_key[0].Current).arg(m_key[1].Current);
}

// The second key runs fastest. With both starting at 1 and the second ending at 2, the order is
// 1;1, 1;2, 2;1, 2;2. The first key is not held to its Last; the length of the block ends the
// repetition.
void TNewBinaryExtract::nextKey()
{
    if (m_keyCount == 0)
        return;
    if (m_keyCount == 1 || m_key[1].Current >= m_key[1].Last) {
        m_key[1].Current = m_key[1].First;
        ++m_key[0].Current;
    } else {
        ++m_key[1].Current;
    }
}

// Turns the raw bytes of a field into the text to be stored, by the type letter in either case. D
// and T read the same kind of seconds value and keep just the date or just the time, while H holds
// an hour byte and a minute byte. An unknown letter throws.
QString TNewBinaryExtract::render(const Column &c, const QByteArray &b) const
{
    const QString t = c.FieldType.toUpper();
    if (t == QLatin1String("A") || t == QLatin1String("B") || t == QLatin1String("N") || t == QLatin1String("P"))
        return uQVValues::BytesText(b);
    if (t == QLatin1String("I"))
        return QString::number(uQVValues::BigEndian(b));
    if (t == QLatin1String("D"))
        return uQVValues::StationSeconds(double(quint32(uQVValues::BigEndian(b)))).toString(QStringLiteral("yyyy-MM-dd"));
    if (t == QLatin1String("T"))
        return uQVValues::StationSeconds(double(quint32(uQVValues::BigEndian(b)))).toString(QStringLiteral("HH:mm:ss"));
    if (t == QLatin1String("H"))
        return QTime(uQVValues::ByteAt(b, 0), uQVValues::ByteAt(b, 1), 0).toString(QStringLiteral("HH:mm:ss"));
    if (t == QLatin1String("L"))
        return uQVValues::Bit(uQVValues::ByteAt(b, 0), c.BitOffset) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (t == QLatin1String("F")) {
        double v = uQVValues::StationFloat(b);
        // Two fields are stored as twice the station's value, the second also rounded to two
        // decimals: 0.1034 * 200 is 20.68, rounded to 21 and stored as 0.21.
        if (c.FieldName.compare(QLatin1String("TankDiameter"), Qt::CaseInsensitive) == 0)
            v *= 2;
        else if (c.FieldName.compare(QLatin1String("CutoffPFLeakRate"), Qt::CaseInsensitive) == 0)
            v = std::nearbyint(v * 200) / 100;
        return QString::number(v, 'g', 15);
    }
    throw Exception(Fmt(QStringLiteral("Datatype '%s' is not yet supported!"), {c.FieldType}));
}

// Goes through the columns again and again until the stretch is used up, moving to the next key
// after each record. With 20 bytes and two columns of 2 bytes each, a record takes 4 bytes, so
// five records are written under five keys.
void TNewBinaryExtract::ProcessSubPacket(const QByteArray &image, int n, int dataStart, int &recordOffset, int length)
{
    int left = length;
    try {
        if (m_subColumns.isEmpty()) {
            // Bytes no row describes: passed over.
            recordOffset += length;
            return;
        }
        int row = 0;
        while (left > 0) {
            const Column &c = m_subColumns.at(row);
            try {
                const int at = dataStart + recordOffset;
                // The tank number in the data overrides the counted key. It is set before keyText
                // is called, so this field and those after it go under the right tank.
                if (n >= 64 && m_keyCount > 0 && c.FieldName.compare(m_key[0].Name, Qt::CaseInsensitive) == 0)
                    m_key[0].Current = quint8(image.at(at));
                if (!skippedTable(c.TableName)) {
                    if (at + c.FieldLength > image.size())
                        throw Exception(QStringLiteral("The field runs past the configuration."));
                    writeConfig(c.TableName, keyText(), c.FieldName, render(c, image.mid(at, c.FieldLength)));
                }
            } catch (...) {
                // Adds the layout row to the message, because the error alone does not tell which
                // field was being read.
                throw Exception(uExceptions::currentMessage() + Fmt(QStringLiteral("\r%s:\t%d\r%s:\t%d\r%s:\t%d\r%s:\t%s\r%s:\t%s"),
                                                                     {QStringLiteral("Offset"), c.Offset, QStringLiteral("BitOffset"), c.BitOffset,
                                                                      QStringLiteral("FieldLength"), c.FieldLength, QStringLiteral("TableName"),
                                                                      c.TableName, QStringLiteral("FieldName"), c.FieldName}));
            }
            // At least 1, so a row of length 0 cannot keep the loop from ending.
            const int step = qMax(1, c.FieldLength);
            // Last column of the record: step over it, take the next key and start again with the
            // first column.
            if (row + 1 >= m_subColumns.size()) {
                left -= step;
                recordOffset += step;
                if (m_keyCount == 0 && left > 0) {
                    // Without keys nothing repeats: bytes after the last row read (a "NotUsed"
                    // field) are passed over, not read again as the first fields.
                    recordOffset += left;
                    left = 0;
                }
                nextKey();
                row = 0;
            } else if (m_subColumns.at(row + 1).Offset != c.Offset) {
                left -= step;
                recordOffset += step;
                ++row;
            } else {
                // Columns at the same offset are bits of one byte, so the position stays. In a
                // stretch of a single byte each bit belongs to a key of its own: eight bit rows
                // with a key starting at 1 are written under 1 to 8.
                if (length == 1)
                    nextKey();
                ++row;
            }
        }
    } catch (...) {
        throw Exception(QStringLiteral("Could not process the sub-packet.  [TBinaryExt.ProcessSubPacket]\r")
                        + Fmt(QStringLiteral("Packet size = %d"), {length}) + QLatin1Char('\r') + uExceptions::currentMessage());
    }
}

void TNewBinaryExtract::ExtractDefsData(const QByteArray &buffer)
{
    // Last record numbers by table name. They are read before ClearDefDataStore empties the
    // definitions and put back below, so a table that keeps its name keeps its position.
    QHash<QString, quint32> kept;
    try {
        quint8 count = 0;
        DS.ReadTableDefNumTables(count);
        // The counter is an int because a quint8 could never pass a count of 255.
        for (int i = 1; i <= count; ++i) {
            quint8 fields = 0;
            TTableRec t;
            try {
                // A table that cannot be read is left out of kept and starts again at 0.
                DS.ReadTableDefDataStore(quint8(i), fields, t);
                kept.insert(t.TableName, t.LastRecordNumber);
            } catch (...) {
            }
        }
        DS.ClearDefDataStore();
        int pos = 0;
        int tables = 0;
        struct RangeError {};
        auto byteAt = [&](int p) -> quint8 {
            // Ends the parsing when the buffer stops in the middle of a table, instead of reading
            // past it.
            if (p < 0 || p >= buffer.size())
                throw RangeError{};
            return quint8(buffer[p]);
        };
        // A zero byte where a table name would start ends the list.
        while (pos < buffer.size() && buffer[pos] != '\0') {
            QCoreApplication::processEvents();
            try {
                // Each table has a signature of its own. Reading through take makes it cover every
                // byte of the definition, closing zeros included.
                quint16 sig = Bmp::SignatureSeed;
                auto take = [&]() {
                    const quint8 b = byteAt(pos++);
                    sig = Bmp::AddByte(sig, b);
                    return b;
                };
                auto takeText = [&]() {
                    QByteArray t;
                    for (quint8 b = take(); b != 0; b = take())
                        t += char(b);
                    return QString::fromLatin1(t);
                };
                ++tables;
                TTableRec t;
                t.TableNumber = quint8(tables);
                t.TableName = takeText();
                for (int i = 0; i < 4; ++i)
                    t.TableSize = (t.TableSize << 8) | take();
                t.TimeType = take();
                QByteArray into, interval;
                for (int i = 0; i < 3; ++i)
                    into += char(take());
                for (int i = 0; i < 3; ++i)
                    interval += char(take());
                t.TPTimeInto = float(uQVValues::LowBytesDouble(into));
                t.TPInterval = float(uQVValues::LowBytesDouble(interval));
                int fieldNo = 0;
                for (quint8 type = take(); type != 0; type = take()) {
                    const QString name = takeText();
                    const int repeat = (take() << 8) | take();
                    // A repeated field becomes separate numbered fields: "Temp" with a repeat of 3
                    // gives Temp1, Temp2 and Temp3, while a repeat of 1 keeps the plain name.
                    for (int k = 1; k <= repeat; ++k) {
                        TFieldRec f;
                        f.TableNumber = t.TableNumber;
                        f.FieldNumber = quint8(++fieldNo);
                        f.FieldType = type;
                        f.FieldName = repeat >= 2 ? name + QString::number(k) : name;
                        DS.WriteFieldDefDataStore(f);
                    }
                }
                // A table without fields gets a single TimeStamp field that carries the table's
                // time type.
                if (fieldNo == 0) {
                    TFieldRec f;
                    f.TableNumber = t.TableNumber;
                    f.FieldNumber = 1;
                    f.FieldType = t.TimeType;
                    f.FieldName = QStringLiteral("TimeStamp");
                    DS.WriteFieldDefDataStore(f);
                }
                // Set after the zero that closes the field list has been read, since that byte is
                // part of the signature.
                t.TableSignature = sig;
                t.LastRecordNumber = kept.value(t.TableName, 0);
                // Written last, so a table whose definition breaks off gets no table record.
                DS.WriteTableDefDataStore(t);
                if (OnIncTableCount)
                    OnIncTableCount();
            } catch (RangeError &) {
                // Leaves the loop over the tables without an error; the tables completed before
                // stay, and OnDefComplete is still called.
                break;
            }
        }
    } catch (...) {
        const QString m = uExceptions::currentMessage();
        // Called on failure too, so whoever waits for the end of the import is told in both cases.
        if (OnDefComplete)
            OnDefComplete();
        throw EFatalError(QStringLiteral("Error adding table definitions to the database.  [BinaryExtract.ExtractDefsData]\r") + m);
    }
    if (OnDefComplete)
        OnDefComplete();
}
