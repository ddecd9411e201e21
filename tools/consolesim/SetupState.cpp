/*
 * Builds console replies from set commands and keeps them by inquiry. set() derives the inquiry
 * from the command, converts the value for the two functions that are answered in another form
 * than they are sent, fits it to the earlier answer and stores a complete reply with checksum.
 * reply() then hands it back unchanged, end characters included, until another set command
 * replaces it.
 */
#include "SetupState.h"
#include <cstring>

namespace {
// 17 bytes, so the data starts at index 17 counted from zero.
constexpr qsizetype kHead = 1 + 6 + 10; // SOH, command, date: the data begins at position 18
const QByteArray kDefaultDate = "0101010000";

// Gives the IEEE 754 bits of the number in hex: "60" becomes "42700000". Text that is no number
// comes back as it was.
QByteArray hexSingle(const QByteArray &decimal)
{
    bool ok = false;
    const float v = decimal.trimmed().toFloat(&ok);
    if (!ok) return decimal;
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return QByteArray::number(bits, 16).toUpper().rightJustified(8, '0');
}

// The tank test schedule (function 611) comes as duration (2), rate (1), method (1), year (2),
// month (2), day (2), hour (2), minute (2), week (1), day of the week (1); the console reports it
// as the tank, duration, rate and method, then only the fields of its method.
QByteArray tankTestRecord(const QByteArray &tank, const QByteArray &v)
{
    // Padding to the full 16 characters keeps f.at(3) and the fields in range for a short value;
    // missing fields become blanks.
    const QByteArray f = v.leftJustified(16, ' ');
    const QByteArray year = f.mid(4, 2), month = f.mid(6, 2), day = f.mid(8, 2), time = f.mid(10, 4);
    const QByteArray week = f.mid(14, 1), dayOfWeek = f.mid(15, 1);
    // For tank "01" and value "0213260115233025" the method is 3, so the record is "01", "0213",
    // week "2", day "5" and time "2330": "010213252330".
    QByteArray record = tank + f.left(4);
    switch (f.at(3)) {
    case '1': return record + year + month + day + time;
    case '2': return record + month + week + dayOfWeek + time;
    case '3': return record + week + dayOfWeek + time;
    case '4': return record + dayOfWeek + time;
    case '5': return record + time;
    default: return record;
    }
}
}

bool SetupState::isSetCommand(const QByteArray &command)
{
    // Six characters are the letter, function and item; the value after them may be empty.
    return command.size() >= 6 && (command[0] == 'S' || command[0] == 's');
}

QByteArray SetupState::inquiryOf(const QByteArray &setCommand) { return 'i' + setCommand.mid(1, 5); }

void SetupState::set(const QByteArray &setCommand, const QByteArray &current, const QByteArray &end)
{
    const QByteArray inquiry = inquiryOf(setCommand);
    QByteArray value = setCommand.mid(6);
    if (setCommand.mid(1, 3).toUpper() == "50E") value = hexSingle(value);
    if (setCommand.mid(1, 3) == "611") value = tankTestRecord(setCommand.mid(4, 2), value);
    QByteArray date = kDefaultDate;
    const qsizetype amps = current.lastIndexOf("&&");
    // The date and width are taken over only from an answer to this very inquiry, compared with
    // case. Otherwise the default date stays and the value is not padded.
    if (current.size() >= kHead && current.mid(1, 6) == inquiry) {
        date = current.mid(7, 10);
        // With "&&" at index 37 the old data was 20 characters, so a shorter value is filled up to
        // 20; a longer one is not cut. A missing "&&" gives -1 and skips this.
        if (amps >= kHead) value = value.leftJustified(amps - kHead, ' ');
    }
    m_replies.insert(inquiry, computerReply(inquiry, date, value, end));
}

QByteArray SetupState::setAnswer(const QByteArray &setCommand, const QByteArray &end)
{
    if (setCommand.startsWith('s')) return computerReply(setCommand.left(6), kDefaultDate, QByteArray(), end);
    return '\x01' + QByteArray("\r") + setCommand + "\r\n" + end;
}

QByteArray SetupState::computerReply(const QByteArray &command, const QByteArray &date, const QByteArray &data,
                                     const QByteArray &end)
{
    QByteArray r = '\x01' + command + date + data + "&&";
    quint32 sum = 0;
    // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
    // subtract.
    for (char c : r) sum += static_cast<unsigned char>(c);
    // The checksum makes the 16-bit total zero: a sum of 0x0567 gives "FA99". The last mask turns
    // 0x10000 into 0000, and the end characters are not counted.
    r += QByteArray::number((0x10000u - (sum & 0xFFFFu)) & 0xFFFFu, 16).toUpper().rightJustified(4, '0');
    return r + end;
}
