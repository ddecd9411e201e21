#pragma once
#include <QByteArray>
#include <QHash>

// The console's set-up values as set commands change them (--setup-state). A set command "S" or
// "s" + function (3) + item (2) + value makes the inquiry "i" + function + item answer the value
// next: the inquiry's reply keeps its head (SOH, command, date) and takes the value as its data,
// padded with blanks to the data it had. The reference temperature (function "50E") is sent as
// decimal text and answered as the eight hex digits of its single; a tank's test schedule
// (function "611", item the tank) is answered as i611 lays it out: the tank, then the fields of its
// test method.
class SetupState {
public:
    static bool isSetCommand(const QByteArray &command);
    static QByteArray inquiryOf(const QByteArray &setCommand);

    // The inquiry's answer from the state; empty when no set command changed it yet.
    QByteArray reply(const QByteArray &inquiry) const { return m_replies.value(inquiry); }
    // Takes a set command; `current` is the inquiry's answer before it (state or fixture; empty
    // when there is none), `end` the computer-format end characters.
    void set(const QByteArray &setCommand, const QByteArray &current, const QByteArray &end);

    // The console's answer to a set command it took: SOH, CR, the command, CR LF, the end; after
    // a computer-format "s" command SOH, its first six characters, a date, "&&", the checksum, the end.
    static QByteArray setAnswer(const QByteArray &setCommand, const QByteArray &end);
    // SOH + command + date + data + "&&" + checksum + end.
    static QByteArray computerReply(const QByteArray &command, const QByteArray &date, const QByteArray &data,
                                    const QByteArray &end);

private:
    QHash<QByteArray, QByteArray> m_replies;
};
