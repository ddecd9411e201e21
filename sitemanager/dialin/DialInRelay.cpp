/*
 * Puts an outgoing connection on the dial-in socket: whatever held the line is closed first, then
 * a new socket connects while events keep running. Success hands it to adopt; failure discards it
 * and sets the listener going again.
 */
#include "DialInTcpListener.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

bool DialInTcpListener::OpenRelay(const QString &address, quint16 port, int timeoutMs, QString *error)
{
    closeSocket(QStringLiteral("The line was taken for a console relay of the web application."));
    auto *socket = new QTcpSocket(this);
    socket->connectToHost(address, port);
    const QDeadlineTimer deadline(timeoutMs);
    // connectToHost leaves the unconnected state at once, so meeting that state here means the
    // attempt has failed and the wait can end before the deadline.
    while (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState
           && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (socket->state() != QAbstractSocket::ConnectedState)
            QThread::msleep(10);
    }
    if (socket->state() == QAbstractSocket::ConnectedState) {
        adopt(socket);
        m_d.sCaller = QStringLiteral("%1 port %2 (console relay)").arg(address).arg(port);
        return true;
    }
    // An address that names no host is a failed connect; a refusal or the time-out is silent.
    if (error && socket->error() == QAbstractSocket::HostNotFoundError)
        *error = socket->errorString();
    socket->abort();
    socket->deleteLater();
    listenAgain();
    return false;
}
