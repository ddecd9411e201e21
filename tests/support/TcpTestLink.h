#pragma once
#include "Link.h"
#include <QTcpSocket>

// A plain loopback TCP implementation of the link for integration tests against a console
// simulator (the product's own TCP transport is built separately).
class TcpTestLink : public Link {
public:
    TcpTestLink(QString host, quint16 port);
    void open() override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    LinkStatus status() const override { return m_status; }

private:
    QTcpSocket m_socket;
    QString m_host;
    quint16 m_port = 0;
    LinkStatus m_status = LinkStatus::Closed;
};

LinkFactory tcpTestLinkFactory(const QString &host, quint16 port);
