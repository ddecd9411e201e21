#pragma once
#include <QByteArray>
#include <QObject>

class PtyPort;
class QTcpSocket;

// One line to a client: a TCP connection or a pseudo-terminal.
class SimChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void write(const QByteArray &bytes) = 0;
    // Ends the line once the bytes written so far have reached the client.
    virtual void hangUp() = 0;
    // Much of what was written has not reached the client yet.
    virtual bool backlogged() const { return false; }

signals:
    void received(const QByteArray &bytes);
    void peerLeft();   // the client closed its end (the line may come back: pseudo-terminal)
    void closed();     // the line is gone for good
};

class TcpChannel : public SimChannel {
    Q_OBJECT
public:
    explicit TcpChannel(QTcpSocket *socket, QObject *parent = nullptr);
    void write(const QByteArray &bytes) override;
    void hangUp() override;
    bool backlogged() const override;

private:
    QTcpSocket *m_socket;
};

class PtyChannel : public SimChannel {
    Q_OBJECT
public:
    explicit PtyChannel(PtyPort *port, QObject *parent = nullptr);
    void write(const QByteArray &bytes) override;
    void hangUp() override;
    bool backlogged() const override;

private:
    PtyPort *m_port;
};
