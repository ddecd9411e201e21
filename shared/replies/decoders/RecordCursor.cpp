#include "RecordCursor.h"

namespace decoders {
namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Optional blanks in front, an optional sign, then digits only.
bool isDecimalField(const QByteArray &f)
{
    int i = 0;
    while (i < f.size() && f.at(i) == ' ') ++i;
    if (i < f.size() && (f.at(i) == '-' || f.at(i) == '+')) ++i;
    if (i >= f.size()) return false;
    for (; i < f.size(); ++i)
        if (f.at(i) < '0' || f.at(i) > '9') return false;
    return true;
}

bool isHexField(const QByteArray &f)
{
    if (f.isEmpty()) return false;
    for (char c : f)
        if (!isHex(c)) return false;
    return true;
}

} // namespace

void fail(const char *what) { throw utilities::FieldError(what); }

int checkedTank(int tank)
{
    if (tank < 0 || tank > 32) fail("tank number out of range");
    return tank;
}

RecordCursor::RecordCursor(const QByteArray &reply, qint32 start, qint32 end)
    : pos(start), m_reply(reply), m_end(end), m_limit(end)
{
    if (m_limit > qint32(reply.size()) + 1) m_limit = qint32(reply.size()) + 1;
    // With two end characters the end position is the second "&": the data stops before the first.
    if (m_limit >= 2 && m_limit <= reply.size() && reply.at(m_limit - 2) == '&' && reply.at(m_limit - 1) == '&')
        --m_limit;
}

bool RecordCursor::atEnd() const
{
    return pos >= m_end || pos >= m_limit || utilities::CharCodeAt(m_reply, pos) == '&';
}

void RecordCursor::need(int width) const
{
    if (pos < 1 || width < 0 || qint64(pos) + width > m_limit) fail("field past the end of the data");
}

int RecordCursor::dec(int width)
{
    need(width);
    if (!isDecimalField(m_reply.mid(pos - 1, width))) fail("not a decimal field");
    qint16 v = 0;
    pos += utilities::ReadIntValField(m_reply, pos, width, v);
    return v;
}

int RecordCursor::hex(int width)
{
    need(width);
    const QByteArray f = m_reply.mid(pos - 1, width);
    if (!isHexField(f)) fail("not a hexadecimal field");
    bool ok = false;
    const qint64 v = f.toLongLong(&ok, 16);
    if (!ok || v > 32767) fail("hexadecimal field out of range");
    pos += width;
    return int(v);
}

int RecordCursor::hexStatus(int width)
{
    need(width);
    if (!isHexField(m_reply.mid(pos - 1, width))) fail("not a hexadecimal field");
    qint16 v = 0;
    pos += utilities::ReadHexField(m_reply, pos, width, v);
    return v;
}

qint32 RecordCursor::hexLong(int width)
{
    need(width);
    const QByteArray f = m_reply.mid(pos - 1, width);
    if (!isHexField(f)) fail("not a hexadecimal field");
    bool ok = false;
    const quint64 v = f.toULongLong(&ok, 16);
    if (!ok) fail("hexadecimal field out of range");
    pos += width;
    return qint32(quint32(v)); // the low 32 bits, as the console's 32-bit value
}

double RecordCursor::single()
{
    need(8);
    const QByteArray f = m_reply.mid(pos - 1, 8);
    // A leading "?" or blank is the console's mark of a value it does not have (reads 0).
    if (!isHexField(f) && f.at(0) != '?' && f.at(0) != ' ') fail("not an IEEE single field");
    double v = 0;
    pos += utilities::ReadHexSingle(m_reply, pos, v);
    return v;
}

double RecordCursor::real(int width)
{
    need(width);
    if (!isDecimalField(m_reply.mid(pos - 1, width))) fail("not a decimal field");
    double v = 0;
    pos += utilities::ReadRealField(m_reply, pos, width, v);
    return v;
}

QByteArray RecordCursor::dateText()
{
    need(10);
    const QByteArray f = m_reply.mid(pos - 1, 10);
    pos += 10;
    return f;
}

QDateTime RecordCursor::date() { return utilities::ParseResponseDate(dateText()); }

QByteArray RecordCursor::text(int width)
{
    need(width);
    const QByteArray f = m_reply.mid(pos - 1, width);
    pos += width;
    return f;
}

int RecordCursor::flag()
{
    need(1);
    const char c = m_reply.at(pos - 1);
    if (c < '0' || c > '9') fail("not a flag digit");
    ++pos;
    return c == '0' ? 0 : -1;
}

void RecordCursor::skip(int width)
{
    need(width);
    pos += width;
}

}
