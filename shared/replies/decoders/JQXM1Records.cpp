// The JQX-M1 family's record replies: auto-dial ports and alarms, security codes, and the
// display-format meter events and meter map.
#include "JQXM1SetUpCommands.h"
#include "JQXM1Fields.h"
#include <QList>
#include <algorithm>
#include <cstring>

namespace decoders {
namespace JQXM1SetUpCommands {
using namespace fields;
namespace {

// Records of a port number (2 digits) and a value; the member ends with the value of
// AutoDialPort, or of the last record when that port is not in the reply.
// A stop is logged under the calling parser's name.
template <class F>
void portRecords(const QByteArray &reply, qint32 endPosition, int valueWidth, F store,
                 const char *parser = __builtin_FUNCTION())
{
    trapped(
        [&] {
            for (qint32 pos = 18; pos < endPosition && utilities::CharCodeAt(reply, pos) != '&'; pos += 2 + valueWidth) {
                const qint16 port = number(reply, pos, 2);
                store(pos + 2);
                if (port == model().AutoDialPort) break;
            }
        },
        parser);
}

bool isDialOutCategory(int c) { return c == 2 || c == 18 || c == 19 || c == 20; }

bool isDialOutType(int t)
{
    switch (t) {
    case 2: case 3: case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 27: return true;
    default: return false;
    }
}

qint16 whole(QByteArrayView field)
{
    bool ok = false;
    const int v = field.toInt(&ok);
    if (!ok || v < -32768 || v > 32767) throw utilities::FieldError("not a number");
    return qint16(v);
}

// The lines of a reply as NextLine cuts them, read in place: up to the first CR (two characters
// go when a CR LF stands anywhere in the rest), else up to the first LF, else the rest.
class ReplyLines {
public:
    explicit ReplyLines(QByteArrayView text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    QByteArrayView next()
    {
        const QByteArrayView rest = m_text.sliced(m_pos);
        const qsizetype cr = rest.indexOf('\r');
        if (cr >= 0) {
            if (m_crlf == kUnknown || (m_crlf >= 0 && m_crlf < m_pos))
                m_crlf = m_text.indexOf(QByteArrayView("\r\n"), m_pos);
            m_pos += cr + (m_crlf >= 0 ? 2 : 1);
            return rest.first(cr);
        }
        const qsizetype lf = rest.indexOf('\n');
        if (lf >= 0) {
            m_pos += lf + 1;
            return rest.first(lf);
        }
        m_pos = m_text.size();
        return rest;
    }

private:
    static constexpr qsizetype kUnknown = -2;
    QByteArrayView m_text;
    qsizetype m_pos = 0;
    qsizetype m_crlf = kUnknown; // the first CR LF at or after the position; -1 when none is left
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The fields of a meter map row: the row's ends trimmed of white space (a "*" counting as a
// blank), then the texts between blanks and "*"s. The first five go to `f`; gives the count.
int rowFields(QByteArrayView line, QByteArrayView (&f)[5])
{
    qsizetype b = 0, e = line.size();
    while (b < e && (isSpace(line[b]) || line[b] == '*')) ++b;
    while (e > b && (isSpace(line[e - 1]) || line[e - 1] == '*')) --e;
    int n = 0;
    for (qsizetype i = b; i < e;) {
        if (line[i] == ' ' || line[i] == '*') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < e && line[i] != ' ' && line[i] != '*') ++i;
        if (n < 5) f[n] = line.sliced(start, i - start);
        ++n;
    }
    return n;
}
} // namespace

void ParseAutoDialPhoneNumber(const QByteArray &reply, qint32 endPosition)
{
    portRecords(reply, endPosition, 20, [&](qint32 pos) { model().AutoDialPhoneNumber = text(reply, pos, 20); });
}

void ParseAutoDial526(const QByteArray &reply, qint32 endPosition)
{
    portRecords(reply, endPosition, 2, [&](qint32 pos) { model().AutoDialRetries = number(reply, pos, 2); });
}

void ParseAutoDial527(const QByteArray &reply, qint32 endPosition)
{
    portRecords(reply, endPosition, 2, [&](qint32 pos) { model().AutoDialRetryDelay = number(reply, pos, 2); });
}

void ParseAutoDialAlarms(const QByteArray &reply, qint32)
{
    trapped([&] {
        JQXM1Members &m = model();
        m.AutoDialAlarmCount.fill(0);
        m.AutoDialPort = number(reply, 18, 2);
        const QByteArray countText = utilities::Mid(reply, 20, 2);
        bool ok = false;
        const int records = countText.toInt(&ok, 16);
        if (countText.size() != 2 || !ok) throw utilities::FieldError("record count is not hexadecimal");
        qint32 pos = 22;
        for (int i = 0; i < records; ++i, pos += 8) {
            const qint16 category = number(reply, pos, 2);
            const qint16 type = number(reply, pos + 2, 2);
            const qint16 port = number(reply, pos + 4, 2);
            const qint16 enabled = number(reply, pos + 6, 2);
            if (enabled != 1 || !isDialOutCategory(category) || !isDialOutType(type)) continue;
            if (port < 1 || port > 7) throw utilities::FieldError("port out of range");
            qint16 &n = m.AutoDialAlarmCount[port - 1];
            if (n >= 14) throw utilities::FieldError("more than 14 dial-out alarms for one port");
            m.AutoDialAlarms[port - 1][n] = DialOutAlarm{category, type};
            ++n;
        }
    });
}

void ParseSecurityCodes(const QByteArray &reply, qint32)
{
    trapped([&] {
        JQXM1Members &m = model();
        const bool comm1 = utilities::HexFieldValue(reply, 6, 2) == 1;
        const bool enabled = number(reply, 18, 1) == 1;
        const QString code = text(reply, 19, 6);
        (comm1 ? m.Comm1SecurityEnabled : m.Comm2SecurityEnabled) = enabled;
        (comm1 ? m.Comm1SecurityCode : m.Comm2SecurityCode) = code;
    });
}

void ParseMeterEvents(const QByteArray &reply, qint32)
{
    trapped([&] {
        std::array<QString, 6> &events = model().MeterEvents;
        for (int i = 1; i <= 5; ++i) events[i].clear();
        qsizetype pos = 0;
        for (int crs = 0; crs < 6; ++crs) {
            const qsizetype cr = reply.indexOf('\r', pos);
            if (cr < 0) return;
            pos = cr + 1;
        }
        for (;;) {
            const qsizetype cr = reply.indexOf('\r', pos);
            if (cr < 0) return;
            QByteArray line = reply.mid(pos, cr - pos);
            if (line.startsWith('\n')) line.remove(0, 1); // the LF of a CR LF pair
            if (line.size() < 4) return;
            for (int i = 5; i >= 2; --i) events[i] = events[i - 1];
            events[1] = QString::fromLatin1(line);
            pos = cr + 1;
        }
    });
}

void ParseMeterMap(const QByteArray &reply, qint32)
{
    trapped([&] {
        JQXM1Members &m = model();
        std::memset(m.MeterMapCells.data(), 0, sizeof m.MeterMapCells);
        ReplyLines lines(reply);
        for (;;) {
            if (lines.atEnd()) return; // no "----" line: the map stays cleared
            if (lines.next().contains("----")) break;
        }
        for (;;) {
            const QByteArrayView line = lines.next();
            // An empty line, or the reply's end characters after the last row, end the map.
            if (line.isEmpty() || (lines.atEnd() && std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x20; })))
                return;
            // The fields are the texts between blanks; a "*" after a field counts as a blank.
            QByteArrayView f[5];
            const int n = rowFields(line, f);
            if (n < 5) throw utilities::FieldError("meter map row of fewer than five fields");
            const qint16 first = whole(f[2]);
            const qint16 second = whole(f[3]);
            const qint16 value = f[4].contains('X') ? qint16(99) : whole(f[4]);
            if (first < 0 || first > 99 || second < -1 || second > 99) throw utilities::FieldError("meter map index out of range");
            if (second != -1) m.MeterMap(first, second) = value;
        }
    });
}

QByteArray NextLine(QByteArray &text)
{
    const qsizetype cr = text.indexOf('\r');
    if (cr >= 0) {
        const QByteArray line = text.left(cr);
        text.remove(0, cr + (text.contains("\r\n") ? 2 : 1));
        return line;
    }
    const qsizetype lf = text.indexOf('\n');
    if (lf >= 0) {
        const QByteArray line = text.left(lf);
        text.remove(0, lf + 1);
        return line;
    }
    QByteArray line = text;
    text.clear();
    return line;
}

QByteArray CollapseBlanks(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && out.endsWith(' ')) continue;
        out += c;
    }
    return out;
}

}
}
