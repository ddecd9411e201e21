#pragma once
#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Builds console replies from their fields, so tests write replies as data: framing, "&&", the
// checksum and the site's end characters are added here.
namespace ReplyBuilder {

inline const QByteArray kETX = QByteArray(1, '\x03');
inline const QByteArray kSOH = QByteArray(1, '\x01');

// The checksum a console writes: the 16-bit two's complement of the sum of the character codes.
quint16 checksumOf(const QByteArray &text);
QByteArray checksumText(quint16 checksum); // four upper-case hex digits

// End characters from the site's codes (a second code of 0 adds nothing).
QByteArray endString(int code1, int code2 = 0);

// Field texts.
QByteArray dec(qint64 value, int width);       // zero-padded decimal
QByteArray hex(quint32 value, int width);      // zero-padded upper-case hex
QByteArray single(float value);                // eight hex digits of an IEEE single
QByteArray text(const QByteArray &value, int width); // blank-padded or cut to width

// The answer to an "i" command: SOH, the command ("i" + group + code + item, e.g. "i20100"),
// the reply date YYMMDDHHmm, the data records, "&&", the checksum, the end characters.
struct Computer {
    QByteArray command = "i20100";
    QByteArray date = "0512311430";
    QByteArray data;
    QByteArray end = kETX;
    int checksumDelta = 0; // added to the right checksum, to build damaged replies
    QByteArray build() const;
};
QByteArray computer(const QByteArray &command, const QByteArray &data = QByteArray(),
                    const QByteArray &end = kETX, const QByteArray &date = "0512311430");

// The answer to an "I" command: SOH, a CR, the echoed command, then CR LF separated lines and
// the display-format end characters.
QByteArray display(const QByteArray &echo, const QList<QByteArray> &lines, const QByteArray &end = kETX);

// A model-M2 reply: SOH, the three-character echo, data, "9", the checksum, one end character.
struct M2 {
    QByteArray echo = "100";
    QByteArray data;
    QByteArray end = kETX;
    int checksumDelta = 0;
    QByteArray build() const;
};
QByteArray m2(const QByteArray &echo, const QByteArray &data = QByteArray(), const QByteArray &end = kETX);

}
