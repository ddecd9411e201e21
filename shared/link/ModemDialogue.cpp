/*
 * Takes a modem from its set-up command through dialling to a connected or failed link, and hangs
 * it up. initialize() queues the set-up command, setupTick() dials when enough ticks have passed,
 * and the modem's answers, as text or as number codes, end in linkUp() or failure(). The engine's
 * LinkState tells which step is under way, and m_carrierSpeed carries the speed of a carrier
 * report over to a later connect answer that names none.
 */
#include "ModemDialogue.h"
#include "ComStatusLog.h"
#include "EngineCore.h"
#include "EngineRules.h"
#include "GeneralSettings.h"
#include "Link.h"
#include "PortSettings.h"
#include "RequestEngineHost.h"
#include "RequestEngineState.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StopSignal.h"
#include "StringTable.h"
#include <QHash>

namespace {
const QString kInit = QStringLiteral("Initialize:");
}

// "AT" is put in front here, so the site's string is expected without it: "E0" becomes "ATE0". A
// blank string falls back on the general one.
QString ModemDialogue::setupCommand()
{
    const QString init = CurrentSite().ModemInit.trimmed();
    return QStringLiteral("AT") + (init.isEmpty() ? General::GetModemInitString() : init);
}

// With tone dialling, prefix "9" and number "1234" this gives "ATDT9,1234". The comma, a dialling
// pause, stays when the prefix is empty: "ATDT,1234".
QString ModemDialogue::dialCommand()
{
    const SiteSetupRecord &site = CurrentSite();
    return QStringLiteral("ATD") + (site.DialTone != 0 ? QStringLiteral("T") : QStringLiteral("P"))
           + site.DataDialPrefix.trimmed() + QStringLiteral(",") + site.DataDialNumber.trimmed()
           + site.DataDialPostfix.trimmed();
}

bool ModemDialogue::shortDialogue() const { return m_engine.rules().shortModemDialogue; }

void ModemDialogue::initialize()
{
    RequestEngineState &s = m_engine.state();
    s.LinkState = LinkModemSetup;
    // Time that passed before the set-up must not count against the modem's first answer.
    s.SecondsSinceCommandSent = 0;
    s.SecondsSinceDataReceived = 0;
    s.bCommAlarm = false;
    if (!shortDialogue()) {
        // The escape brings a modem that is still online back to command mode; the second of
        // silence after it is needed for the modem to accept it, so nothing may be sent in
        // between.
        if (Link *link = m_engine.link()) link->write(QByteArrayLiteral("+++"));
        m_engine.statusLog().write(kInit, QStringLiteral("Sending: \"+++\""));
        m_engine.host().pause(1000);
    }
    clearComm();
    m_engine.print(StringTable::text(3671));
    const QString command = setupCommand();
    m_engine.print(command + StringTable::text(3675));
    if (shortDialogue()) m_engine.host().setStatus(StringTable::text(3675) + command);
    m_startTicks = 0;
    m_engine.addRequests(RequestType::Modem, command + QLatin1Char('\r'));
}

// Writes straight to the link instead of through the request queue, then gives the modem 300 ms.
// Without a link it still logs and waits.
void ModemDialogue::clearComm()
{
    if (Link *link = m_engine.link()) link->write(shortDialogue() ? QByteArrayLiteral("AT\r") : QByteArrayLiteral("AT\r\n"));
    m_engine.statusLog().write(QStringLiteral("ClearComm:"),
                               shortDialogue() ? QStringLiteral("Sending \"AT\" vbCr") : QStringLiteral("Sending \"AT\" vbCrLf"));
    m_engine.host().pause(300);
}

void ModemDialogue::setupTick()
{
    if (m_engine.state().LinkState != LinkModemSetup) return;
    // The increment comes before the test, so a limit of 5 dials on the fifth tick after
    // initialize().
    if (++m_startTicks >= (shortDialogue() ? 4 : 5)) dialModem();
}

void ModemDialogue::dialModem()
{
    RequestEngineState &s = m_engine.state();
    // Leaving LinkModemSetup makes later ticks return at once in setupTick(), so the number is not
    // dialled twice.
    s.LinkState = LinkDialling;
    m_engine.print(StringTable::text(3672));
    clearComm();
    const QString command = dialCommand();
    m_engine.print(command + StringTable::text(3677));
    if (shortDialogue()) m_engine.host().setStatus(StringTable::text(3677) + command);
    m_engine.addRequests(RequestType::Modem, command + (shortDialogue() ? QStringLiteral("\r") : QStringLiteral("\r\n")));
    // The wait for the modem's answer runs from the dial command, not from the set-up before it.
    s.SecondsSinceDataReceived = 0;
}

void ModemDialogue::linkUp(int speed)
{
    Q_UNUSED(speed); // the link runs at the port's speed
    m_engine.linkEstablished();
}

// The string id serves twice, as the error text and as the reason given to the host. The hang-up
// comes before LinkFailed is set and the timer stopped.
void ModemDialogue::failure(int stringId, const QString &procedure)
{
    m_engine.logAndDisplayError(procedure, StringTable::text(stringId));
    m_engine.host().linkFailed(stringId);
    if (!shortDialogue()) hangUpModem();
    m_engine.state().LinkState = LinkFailed;
    m_engine.stopTimer();
}

// True means the link is up. False covers a failure, a carrier report and an unknown code alike,
// so a caller has to look at LinkState to tell a failure apart.
bool ModemDialogue::testModemConnectedNum(int code)
{
    static const QHash<int, int> connects = {
        {5, 1200}, {22, 1200}, {9, 600}, {10, 2400}, {11, 4800}, {12, 9600}, {13, 7200}, {14, 12000},
        {15, 14400}, {16, 19200}, {17, 38400}, {18, 57600}, {19, 115200}, {23, 75}, {61, 16800},
        {62, 21600}, {63, 24000}, {65, 28800}, {66, 33600}};
    static const int carriers[] = {2400, 4800, 7200, 9600, 12000, 14400, 16800, 19200,
                                   21600, 24000, 26400, 28800, 31200, 33600}; // codes 47 to 60
    static const QHash<int, int> failures = {{3, 3688}, {4, 3689}, {6, 3690}, {7, 3691}};
    // This connect code names no speed, so the last carrier report supplies it.
    if (code == 1) {
        linkUp(m_carrierSpeed);
        return true;
    }
    if (connects.contains(code)) {
        linkUp(connects.value(code));
        return true;
    }
    if (code == 40) m_carrierSpeed = 300;
    else if (code == 44) m_carrierSpeed = 75;
    else if (code == 45 || code == 46) m_carrierSpeed = 1200;
    else if (code >= 47 && code <= 60) m_carrierSpeed = carriers[code - 47];
    else if (failures.contains(code)) failure(failures.value(code), QStringLiteral("TestModemConnectedNum"));
    return false;
}

// The tables match the whole line, case included, so the line has to come without spaces or line
// ends around it. Return values mean the same as for the number codes.
bool ModemDialogue::parseModemResponse(const QString &line)
{
    static const QHash<QString, int> carriers = {
        {"CARRIER 300", 300}, {"CARRIER 1200/75", 75}, {"CARRIER 1200", 1200}, {"CARRIER 75/1200", 1200},
        {"CARRIER 2400", 2400}, {"CARRIER 4800", 4800}, {"CARRIER 7200", 7200}, {"CARRIER 9600", 9600},
        {"CARRIER 12000", 12000}, {"CARRIER 14400", 14400}, {"CARRIER 16800", 16800}, {"CARRIER 19200", 19200},
        {"CARRIER 21600", 21600}, {"CARRIER 24000", 24000}, {"CARRIER 26400", 26400}, {"CARRIER 28800", 28800},
        {"CARRIER 31200", 31200}, {"CARRIER 33600", 33600}};
    static const QHash<QString, int> connects = {
        {"CONNECT 1200/75", 75}, {"CONNECT 0600", 600}, {"CONNECT 1200", 1200}, {"CONNECT 75TX/1200RX", 1200},
        {"CONNECT 2400", 2400}, {"CONNECT 4800", 4800}, {"CONNECT 7200", 7200}, {"CONNECT 9600", 9600},
        {"CONNECT 12000", 12000}, {"CONNECT 14400", 14400}, {"CONNECT 16800", 16800}, {"CONNECT 19200", 19200},
        {"CONNECT 21600", 21600}, {"CONNECT 24000", 24000}, {"CONNECT 28800", 28800}, {"CONNECT 33600", 33600},
        {"CONNECT 38400", 38400}, {"CONNECT 57600", 57600}, {"CONNECT 115200", 115200}};
    static const QHash<QString, int> failures = {
        {"NO CARRIER", 3688}, {"ERROR", 3689}, {"NO DIALTONE", 3690}, {"NO DIAL TONE", 3690}, {"BUSY", 3691}};
    if (carriers.contains(line)) {
        m_carrierSpeed = carriers.value(line);
        return false;
    }
    if (connects.contains(line)) {
        linkUp(connects.value(line));
        return true;
    }
    if (failures.contains(line)) {
        failure(failures.value(line), QStringLiteral("TestModemConnectedStr"));
        return false;
    }
    // Has to follow the exact tables, or it would take their lines and lose the speed they name.
    // It catches connect lines without an entry, such as "CONNECT 26400", which use the last
    // carrier speed.
    if (line.toUpper().contains(QLatin1String("CONNECT"))) {
        linkUp(m_carrierSpeed);
        return true;
    }
    return false;
}

void ModemDialogue::hangUpModem()
{
    if (!ConnectionKind::isModem(CurrentSite())) return;
    Link *link = m_engine.link();
    const QString tag = QStringLiteral("HangUpModem:");
    const struct {
        // The hex escape ends at the S, which is no hex digit, so this is byte 1 followed by
        // "S01000".
        QByteArray bytes;
        const char *log;
    } steps[] = {{QByteArrayLiteral("\x01S01000"), "Sending S01000"},
                 {QByteArrayLiteral("+++"), "Sending +++"},
                 {QByteArrayLiteral("ATH0\r"), "Sending ATH0"}};
    for (const auto &step : steps) {
        const bool last = &step == &steps[std::size(steps) - 1];
        // Each step leaves for the line before the pause: the pause blocks the window thread, and
        // the port is closed right after the last one.
        const bool sent = link && link->status() == LinkStatus::Open && link->write(step.bytes) && link->flush(1000);
        // A failed step is logged and the remaining ones are still tried; with no link at all the
        // three are logged as failed.
        m_engine.statusLog().write(tag, sent ? QString::fromLatin1(step.log)
                                             : QString::fromLatin1(step.log) + QStringLiteral(" failed"));
        // The guard times around "+++" are the modem's; the wait after the hang-up command is
        // left out when the program is asked to stop, so that it ends within the stop's grace.
        if (!last || !StopSignal::requested()) m_engine.host().pause(1000);
    }
}
