/*
 * Limits log entries about refused or cut callers by counting repeats over one-minute windows.
 * refused and cut both go through note, which writes the first call of a kind and counts later
 * ones in m_kinds or m_otherCalls. flush writes the counts and empties both, which lets the next
 * call open a new window.
 */
#include "DialInLineLog.h"
#include "Clock.h"
#include "modErrorLog.h"

namespace {
const QString kRefused = QStringLiteral("A dial-in caller was refused.");
const QString kCut = QStringLiteral("A waiting dial-in caller was cut.");
}

DialInLineLog::DialInLineLog(QObject *parent)
    : QObject(parent)
{
    m_minute.setInterval(60 * 1000);
    m_minute.setSingleShot(true);
    connect(&m_minute, &QTimer::timeout, this, &DialInLineLog::flush);
}

// Counts of an unfinished minute would be lost without this last flush.
DialInLineLog::~DialInLineLog() { flush(); }

void DialInLineLog::refused(const QString &caller, const QString &reason) { note(kRefused, caller, reason); }

void DialInLineLog::cut(const QString &caller, const QString &reason) { note(kCut, caller, reason); }

void DialInLineLog::write(const QString &displayed, const QString &caller, const QString &text)
{
    modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("frmSiteSelection:wskTCPComm"), displayed,
                          QStringLiteral("Caller: %1. %2").arg(caller, text));
}

void DialInLineLog::note(const QString &displayed, const QString &caller, const QString &reason)
{
    // Both counters empty means no window is open, so the timer starts once per window and later
    // calls do not push its end back.
    if (m_kinds.isEmpty() && m_otherCalls == 0) {
        m_since = Clock::now();
        m_minute.start();
    }
    const QString key = displayed + QLatin1Char('\n') + caller + QLatin1Char('\n') + reason;
    if (const auto it = m_kinds.find(key); it != m_kinds.end()) {
        ++it->more;
        return;
    }
    // Only new kinds are turned away here; kinds already held go on being counted above.
    if (m_kinds.size() >= kMaxKinds) {
        ++m_otherCalls;
        return;
    }
    m_kinds.insert(key, {displayed, caller, reason, Clock::now(), 0});
    write(displayed, caller, reason);
}

void DialInLineLog::flush()
{
    m_minute.stop();
    const auto time = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    // Five equal calls give one entry at once and, here, one more with "4 more times"; a kind that
    // came once has nothing left to write.
    for (const Kind &k : std::as_const(m_kinds))
        if (k.more > 0)
            write(k.displayed, k.caller, QStringLiteral("%1 (%2 more times since %3)").arg(k.reason).arg(k.more).arg(time(k.since)));
    if (m_otherCalls > 0)
        write(QStringLiteral("Dial-in callers were refused or cut."), QStringLiteral("further addresses"),
              QStringLiteral("%1 calls were refused or cut since %2 whose addresses are not written (past %3 kinds of "
                             "entry in a minute).")
                  .arg(m_otherCalls)
                  .arg(time(m_since))
                  .arg(kMaxKinds));
    m_kinds.clear();
    m_otherCalls = 0;
}
