#include "HttpReply.h"
#include <QList>

namespace {
HttpReply broken()
{
    HttpReply r;
    r.state = HttpReply::Broken;
    return r;
}

// The chunked body from `from`; false while it is still arriving, `bad` when it cannot be read.
bool unchunk(const QByteArray &data, int from, QByteArray &body, bool &bad)
{
    int at = from;
    for (;;) {
        const int eol = data.indexOf("\r\n", at);
        if (eol < 0)
            return false;
        bool ok = false;
        const QByteArray sizeText = data.mid(at, eol - at).split(';').value(0).trimmed();
        const qlonglong size = sizeText.toLongLong(&ok, 16);
        if (!ok || size < 0 || size > HttpReply::kMaxSize) {
            bad = true;
            return false;
        }
        at = eol + 2;
        if (size == 0) {
            // Trailer lines up to the empty line.
            for (;;) {
                const int end = data.indexOf("\r\n", at);
                if (end < 0)
                    return false;
                if (end == at)
                    return true;
                at = end + 2;
            }
        }
        if (data.size() < at + size + 2)
            return false;
        body += data.mid(at, int(size));
        at += int(size) + 2;
    }
}
}

HttpReply HttpReply::parse(const QByteArray &data, bool closed)
{
    int start = 0;
    for (;;) {
        const int headEnd = data.indexOf("\r\n\r\n", start);
        if (headEnd < 0)
            return closed || data.size() > kMaxSize ? broken() : HttpReply{};
        const QList<QByteArray> lines = data.mid(start, headEnd - start).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.size() < 2 || !first[0].startsWith("HTTP/1."))
            return broken();
        bool ok = false;
        const int status = first[1].toInt(&ok);
        if (!ok)
            return broken();
        if (status >= 100 && status < 200) { // an interim answer; the real one follows
            start = headEnd + 4;
            continue;
        }
        HttpReply r;
        r.status = status;
        r.keepAlive = first[0] == "HTTP/1.1";
        qlonglong length = -1;
        bool chunked = false;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower(), value = line.mid(colon + 1).trimmed().toLower();
            if (name == "content-length") {
                length = value.toLongLong(&ok);
                if (!ok || length < 0 || length > kMaxSize)
                    return broken();
            } else if (name == "transfer-encoding")
                chunked = value.contains("chunked");
            else if (name == "connection") {
                if (value.contains("close"))
                    r.keepAlive = false;
                else if (value.contains("keep-alive"))
                    r.keepAlive = true;
            }
        }
        const int bodyStart = headEnd + 4;
        if (status == 204 || status == 304) {
            r.state = Complete;
        } else if (chunked) {
            bool bad = false;
            if (unchunk(data, bodyStart, r.body, bad))
                r.state = Complete;
            else if (bad || closed || data.size() > kMaxSize)
                return broken();
        } else if (length >= 0) {
            if (data.size() - bodyStart >= length) {
                r.body = data.mid(bodyStart, int(length));
                r.state = Complete;
            } else if (closed)
                return broken();
        } else {
            // No length: the body runs to the end of the connection.
            r.keepAlive = false;
            if (data.size() - bodyStart > kMaxSize)
                return broken();
            if (closed) {
                r.body = data.mid(bodyStart);
                r.state = Complete;
            }
        }
        return r;
    }
}
