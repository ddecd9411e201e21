#pragma once
#include <QByteArray>

// One HTTP/1.x answer read from what a connection delivered so far: complete (with its status,
// body and whether the server keeps the connection), still arriving, or broken. Answers to
// requests sent one after another on a connection follow each other: `size` says where the next
// one starts.
struct HttpReply {
    enum State { Incomplete, Complete, Broken };
    State state = Incomplete;
    int status = 0;
    QByteArray body;
    bool keepAlive = false;
    qsizetype size = 0; // bytes of a complete answer (interim answers before it included)
    bool ok() const { return status >= 200 && status < 300; }

    static constexpr int kMaxSize = 1 << 20; // a longer answer is broken
    // The answer that starts at `from`; `closed`: the server has closed the connection after `data`.
    static HttpReply parse(const QByteArray &data, bool closed, qsizetype from = 0);
};
