/*
 * Sends commands to the station through TextCom and checks the replies. SendNRVCommand adds a
 * checksum, verifies the one in the reply and strips the framing, while SendZtCommand adds none
 * and relies on the echoed command.
 */
#include "uNRVTextInterface.h"
#include "Clock.h"
#include "StringTable.h"
#include "uComManager.h"
#include "uExceptions.h"
#include "unt_ComModule.h"

namespace {
const QByteArray kSOH(1, '\x01');

void debugTime(const QString &what, const QDateTime &start)
{
    if (!GCurrentComModule)
        return;
    const double secs = start.msecsTo(Clock::now()) / 1000.0;
    GCurrentComModule->AddStatus(QStringLiteral("%1 %2 seconds.").arg(what, QLocale::system().toString(secs, 'f', 2)), stDebug);
}
}

TNRVCommand::TNRVCommand() : m_crc(std::make_unique<TCRC>()) {}
TNRVCommand::~TNRVCommand() = default;

QString TNRVCommand::CreateCRC(const QByteArray &text) const
{
    // Gives four upper-case hex digits with leading zeros, so 0x1A3 becomes "01A3".
    return QStringLiteral("%1").arg(m_crc->CalcCRC(0xFFFF, text, int(text.size())), 4, 16, QLatin1Char('0')).toUpper();
}

// The four digits before the last character hold the checksum of all that precedes them: in a
// reply of 20 characters, positions 15 to 18 cover the first 15. Digits of either case are
// accepted.
bool TNRVCommand::CheckCRC(const QByteArray &reply) const
{
    const int l = int(reply.size());
    if (l < 5)
        return false;
    uint given = 0;
    for (char c : reply.mid(l - 5, 4)) {
        const int d = QByteArrayView("0123456789abcdef").indexOf(char(c >= 'A' && c <= 'F' ? c + 32 : c));
        if (d < 0)
            return false;
        given = given * 16 + uint(d);
    }
    return quint16(given) == m_crc->CalcCRC(0xFFFF, reply, l - 5);
}

TNRVTextInterface::TNRVTextInterface(QObject *owner) : TTextInterface(owner), Command(std::make_unique<TNRVCommand>()) {}

TNRVTextInterface::~TNRVTextInterface() { Command.reset(); }

void TNRVTextInterface::SendNRVCommand(const QByteArray &code, const QByteArray &command, QByteArray &result)
{
    try {
        if (!TextCom)
            throw EFatalError(QStringLiteral("dmTextCommunications module does not exist."));
        QDateTime start = Clock::now();
        // The SOH counts in the checksum, although the text handed to TextCom below starts with
        // the code.
        const QByteArray crc = Command->CreateCRC(kSOH + code + command).toLatin1();
        debugTime(QStringLiteral("CreateCRC"), start);
        start = Clock::now();
        QByteArray reply;
        TextCom->SendCommand(code + command + crc, reply);
        debugTime(QString::fromLatin1(command), start);
        start = Clock::now();
        if (!Command->CheckCRC(reply))
            throw ENonFatalError(StringTable::text(64770) + QStringLiteral(" [NRVTextInterface.SendNRVCommand]"));
        debugTime(QStringLiteral("CheckCRC"), start);
        start = Clock::now();
        const int n = int(code.size() + command.size());
        // The 6 are one leading character, four checksum digits and one closing character around
        // the echo and data. With an echo of 12 and a reply of 30, 12 characters are taken from
        // position 13. A reply without data gives an empty result.
        const int count = int(reply.size()) - n - 6;
        result = count > 0 ? reply.mid(n + 1, count) : QByteArray();
        debugTime(QStringLiteral("Extract result"), start);
    } catch (...) {
        // Whatever the cause, callers see ENonFatalError, with the original message on a line of
        // its own.
        throw ENonFatalError(StringTable::text(64771) + QLatin1Char(' ') + QString::fromLatin1(command)
                             + QStringLiteral(" [NRVTextInterface.SendNRVCommand]") + QLatin1String(CRLF)
                             + uExceptions::currentMessage());
    }
}

void TNRVTextInterface::SendZtCommand(const QByteArray &code, const QByteArray &command)
{
    QByteArray reply;
    TextCom->SendZtCommand(code + command, false, reply, true);
    // The echo is looked for after the first character, and only the command is compared, not the
    // code.
    if (reply.mid(1, command.size()) != command)
        throw EFatalError(StringTable::text(64772) + QLatin1Char(' ') + QString::fromLatin1(command)
                          + QStringLiteral(". [NRVTextInterface.SendZtCommand]"));
}
