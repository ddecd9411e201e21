#include "uNRVLineSide.h"
#include "Clock.h"
#include "uExceptions.h"
#include "uNRVTextInterface.h"
#include "unt_StatComModule.h"

namespace {
uNRVLineSide::Factory &factory()
{
    static uNRVLineSide::Factory f;
    return f;
}
}

QByteArray TNRVLineSends::send(const QByteArray &text)
{
    QByteArray reply;
    m_text->SendLQTLine(text + '\r', reply);
    return reply;
}

void TNRVLineSends::SetClock()
{
    send("P");
    send("C");
    send(Clock::now().toString(QStringLiteral("MM-dd-yyyy")).toLatin1());
    send("D");
    send(QLocale::c().toString(Clock::now(), QStringLiteral("hh:mm AP")).toLatin1());
}

void TNRVLineSends::SetAutoDSM(bool on)
{
    send("P");
    send("E");
    send(on ? "D" : "S");
}

void TNRVLineSends::repeatUntil(const QByteArray &command, const QByteArray &success, const QString &failure)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_owner->AddStatus(QStringLiteral("Sending Command to LQT."), stVerbose);
        QByteArray reply = send(command);
        if (reply.contains(success)) {
            reply.replace(reply.indexOf(command + '\r'), command.size() + 1, QByteArray());
            m_owner->AddStatus(QStringLiteral("Response: ") + QString::fromLatin1(reply).trimmed(), stVerbose);
            return;
        }
    }
    throw ENonFatalError(failure);
}

void TNRVLineSends::ResetAlarms() { repeatUntil("R", "ALARM RESET", QStringLiteral("Could not reset LQT Alarms.  [LQTCmdCom.ResetAlarms]")); }

void TNRVLineSends::TestPumps() { repeatUntil("T", "DONE", QStringLiteral("Could not test LQT Pumps.  [LQT4000CmdCom.TestPumps]")); }

void TNRVLineSends::ExitStation()
{
    send("S");
    send("X");
}

namespace uNRVLineSide {
void setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<INRVLineSide> create(TStatComModule *owner, TNRVTextInterface *textInterface)
{
    if (factory())
        return factory()(owner, textInterface);
    return std::make_unique<TNRVLineSends>(owner, textInterface);
}
}
