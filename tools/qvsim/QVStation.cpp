/*
 * Plays the station end of a packet protocol. receive() cuts the bytes into frames, packet()
 * undoes the escapes, checks the signature and tells repeats, continuations, swaps and upload data
 * from new requests, and header() carries out a request. Replies run through answer(),
 * sendChunk(), build() and emitPacket(), where the configured faults are applied. One packet from
 * the client brings at most one back, so the rest of a long reply waits in m_chunks until the
 * client asks for it.
 */
#include "QVStation.h"
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>

namespace {
constexpr quint8 BA = 0xBA, BB = 0xBB, BC = 0xBC;

// The old low byte moves up; the new low byte is the old one rotated left by one bit plus the old
// high byte, modulo 256: 0xAAAA becomes 0xAAFF.
quint16 rotate(quint16 s)
{
    const quint8 hi = quint8(s >> 8), lo = quint8(s);
    return quint16((lo << 8) | quint8(quint8((lo << 1) | (lo >> 7)) + hi));
}
// The byte is added without a carry into the high half: 1 added to 0xAAAA gives 0xAA00.
quint16 add(quint16 s, quint8 b)
{
    s = rotate(s);
    return quint16((s & 0xFF00) | quint8(quint8(s) + b));
}
// Finds the two bytes that, fed through add() after the message, bring the signature to 0: for
// 0xAA00 they are 0x56 and 0x00.
quint16 finish(quint16 s)
{
    const quint16 t = rotate(s);
    return quint16((quint8(0 - quint8(t)) << 8) | quint8(0 - quint8(t >> 8)));
}
// These three values have a meaning of their own on the line, so as data they go out as 0xBC and
// the byte plus 0x20: 0xBB becomes BC DB.
void escapeInto(QByteArray &out, quint8 b)
{
    if (b >= BA && b <= BC) {
        out += char(BC);
        out += char(b + 0x20);
    } else {
        out += char(b);
    }
}
quint16 word(const QList<quint8> &d, int i) { return i + 1 < d.size() ? quint16((d[i] << 8) | d[i + 1]) : 0; }
constexpr int kClientBuffer = 232; // the client's own buffer, 58 x 4
}

QVStation::QVStation(QVStationOptions options) : m_opt(std::move(options)) {}

bool QVStation::openRecord(const QString &file)
{
    if (file.isEmpty())
        return true;
    m_record.setFileName(file);
    return m_record.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void QVStation::record(const QByteArray &line)
{
    if (m_record.isOpen()) {
        m_record.write(line + '\n');
        m_record.flush();
    }
}

// Tells whether the current reply gets this fault and uses up one of its count: 2 hits two replies
// and stops at 0, while -1 is never counted down.
int QVStation::takeFault(QHash<int, int> &table)
{
    auto it = table.find(m_exchangeType);
    if (it == table.end() || it.value() == 0)
        return 0;
    if (it.value() > 0)
        --it.value();
    return 1;
}

void QVStation::receive(const QByteArray &bytes)
{
    for (char c : bytes) {
        const auto b = quint8(c);
        // One 0xBA may both close a frame and open the next. Bytes before the first one are
        // dropped, and an unfinished frame stays in m_frame for the next call.
        if (b == BA) {
            if (m_inFrame && !m_frame.isEmpty())
                packet(m_frame);
            m_frame.clear();
            m_inFrame = true;
        } else if (m_inFrame) {
            m_frame += c;
        }
    }
}

void QVStation::packet(const QByteArray &frame)
{
    // rawMark is set only for an unescaped 0xBB, the end of a message; a data byte of that value
    // arrives escaped and must not end it.
    QList<Value> v;
    for (qsizetype i = 0; i < frame.size(); ++i) {
        auto b = quint8(frame[i]);
        if (b == BC && i + 1 < frame.size())
            v.append({quint8(quint8(frame[++i]) - 0x20), false});
        else
            v.append({b, b == BB});
    }
    if (v.size() < 3)
        return;
    quint16 s = 0xAAAA;
    for (int i = 0; i < v.size() - 2; ++i)
        s = add(s, v[i].b);
    const quint16 f = finish(s);
    if (v[v.size() - 2].b != quint8(f >> 8) || v[v.size() - 1].b != quint8(f)) {
        record("rx bad-signature");
        return; // noise: the client times out and resends
    }
    const quint8 flags = v[v.size() - 3].b;
    const int pn = flags & 3;
    QList<Value> content = v.mid(0, v.size() - 3 - ((flags & 0x04) ? 1 : 0));
    if (m_opt.silentAfter >= 0 && m_answered >= m_opt.silentAfter) {
        record("rx silent");
        return;
    }
    // A repeated number gets the stored reply, without running the request twice or moving on in
    // m_chunks. m_exchangeType is unchanged, so a count of 2 in lose also swallows the reply to
    // the first repeat.
    if (pn == m_lastPn && !m_lastReply.isEmpty()) {
        record("rx repeat pn=" + QByteArray::number(pn));
        m_pn = pn;
        emitPacket(m_lastReply, 0xFF); // the same reply again
        return;
    }
    m_lastPn = pn;
    m_pn = pn;
    // An empty packet without 0x10 fetches the next chunk of a reply; any other empty packet is a
    // swap or a close and throws the remaining chunks away.
    if (content.isEmpty() && !(flags & 0x10) && !m_chunks.isEmpty()) {
        record("rx continuation pn=" + QByteArray::number(pn));
        sendChunk();
        return;
    }
    if (content.isEmpty()) {
        const bool close = flags & 0x08;
        m_exchangeType = 0;
        record(QByteArray(close ? "rx close" : "rx swap") + " pn=" + QByteArray::number(pn));
        m_chunks.clear();
        bareAck();
        return;
    }
    if (flags & 0x14) {
        header(pn, content);
        return;
    }
    // Data of an upload.
    QByteArray hex;
    bool mark = false;
    for (const Value &x : content) {
        if (x.rawMark) {
            mark = true;
            break;
        }
        m_upload += char(x.b);
        hex += char(x.b);
    }
    record("rx upload-data pn=" + QByteArray::number(pn) + " bytes=" + QByteArray::number(hex.size()) + (mark ? " end" : ""));
    if (mark)
        answer(4, QByteArray(1, '\0'));
    else
        bareAck();
    // The image replaces the configuration only when the final fragment is complete, so an upload
    // that breaks off leaves the old one in place.
    if (mark && m_uploadLast) {
        m_opt.configuration = m_upload;
        m_uploading = false;
    }
}

void QVStation::header(int pn, const QList<Value> &content)
{
    QList<quint8> d;
    bool mark = false;
    for (const Value &x : content) {
        if (x.rawMark) {
            mark = true;
            break;
        }
        d.append(x.b);
    }
    if (d.size() < 9)
        return;
    const int type = d[0];
    m_exchangeType = type;
    const quint16 dest = word(d, 1), security = word(d, 7);
    const QList<quint8> data = d.mid(9);
    QByteArray hex;
    for (quint8 b : data)
        hex += QByteArray::number(b, 16).rightJustified(2, '0');
    record("rx header pn=" + QByteArray::number(pn) + " type=" + QByteArray::number(type) + " trans="
           + QByteArray::number(((d[5] & 0x0F) << 8) | d[6]) + " data=" + hex.left(64));
    // A request for another address gets no reply at all, while a wrong security code is answered
    // with status 1.
    if (dest != m_opt.address)
        return;
    m_chunks.clear();
    if (security != m_opt.security) {
        answer(type, QByteArray(1, '\x01'));
        return;
    }
    QByteArray reply(1, '\0');
    // With an image of 2500 bytes and fragments of 1000, fragments 0 and 1 carry the 0x80 "more"
    // bit, 2 holds the last 500 bytes, and 3 gives status 9. Fragment 0 of an empty image is still
    // answered, with no bytes.
    auto fragmentOf = [&](const QByteArray &image, int frag) {
        const int from = frag * m_opt.fragmentSize;
        if (from > image.size() || (from == image.size() && frag > 0)) {
            reply[0] = 9;
            return;
        }
        const bool more = from + m_opt.fragmentSize < image.size();
        reply += char(((frag >> 8) & 0x7F) | (more ? 0x80 : 0));
        reply += char(frag & 0xFF);
        reply += image.mid(from, m_opt.fragmentSize);
    };
    switch (type) {
    case 3:
        if (word(data, 0) == 1000 && data.size() >= 8) {
            // Six bytes, most significant first, in 1/100000 s since 1990: 500000 is five seconds.
            // Only the difference from the computer's clock is kept, so the station's clock goes
            // on running.
            qint64 v = 0;
            for (int i = 2; i < 8; ++i)
                v = (v << 8) | data[i];
            const QDateTime epoch(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC);
            reply += clockBytes(); // the clock as it was
            m_opt.clockOffsetSecs = v / 100000 - epoch.secsTo(QDateTime::currentDateTimeUtc());
        } else {
            reply += clockBytes();
        }
        break;
    case 5: fragmentOf(m_opt.configuration, word(data, 1)); break;
    case 14: fragmentOf(m_opt.tables, word(data, 0)); break;
    case 4: {
        const int frag = word(data, 1) & 0x7FFF;
        if (frag == 0)
            m_upload.clear();
        m_uploading = true;
        m_uploadLast = !(data.value(1) & 0x80);
        for (int i = 3; i < data.size(); ++i)
            m_upload += char(data[i]);
        record("rx upload-fragment " + QByteArray::number(frag) + (m_uploadLast ? " last" : " more") + " bytes="
               + QByteArray::number(data.size() - 3) + (mark ? " end" : ""));
        // Without the end mark the rest of the fragment follows in data packets, and packet()
        // gives the answer when the mark comes.
        if (!mark) {
            bareAck();
            return;
        }
        if (m_uploadLast) {
            m_opt.configuration = m_upload;
            m_uploading = false;
        }
        break;
    }
    case 12: {
        const quint32 addr = (quint32(word(data, 0)) << 16) | word(data, 2);
        for (int i = 6; i < data.size(); ++i)
            m_memory[(addr + quint32(i - 6)) & 0xFFFF] = data[i];
        break;
    }
    case 13: {
        const quint32 addr = (quint32(word(data, 0)) << 16) | word(data, 2);
        const int len = word(data, 4);
        for (int i = 0; i < len && i < 200; ++i)
            reply += char(m_memory[(addr + quint32(i)) & 0xFFFF]);
        break;
    }
    case 7: break;
    case 9: reply = collect(data); break;
    default: reply[0] = 2; break;
    }
    answer(type, reply);
}

// A collect: table number, signature and first record; the answer holds the records from there
// (at most recordsPerReply) and a last byte saying whether more follow.
QByteArray QVStation::collect(const QList<quint8> &data)
{
    const int table = word(data, 1), signature = word(data, 3);
    const quint32 first = (quint32(word(data, 5)) << 16) | word(data, 7);
    const auto it = m_opt.archives.constFind(table);
    if (it == m_opt.archives.constEnd())
        return QByteArray(2, '\0');
    if (it->signature >= 0 && it->signature != signature)
        return QByteArray(1, '\x07');
    // qMax prevents a division by zero, and an incomplete last record is not counted. With 50
    // records and 20 per reply, first = 20 sends 20 and says more follow; first = 40 sends 10 and
    // says none do.
    const qint64 total = it->records.size() / qMax(1, it->recordSize);
    if (qint64(first) >= total)
        return QByteArray(2, '\0');
    const int count = int(qMin<qint64>(m_opt.recordsPerReply, total - first));
    QByteArray out(1, '\0');
    out += char(table >> 8);
    out += char(table);
    for (int s = 24; s >= 0; s -= 8)
        out += char(first >> s);
    out += char(count >> 8);
    out += char(count);
    out += it->records.mid(qsizetype(first) * it->recordSize, qsizetype(count) * it->recordSize);
    out += char(qint64(first) + count < total ? 1 : 0);
    return out;
}

QByteArray QVStation::clockBytes() const
{
    const QDateTime epoch(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 v = (epoch.secsTo(QDateTime::currentDateTimeUtc()) + m_opt.clockOffsetSecs) * 100000;
    QByteArray out(6, '\0');
    for (int i = 5; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xFF);
    return out;
}

void QVStation::answer(int type, const QByteArray &data)
{
    QByteArray msg;
    if (!m_opt.status.isEmpty()) {
        // A status notification first, as its own message.
        msg += char(1);
        for (quint8 b : {quint8(0xFF), quint8(0xFE), quint8(m_opt.address >> 8), quint8(m_opt.address), quint8(0x80), quint8(0)})
            escapeInto(msg, b);
        for (char c : m_opt.status)
            escapeInto(msg, quint8(c));
        msg += char(BB);
        m_opt.status.clear();
    }
    ++m_transaction;
    const quint8 head[7] = {quint8(type), 0xFF, 0xFE, quint8(m_opt.address >> 8), quint8(m_opt.address),
                            quint8(0x80 | ((m_transaction >> 8) & 0x0F)), quint8(m_transaction)};
    for (quint8 b : head)
        escapeInto(msg, b);
    for (char c : data)
        escapeInto(msg, quint8(c));
    msg += char(BB);
    // Cut into packets that fit the client's buffer with their trailer.
    m_chunks.clear();
    // The trailer takes at most 7 bytes: buffer size, flags, two signature bytes that may each be
    // escaped, and the closing 0xBA.
    const int room = kClientBuffer - 8;
    qsizetype at = 0;
    while (at < msg.size()) {
        qsizetype n = std::min<qsizetype>(room, msg.size() - at);
        // 0xBC occurs in msg only as the first half of a pair, the second half being 0xDA to 0xDC,
        // so looking at the last byte is enough.
        if (quint8(msg[at + n - 1]) == BC && at + n < msg.size())
            --n; // keep an escape pair together
        m_chunks.append(msg.mid(at, n));
        at += n;
    }
    sendChunk();
}

void QVStation::sendChunk()
{
    if (m_chunks.isEmpty()) {
        bareAck();
        return;
    }
    const QByteArray body = m_chunks.takeFirst();
    emitPacket(body, quint8(0x10 | (m_chunks.isEmpty() ? 0 : 0x08)));
}

void QVStation::bareAck() { emitPacket(QByteArray(), 0x10); }

QByteArray QVStation::build(const QByteArray &bodyIn, quint8 flags, bool withBufferSize) const
{
    QByteArray body = bodyIn;
    quint16 s = 0xAAAA;
    // The body is already escaped, but the signature counts the plain values, so each pair is
    // undone here for the sum.
    for (qsizetype i = 0; i < body.size(); ++i) {
        auto b = quint8(body[i]);
        if (b == BC && i + 1 < body.size())
            b = quint8(quint8(body[++i]) - 0x20);
        s = add(s, b);
    }
    if (withBufferSize) {
        flags |= 0x04;
        body += char(63);
        s = add(s, 63);
    }
    s = add(s, flags);
    body += char(flags);
    const quint16 f = finish(s);
    escapeInto(body, quint8(f >> 8));
    escapeInto(body, quint8(f));
    body += char(BA);
    return body;
}

void QVStation::emitPacket(const QByteArray &body, quint8 flags)
{
    // 0xFF asks for a resend; real flags are 0x10 or 0x18. The faults below change only the copy
    // in out, so m_lastReply stays intact for a repeat.
    if (flags != 0xFF) {
        m_lastBody = body;
        m_lastFlags = flags;
        m_lastWithSize = !m_sentBufferSize;
        m_sentBufferSize = true;
        m_lastReply = build(body, quint8(flags | m_pn), m_lastWithSize);
    }
    ++m_answered;
    QByteArray out = m_lastReply;
    if (takeFault(m_opt.lose)) {
        record("tx lost");
        return;
    }
    if (takeFault(m_opt.corrupt)) {
        // The byte before the closing 0xBA belongs to the signature. A flip that lands on a
        // framing value, as 0xBD to 0xBC, would upset the framing instead, so 0x11 takes its
        // place.
        out[out.size() - 2] = char(quint8(out[out.size() - 2]) ^ 0x01);
        if (quint8(out[out.size() - 2]) >= BA && quint8(out[out.size() - 2]) <= BC)
            out[out.size() - 2] = char(0x11);
        record("tx corrupt");
    } else if (takeFault(m_opt.wrongNumber)) {
        // Built anew so that the signature is right and only the number is wrong: 3 becomes 0.
        out = build(m_lastBody, quint8(m_lastFlags | ((m_pn + 1) & 3)), m_lastWithSize);
        record("tx wrong-number");
    } else {
        record("tx pn=" + QByteArray::number(m_pn) + " bytes=" + QByteArray::number(out.size()));
    }
    if (write)
        write(out);
}
