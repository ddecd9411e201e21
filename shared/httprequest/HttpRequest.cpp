/*
 * Parses the head of an HTTP request and builds answers. The parser keeps nothing between calls:
 * the caller passes all bytes received so far and tries again with more while the state is
 * Incomplete. The other fields are filled only when it is Complete, and headLength then tells
 * where the bytes after the head begin.
 */
#include "HttpRequest.h"
#include <QList>
#include <QUrl>

namespace {
HttpRequest broken()
{
    HttpRequest r;
    r.state = HttpRequest::Broken;
    return r;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Error";
    }
}
}

HttpRequest HttpRequest::parse(const QByteArray &data)
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    // Past the limit the request counts as broken, so a head that does not end is not awaited
    // forever.
    if (end < 0)
        return data.size() > kMaxHead ? broken() : HttpRequest{};
    if (end + 4 > kMaxHead)
        return broken();
    const QList<QByteArray> lines = data.left(end).split('\n');
    // Splitting at the line feed leaves a carriage return, which the trimming removes. Two blanks
    // in a row yield an empty fourth part and so a broken request.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || first[0].isEmpty() || !first[1].startsWith('/') || !first[2].startsWith("HTTP/1."))
        return broken();
    HttpRequest r;
    r.state = Complete;
    r.method = first[0];
    r.target = first[1];
    r.headLength = end + 4;
    bool close = false, keep = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "connection")
            continue;
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        // Collects over repeated Connection lines; where both words occur, close wins.
        close = close || value.contains("close");
        keep = keep || value.contains("keep-alive");
    }
    r.keepAlive = first[2] == "HTTP/1.1" ? !close : keep && !close;
    const qsizetype q = r.target.indexOf('?');
    r.path = QString::fromLatin1(q < 0 ? r.target : r.target.left(q));
    if (q >= 0)
        for (const QByteArray &pair : r.target.mid(q + 1).split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            // Splits at the first "=" and lets a later key replace an earlier one: "a=1&b&a=2"
            // gives a as "2" and b as empty.
            r.query.insert(QUrl::fromPercentEncoding(eq < 0 ? pair : pair.left(eq)),
                           eq < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(eq + 1)));
        }
    return r;
}

// "/vornSimWebApp/run_s" gives "run", while "/other/run_s" keeps its ending. A path that ends in
// "/" gives an empty name.
QString HttpRequest::servlet() const
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.startsWith(QLatin1String("/vornSimWebApp/")) && name.endsWith(QLatin1String("_s")))
        name.chop(2);
    return name;
}

QByteArray httpAnswer(int status, const QByteArray &contentType, const QByteArray &body, bool keepAlive)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\nContent-Type: " + contentType
           + "\r\nContent-Length: " + QByteArray::number(body.size())
           + (keepAlive ? QByteArray("\r\n\r\n") : QByteArray("\r\nConnection: close\r\n\r\n")) + body;
}
