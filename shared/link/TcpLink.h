#pragma once
#include "Link.h"
#include "PieceCollector.h"
#include "SocketErrors.h"
#include <QTcpSocket>
#include <QTimer>

// A console on TCP/IP (the site's TCPAddress and TCPPort). open() returns at once; Open follows
// the connect, or Closed with kSocketRefused or kSocketTimeout (the connect time-out, or a host
// that cannot be found). Pieces are handed on through the last end string received.
class TcpLink : public Link {
    Q_OBJECT
public:
    TcpLink(QString address, quint16 port, int connectTimeoutSeconds, QObject *parent = nullptr);

    void open() override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    LinkStatus status() const override { return m_status; }
    // Closes and connects again (after a reply time-out).
    void reopen() override;
    void setReplyEnds(const QList<QByteArray> &ends, bool passThrough) override;

    QString address() const { return m_address; }
    quint16 port() const { return m_port; }

private:
    void connectSocket(const QString &tag, const QString &what);
    void socketError(QAbstractSocket::SocketError error);
    void connectTimedOut();
    // The connect (or re-connect) ended in the error state.
    void connectFailed();
    void setStatus(LinkStatus status);

    QTcpSocket m_socket;
    QString m_address;
    quint16 m_port = 0;
    LinkStatus m_status = LinkStatus::Closed;
    PieceCollector m_collector;
    SocketWatch m_watch; // how an established connection ended
    QTimer m_connectTimer;
    bool m_reconnecting = false; // the connect under way is a re-connect
    QByteArray m_pending;        // written while connecting
    bool m_closedHere = true;    // closed by close() (or never opened), not by the peer or an error
};
