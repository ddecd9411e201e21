#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QString>

class QObject;
class QTcpSocket;

// One notice to a listener of this computer (a text on a connection of its own). The listeners
// look who is at the other end before they read, and a closed end has no owner any more: so the
// sender writes the text and leaves the closing to the listener, which closes once it has read.
namespace OneNotice {
// Blocking: connects, sends, and waits up to `ms` for the listener's close (a listener that does
// not close in that time still gets the text). True when the text went out; `error` says what
// failed otherwise.
bool send(const QHostAddress &host, quint16 port, const QByteArray &text, int ms = 5000, QString *error = nullptr);
// Without blocking, for a program in its event loop: a socket of its own (from `from` when not
// null) that sends once connected and deletes itself when the listener closes, on an error, or
// after `ms`.
QTcpSocket *sendLater(const QHostAddress &host, quint16 port, const QByteArray &text, int ms = 10000,
                      const QHostAddress &from = QHostAddress());
}
