/*
 * Reads and sets the console's clock and reads its version and kind. Commands go through
 * RetryCommand to the text interface, and replies that carry values are split into named fields by
 * one parser, made on first use. The kind found in the A80 reply is kept in Kind and selects
 * between two forms of the clock commands.
 */
#include "uZtCmdCom.h"
#include "Clock.h"
#include "uExceptions.h"
#include "unt_CommandParser.h"
#include "unt_StatComModule.h"
#include "uZtTextInterface.h"

TZtCmdCom::TZtCmdCom(TComModule *owner, QObject *textInterface, QObject *stationData)
    : TCmdCom(owner, textInterface, stationData), Interface(qobject_cast<TZtTextInterface *>(textInterface))
{
    // The cast gives null for another class as well as for a null argument; stopping here keeps
    // RetryCommand from using a null Interface.
    if (!Interface)
        throw EFatalError(QStringLiteral("The console command set needs a console text interface.  [ZtCmdCom.Create]"));
}

TZtCmdCom::~TZtCmdCom() = default;

TCommandParser *TZtCmdCom::GetParser()
{
    if (!m_parser) {
        auto *station = qobject_cast<TStatComModule *>(Module());
        m_parser = std::make_unique<TCommandParser>(station ? &station->ArchiveLookup : nullptr);
    }
    return m_parser.get();
}

void TZtCmdCom::RetryCommand(const QString &prefix, const QString &command, const QString &description, QString &reply)
{
    reply.clear();
    QString last;
    // Five attempts follow one another without a pause; the message of the last failure ends up in
    // the final error. An abort leaves at once, so a cancelled call is not sent again.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        try {
            QByteArray bytes;
            Interface->SendZtCommand(prefix.toLatin1(), command.toLatin1(), false, bytes);
            reply = QString::fromLatin1(bytes);
            return;
        } catch (EComAbort &) {
            throw;
        } catch (...) {
            last = uExceptions::currentMessage();
        }
    }
    throw ENonFatalError(QStringLiteral("Station did not respond to command %1.  [ZtCmdCom.RetryCommand]\r\n").arg(description) + last);
}

int TZtCmdCom::GetConsoleKind()
{
    QString reply;
    RetryCommand(Prefix, QStringLiteral("A80"), QStringLiteral("ID Revision Level"), reply);
    TCommandParser *p = GetParser();
    p->ParseResponse(QStringLiteral("A80"), 1, reply.toLatin1());
    bool ok = false;
    const int n = p->Data.GetField(QStringLiteral("SystemType")).Value.mid(3, 3).toInt(&ok);
    // The kind comes from characters four to six of the field: "XYZ350" gives 350 and so kind 2. A
    // part that is no number, or an unlisted one, gives 0.
    Kind = !ok ? 0 : n == 200 ? 3 : n == 250 ? 1 : n == 350 ? 2 : 0;
    return Kind;
}

// 0 stands for both "not asked yet" and "not recognised", so an unrecognised console is queried
// again on each call.
int TZtCmdCom::ConsoleKind() { return Kind != 0 ? Kind : GetConsoleKind(); }

QDateTime TZtCmdCom::ReadConsoleDate(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = t.size() == 10;
    for (QChar c : t)
        ok = ok && c.isDigit();
    if (!ok)
        return QDateTime();
    const int yy = t.left(2).toInt();
    // The two-digit year falls in the hundred years that start 50 years before the current one. In
    // 2024 the pivot is 1974: 74 becomes 1974, while 73 first gives 1973, lies below the pivot and
    // becomes 2073.
    const int pivot = Clock::today().year() - 50;
    int year = pivot - pivot % 100 + yy;
    if (year < pivot)
        year += 100;
    const QDate d(year, t.mid(2, 2).toInt(), t.mid(4, 2).toInt());
    const QTime tm(t.mid(6, 2).toInt(), t.mid(8, 2).toInt(), 0);
    return d.isValid() && tm.isValid() ? QDateTime(d, tm) : QDateTime();
}

QDateTime TZtCmdCom::GetClock()
{
    // ConsoleKind has to stand first: it fills Kind, which the second test then reads without
    // another query.
    const bool computer = ConsoleKind() == 2 || Kind == 3;
    QString reply;
    RetryCommand(Prefix, computer ? QStringLiteral("i50100") : QStringLiteral("A30"), QStringLiteral("Time of day"), reply);
    // Only parsing is covered here, so a reply that cannot be read becomes EFatalError, while a
    // station that never answered keeps the ENonFatalError of RetryCommand.
    try {
        TCommandParser *p = GetParser();
        p->ParseResponse(computer ? QStringLiteral("501") : QStringLiteral("A30"), computer ? 2 : 1, reply.toLatin1());
        const QString text = p->Data.GetField(QStringLiteral("CurrentDate")).Value;
        const QDateTime d = ReadConsoleDate(text);
        if (!d.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return d;
    } catch (...) {
        throw EFatalError(QStringLiteral("Could not get clock.  [ZtCmdCom.GetClock]\r\n") + uExceptions::currentMessage());
    }
}

void TZtCmdCom::SetClock(const QDateTime &value)
{
    // Seconds are dropped: 7 March 2024, 14:05:30 is sent as "2403071405".
    const QString text = value.toString(QStringLiteral("yyMMddHHmm"));
    const bool computer = ConsoleKind() == 2 || Kind == 3;
    QString reply;
    RetryCommand(Prefix, (computer ? QStringLiteral("s50100") : QStringLiteral("500")) + text, QStringLiteral("Time of day"), reply);
}

void TZtCmdCom::GetVersion(QString &version)
{
    QString reply;
    RetryCommand(Prefix, QStringLiteral("A80"), QStringLiteral("Get Version."), reply);
    TCommandParser *p = GetParser();
    p->ParseResponse(QStringLiteral("A80"), 1, reply.toLatin1());
    version = p->Data.GetField(QStringLiteral("SystemType")).Value;
}
