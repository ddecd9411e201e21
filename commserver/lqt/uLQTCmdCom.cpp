#include "uLQTCmdCom.h"
#include "Clock.h"
#include "StringTable.h"
#include "uStrings.h"
#include "unt_StatComModule.h"
#include <QLocale>

namespace {
QString text(int n) { return StringTable::text(n); }
const QString kCRLF = QStringLiteral("\r\n");
constexpr int kAttempts = 10;
const QString kDone = QStringLiteral("  ") + StringTable::text(64773);
}

TLQTCmdCom::TLQTCmdCom(TStatComModule *owner, LineSender sender) : m_owner(owner), m_sender(std::move(sender)) {}

TLQTCmdCom::~TLQTCmdCom() = default;

void TLQTCmdCom::send(const QByteArray &command)
{
    QByteArray reply;
    m_sender(command + '\r', reply);
    LastResponse = QString::fromLatin1(reply);
}

void TLQTCmdCom::status(int number) { status(text(number)); }

void TLQTCmdCom::status(const QString &t) { m_owner->AddStatus(t, stVerbose); }

void TLQTCmdCom::retried(QString &errors)
{
    status(QStringLiteral("  ") + text(64758));
    errors += QLatin1Char(' ') + uExceptions::currentMessage();
}

QDateTime TLQTCmdCom::GetClock()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            status(64753);
            send("S");
            return TLQTParser::ExtractDateTime(LastResponse);
        } catch (const Exception &) {
        }
    }
    throw ENonFatalError(text(64754) + QStringLiteral("  [LQTCmdCom.GetClock]"));
}

int TLQTCmdCom::GetStatus()
{
    m_owner->SetTaskStepCount(1);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            status(64753);
            send("S");
            const int s = TLQTParser::ExtractStatus(LastResponse);
            m_owner->IncTaskStepNo();
            return s;
        } catch (const Exception &) {
        }
    }
    throw ENonFatalError(text(64755) + QStringLiteral("  [LQTCmdCom.GetStatus]"));
}

QString TLQTCmdCom::GetVersion()
{
    m_owner->SetTaskStepCount(1);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            status(64753);
            send("P");
            const QString v = TLQTParser::ExtractVersion(LastResponse);
            m_owner->IncTaskStepNo();
            return v;
        } catch (const Exception &) {
        }
    }
    throw ENonFatalError(text(64754) + QStringLiteral("  [LQTCmdCom.GetVersion]"));
}

bool TLQTCmdCom::GetAutoDSM()
{
    QString last;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            status(64753);
            send("S");
            status(64761);
            const bool on = TLQTParser::ExtractAutoDSM(LastResponse);
            m_owner->IncTaskStepNo();
            status(kDone);
            return on;
        } catch (const Exception &e) {
            status(QStringLiteral("  ") + text(64758));
            last = e.Message();
        }
    }
    throw ENonFatalError(text(64762) + QStringLiteral(" [LQTCmdCom.GetAutoDSM]") + kCRLF + last);
}

void TLQTCmdCom::SetClock(const QDateTime &)
{
    send("P");
    send("C");
    send(Clock::now().toString(QStringLiteral("MM-dd-yyyy")).toLatin1());
    send("D");
    send(QLocale::c().toString(Clock::now(), QStringLiteral("hh:mm AP")).toLatin1());
}

void TLQTCmdCom::SetAutoDSM(bool on)
{
    send("P");
    send("E");
    send(on ? "D" : "S");
}

void TLQTCmdCom::GetConfig(TLQTConfig &config)
{
    bool ok = true;
    QString errors;
    status(64753);
    send("S");
    const QString &r = LastResponse;
    struct Item {
        int statusText;
        std::function<void()> read;
    };
    const Item items[] = {
        {64757, [&] { config.Location = TLQTParser::ExtractLocation(r); }},
        {64759, [&] { config.CallbackPhone = TLQTParser::ExtractCallbackPhone(r); }},
        {64760, [&] { config.CallTime = TLQTParser::ExtractCallTime(r); }},
        {0, [&] { config.CallEnabled = TLQTParser::ExtractCallEnabled(r); }},
        {64761, [&] { config.AutoDSM = TLQTParser::ExtractAutoDSM(r); }},
    };
    for (int i = 0; i < 5; ++i) {
        if (config.Extracted[i])
            continue;
        try {
            if (items[i].statusText)
                status(items[i].statusText);
            items[i].read();
            m_owner->IncTaskStepNo();
            if (items[i].statusText)
                status(kDone);
            config.Extracted[i] = true;
        } catch (const Exception &) {
            ok = false;
            retried(errors);
        }
    }
    if (!ok)
        throw ENonFatalError(text(64762) + QStringLiteral(" [LQTCmdCom.GetConfig]") + kCRLF + errors);
}

void TLQTCmdCom::GetArchives(TLQTArchives &)
{
    status(64753);
    send("S");
}

void TLQTCmdCom::ExitStation()
{
    send("S");
    send("X");
}

void TLQTCmdCom::repeatUntil(const QByteArray &command, const QString &success, const QString &failure)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        status(64763);
        send(command);
        if (LastResponse.contains(success)) {
            const QString sent = QString::fromLatin1(command) + QLatin1Char('\r');
            const int at = int(LastResponse.indexOf(sent));
            if (at >= 0)
                LastResponse.remove(at, sent.size());
            status(text(64765) + QLatin1Char(' ') + LastResponse.trimmed());
            return;
        }
    }
    throw ENonFatalError(failure);
}

void TLQTCmdCom::ResetAlarms()
{
    repeatUntil("R", QStringLiteral("ALARM RESET"), text(64764) + QStringLiteral("  [LQTCmdCom.ResetAlarms]"));
}

void TLQT4000CmdCom::TestPumps()
{
    repeatUntil("T", QStringLiteral("DONE"), text(64747) + QStringLiteral("  [LQT4000CmdCom.TestPumps]"));
}
