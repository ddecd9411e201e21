#pragma once
#include "VornLink.h"
#include <QHostAddress>
#include <QList>

class QTcpServer;
class QTcpSocket;

// The built-in status link: a TCP listener on loopback (on every interface when the setting
// Vorn\ListenerHost names the web application's host, which is then the one other peer served).
// A connection from this computer is served only when its other end is a process of this
// program's user; another's is logged (under the listener's name, the `place`) and closed before
// anything is read. Each accepted connection delivers one notice: the text it sent until it
// closed or ended its sending side (at most 4 KiB, at most 10 s), without the blanks around it.
class VornListener : public VornLink {
    Q_OBJECT
public:
    explicit VornListener(const QString &place = QStringLiteral("wskVorn"), QObject *parent = nullptr);
    ~VornListener() override;
    bool listen(quint16 port, QString *error) override;
    void close() override;
    QString localAddress() const override;
    quint16 port() const;

signals:
    // The notice as it came, untrimmed (before `notice`).
    void received(const QByteArray &raw);

private:
    void accept();
    bool allowed(const QHostAddress &peer) const;
    bool fromOwnUser(const QTcpSocket &socket) const;

    QString m_place;
    QTcpServer *m_server;
    QList<QHostAddress> m_hosts; // peers served besides loopback
};
