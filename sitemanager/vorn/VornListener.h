#pragma once
#include "PeerGate.h"
#include "VornLink.h"
#include <QHostAddress>
#include <QList>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// The built-in status link: a TCP listener on loopback (on every interface when the setting
// Vorn\ListenerHost names the web application's host, which is then the one other peer served).
// Whom it serves is the `PeerGate`'s (logged under the listener's name, the `place`); of a sender
// whose end is closed already only the words of `wordsFromUnidentified` are taken. Each accepted
// connection delivers one notice: its first block of text (at most 4 KiB; nothing when it sends
// nothing within 10 s), without the blanks around it. The listener then closes the connection.
class VornListener : public VornLink {
    Q_OBJECT
public:
    explicit VornListener(const QString &place = QStringLiteral("wskVorn"), const QStringList &wordsFromUnidentified = {},
                          QObject *parent = nullptr);
    ~VornListener() override;
    bool listen(quint16 port, QString *error) override;
    void close() override;
    QString localAddress() const override;
    quint16 port() const;
    bool isListening() const;

    // The words taken from a sender that cannot be identified, on the status link and on the notice
    // port: they add a launch-status line, close the status box or change nothing.
    static QStringList statusWordsFromUnidentified();
    static QStringList noticeWordsFromUnidentified();

signals:
    // The notice as it came, untrimmed (before `notice`).
    void received(const QByteArray &raw);

private:
    void accept();
    bool allowed(const QHostAddress &peer) const;

    PeerGate m_gate;
    QTcpServer *m_server;
    QList<QHostAddress> m_hosts; // peers served besides loopback
};
