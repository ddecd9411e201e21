#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

// One HTTP/1.x request head read from what a connection delivered so far: complete (its method,
// target, path, query and whether the client keeps the connection), still arriving, or broken (no
// request line, or a head longer than kMaxHead).
struct HttpRequest {
    enum State { Incomplete, Complete, Broken };
    State state = Incomplete;
    QByteArray method;
    QByteArray target;              // path and query, as sent
    QString path;                   // the target up to "?"
    QHash<QString, QString> query;  // key -> value, percent-decoded ("+" stays)
    bool keepAlive = false;         // HTTP/1.1 without "Connection: close", or HTTP/1.0 with "keep-alive"
    qsizetype headLength = 0;       // the bytes of the head, its empty line included

    static constexpr qsizetype kMaxHead = 16 * 1024;
    static HttpRequest parse(const QByteArray &data);
    // The servlet the path names: its last part, "_s" of the simulation paths dropped.
    QString servlet() const;
};

// An answer with its status line, type and length; "Connection: close" unless `keepAlive`.
QByteArray httpAnswer(int status, const QByteArray &contentType, const QByteArray &body, bool keepAlive);
