#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>

// The message the library path sends: header block and body, CR LF line ends (libcurl doubles
// leading dots itself). Every header value is kept on one line.
namespace Mailvex {

struct MimeParts {
    QByteArray fromName;
    QByteArray fromAddress;
    QList<QByteArray> to;
    QList<QByteArray> cc;
    QByteArray replyTo;
    QByteArray subject;
    QByteArray charset;
    bool eightBit = false;
    QByteArray body;
    QDateTime date;
    QByteArray messageIdDomain; // the right side of a new Message-ID
    QByteArray messageId;       // the Message-ID as given; empty: a new one
};

QByteArray OneLine(const QByteArray &text);
// "name" <address> with the name as a quoted string; <address> alone without a name.
QByteArray Mailbox(const QByteArray &name, const QByteArray &address);
QByteArray BuildMimeMessage(const MimeParts &parts);

} // namespace Mailvex
