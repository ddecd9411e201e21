#include "SetupState.h"
#include <cstring>

namespace {
constexpr qsizetype kHead = 1 + 6 + 10; // SOH, command, date: the data begins at position 18
const QByteArray kDefaultDate = "0101010000";

QByteArray hexSingle(const QByteArray &decimal)
{
    bool ok = false;
    const float v = decimal.trimmed().toFloat(&ok);
    if (!ok) return decimal;
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return QByteArray::number(bits, 16).toUpper().rightJustified(8, '0');
}
}

bool SetupState::isSetCommand(const QByteArray &command)
{
    return command.size() >= 6 && (command[0] == 'S' || command[0] == 's');
}

QByteArray SetupState::inquiryOf(const QByteArray &setCommand) { return 'i' + setCommand.mid(1, 5); }

void SetupState::set(const QByteArray &setCommand, const QByteArray &current, const QByteArray &end)
{
    const QByteArray inquiry = inquiryOf(setCommand);
    QByteArray value = setCommand.mid(6);
    if (setCommand.mid(1, 3).toUpper() == "50E") value = hexSingle(value);
    QByteArray date = kDefaultDate;
    const qsizetype amps = current.lastIndexOf("&&");
    if (current.size() >= kHead && current.mid(1, 6) == inquiry) {
        date = current.mid(7, 10);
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
    for (char c : r) sum += static_cast<unsigned char>(c);
    r += QByteArray::number((0x10000u - (sum & 0xFFFFu)) & 0xFFFFu, 16).toUpper().rightJustified(4, '0');
    return r + end;
}
