#pragma once
#include "frmBrowser.h"
#include <QApplication>
#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// The web application's port: one page for "/page", a redirect for each path of `redirects` (to
// its address), an empty answer to anything else; each path asked for is kept.
struct OwnPages {
    QTcpServer server;
    QStringList paths;
    QByteArray page;
    QMap<QByteArray, QByteArray> redirects;
    OwnPages()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    QByteArray head = s->property("head").toByteArray() + s->readAll();
                    s->setProperty("head", head);
                    if (!head.contains("\r\n\r\n"))
                        return;
                    const QByteArray path = head.split(' ').value(1);
                    paths << QString::fromLatin1(path);
                    if (redirects.contains(path)) {
                        s->write("HTTP/1.1 302 Found\r\nLocation: " + redirects.value(path)
                                 + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
                    } else {
                        const QByteArray body = path == "/page" ? page : QByteArray();
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
};

// The web page window on the screen, if one is.
inline frmBrowser *shownBrowser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<frmBrowser *>(w); b && b->isVisible()) return b;
    return nullptr;
}
