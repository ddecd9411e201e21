#pragma once
#include <QByteArray>

// One HTTP/1.x answer read from what a connection delivered so far: complete (with its status,
// body and whether the server keeps the connection), still arriving, or broken.
struct HttpReply {
    enum State { Incomplete, Complete, Broken };
    State state = Incomplete;
    int status = 0;
    QByteArray body;
    bool keepAlive = false;
    bool ok() const { return status >= 200 && status < 300; }

    static constexpr int kMaxSize = 1 << 20; // a longer answer is broken
    // `closed`: the server has closed the connection after `data`.
    static HttpReply parse(const QByteArray &data, bool closed);
};
