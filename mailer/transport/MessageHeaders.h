#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The Date: and Message-ID: values that every message carries (RFC 5322, 3.3 and 3.6.4).
namespace MailTransport {

// "Thu, 17 Dec 2026 11:05:00 +0100": English names whatever the locale, the zone as an offset.
QByteArray RfcDateTime(const QDateTime &when);
// A new "<unique@domain>"; the domain keeps only the letters, digits, '-' and '.' that a
// dot-atom allows ("ombrix.invalid" when nothing is left).
QByteArray NewMessageId(const QString &domain);
// "<unique@domain>" for a given unique part (letters, digits, '.' and '-' kept), the domain kept as above.
QByteArray StableMessageId(const QString &unique, const QString &domain);

} // namespace MailTransport
