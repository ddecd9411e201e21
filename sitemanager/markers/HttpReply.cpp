/*
 * Reads one answer out of a byte buffer without keeping state between calls: while an answer is
 * incomplete, the caller passes the longer buffer again and parsing starts over at `from`. The
 * head is read first and decides how the end of the body is found: no body, chunks, a given length
 * or the end of the connection. Running out of data means Incomplete on an open connection and
 * Broken on a closed one, except where the close itself ends the body.
 */
#include "HttpReply.h"
#include <QByteArrayView>

namespace {
HttpReply broken()
{
    HttpReply r;
    r.state = HttpReply::Broken;
    return r;
}

// Finds `word` anywhere in the value, whatever its case, so it also matches inside a list such as
// "Keep-Alive, Upgrade".
bool containsWord(QByteArrayView value, QByteArrayView word)
{
    for (qsizetype i = 0; i + word.size() <= value.size(); ++i)
        if (value.sliced(i, word.size()).compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The chunked body from `from`; the offset after it, -1 while it is still arriving, -2 when it
// cannot be read.
qsizetype unchunk(const QByteArray &data, qsizetype from, QByteArray &body)
{
    // For "5\r\nhello\r\n0\r\n\r\n" the size line ends at 3, the data and its line end at 10, the
    // zero size line at 13 and the empty line at 15, which is returned.
    qsizetype at = from;
    for (;;) {
        const qsizetype eol = data.indexOf("\r\n", at);
        if (eol < 0)
            return -1;
        QByteArrayView sizeText = QByteArrayView(data).sliced(at, eol - at);
        // Anything after a semicolon is a chunk extension and is not part of the size.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
            sizeText = sizeText.first(semicolon);
        bool ok = false;
        // Sizes are hexadecimal: "1a" means 26 bytes. The limit is checked against the body so far
        // plus this chunk, before any data is waited for.
        const qlonglong size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || size > HttpReply::kMaxSize || body.size() + size > HttpReply::kMaxSize)
            return -2;
        at = eol + 2;
        if (size == 0) {
            // Trailer lines up to the empty line.
            for (;;) {
                const qsizetype end = data.indexOf("\r\n", at);
                if (end < 0)
                    return -1;
                if (end == at)
                    return end + 2;
                at = end + 2;
            }
        }
        // A chunk is taken only when its data and the line end behind it are there.
        if (data.size() < at + size + 2)
            return -1;
        body.append(data.constData() + at, size);
        at += size + 2;
    }
}
}

// `start` moves past interim answers while `from` stays, so the size covers them too. An
// incomplete result is a fresh HttpReply and carries no partial status or body.
HttpReply HttpReply::parse(const QByteArray &data, bool closed, qsizetype from)
{
    const QByteArrayView all(data);
    qsizetype start = from;
    for (;;) {
        const qsizetype headEnd = data.indexOf("\r\n\r\n", start);
        if (headEnd < 0)
            return closed || data.size() - from > kMaxSize ? broken() : HttpReply{};
        // The status line, then the header lines (each ends at a line feed; blanks around are dropped).
        qsizetype eol = data.indexOf('\n', start);
        // In a head with only a status line the first line feed belongs to the closing "\r\n\r\n",
        // behind headEnd, so the line is ended at headEnd.
        if (eol < 0 || eol > headEnd)
            eol = headEnd;
        const QByteArrayView first = all.sliced(start, eol - start).trimmed();
        const qsizetype blank = first.indexOf(' ');
        if (blank < 0 || !first.startsWith("HTTP/1."))
            return broken();
        QByteArrayView statusText = first.sliced(blank + 1).trimmed();
        // Cuts off the reason text, which may be missing: both "200 OK" and "200" give 200.
        if (const qsizetype end = statusText.indexOf(' '); end >= 0)
            statusText = statusText.first(end);
        bool ok = false;
        const int status = statusText.toInt(&ok);
        if (!ok)
            return broken();
        if (status >= 100 && status < 200) { // an interim answer; the real one follows
            start = headEnd + 4;
            continue;
        }
        HttpReply r;
        r.status = status;
        // HTTP/1.1 keeps the connection unless told otherwise, older versions do not; a Connection
        // header below overrides either.
        r.keepAlive = first.first(blank) == QByteArrayView("HTTP/1.1");
        qlonglong length = -1;
        bool chunked = false;
        for (qsizetype at = eol + 1; at < headEnd;) {
            qsizetype end = data.indexOf('\n', at);
            if (end < 0 || end > headEnd)
                end = headEnd;
            const QByteArrayView line = all.sliced(at, end - at).trimmed();
            at = end + 1;
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArrayView name = line.first(colon).trimmed();
            // Only three names matter; their lengths tell the others apart at once.
            if (name.size() != 14 && name.size() != 17 && name.size() != 10)
                continue;
            const QByteArrayView value = line.sliced(colon + 1).trimmed();
            if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
                length = value.toLongLong(&ok);
                // Without a usable length the start of the next answer is unknown, so the whole
                // reply is broken.
                if (!ok || length < 0 || length > kMaxSize)
                    return broken();
            } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
                chunked = containsWord(value, "chunked");
            } else if (name.compare("connection", Qt::CaseInsensitive) == 0) {
                if (containsWord(value, "close"))
                    r.keepAlive = false;
                else if (containsWord(value, "keep-alive"))
                    r.keepAlive = true;
            }
        }
        const qsizetype bodyStart = headEnd + 4;
        // These statuses have no body even if a length is given; waiting for one would swallow the
        // next answer.
        if (status == 204 || status == 304) {
            r.state = Complete;
            r.size = bodyStart - from;
        } else if (chunked) {
            // Tested before the length, so chunked coding wins when both headers are present.
            const qsizetype end = unchunk(data, bodyStart, r.body);
            if (end >= 0) {
                r.state = Complete;
                r.size = end - from;
            } else if (end == -2 || closed || data.size() - from > kMaxSize) {
                return broken();
            } else {
                return HttpReply{};
            }
        } else if (length >= 0) {
            if (data.size() - bodyStart >= length) {
                r.body = data.mid(bodyStart, length);
                r.state = Complete;
                // "HTTP/1.1 200 OK", "Content-Length: 2" and the body "ok" make a head of 38 bytes
                // with its line ends and a size of 40; the next answer starts 40 bytes after
                // `from`.
                r.size = bodyStart + length - from;
            } else if (closed) {
                return broken();
            } else {
                return HttpReply{};
            }
        } else {
            // No length: the body runs to the end of the connection.
            r.keepAlive = false;
            if (data.size() - bodyStart > kMaxSize)
                return broken();
            // Only the close shows that this body is whole.
            if (!closed)
                return HttpReply{};
            r.body = data.mid(bodyStart);
            r.state = Complete;
            r.size = data.size() - from;
        }
        return r;
    }
}
