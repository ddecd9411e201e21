/*
 * Delivers one text over a TCP connection of its own, blocking in send and driven by the event
 * loop in sendLater. Both leave the connection open after writing and discard what arrives, until
 * the listener closes or the time runs out.
 */
#include "OneNotice.h"
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>

namespace OneNotice {
bool send(const QHostAddress &host, quint16 port, const QByteArray &text, int ms, QString *error)
{
    QTcpSocket s;
    s.connectToHost(host, port);
    const auto failed = [&s, error](const char *what) {
        if (error)
            *error = QLatin1String(what) + s.errorString();
        s.abort();
        return false;
    };
    // `ms` limits each wait separately, not the whole call: with 5000, connecting and waiting for
    // the close may take up to five seconds each.
    if (!s.waitForConnected(ms))
        return failed("no listener: ");
    s.write(text);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(ms))
            return failed("the text did not go out: ");
    // The listener reads and closes; nothing comes back. One that is late still gets the text:
    // the end closes without a reset.
    const QDeadlineTimer deadline(ms);
    while (s.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // At least 1 ms, in case the deadline passes between the loop's test and this call.
        s.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        s.readAll();
    }
    s.close();
    return true;
}

QTcpSocket *sendLater(const QHostAddress &host, quint16 port, const QByteArray &text, int ms, const QHostAddress &from)
{
    // It has no parent; the deleteLater calls below free it, so a caller must not count on the
    // returned pointer staying valid.
    auto *s = new QTcpSocket;
    if (!from.isNull())
        s->bind(from);
    QObject::connect(s, &QTcpSocket::connected, s, [s, text] {
        s->write(text);
        s->flush();
    });
    QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    QObject::connect(s, &QTcpSocket::errorOccurred, s, &QObject::deleteLater);
    // With the socket as context, the timer's call is dropped if the socket has already been
    // deleted.
    QTimer::singleShot(ms, s, [s] {
        s->close();
        s->deleteLater();
    });
    s->connectToHost(host, port);
    return s;
}
}
