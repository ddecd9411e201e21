/*
 * Decides whether a listener may serve a connection and which words it may act on, with PeerUser
 * finding out who owns the other end. A listener fills the list of extra accounts with
 * readAllowedUsers, then asks admit about a new connection; for an Unidentified one, mayAct is the
 * second check, made on the text itself. Until readAllowedUsers has run, the extra list is empty
 * and only this program's own user passes as an owner.
 */
#include "PeerGate.h"
#include "SettingsStore.h"
#include "modErrorLog.h"
#include <QAbstractSocket>
#include <unistd.h>

PeerGate::PeerGate(QString logName, QString place, QStringList wordsFromUnidentified)
    : m_log(std::move(logName))
    , m_place(std::move(place))
    , m_words(std::move(wordsFromUnidentified))
{
}

void PeerGate::readAllowedUsers()
{
    const QString text = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("WebApplicationUsers"));
    QStringList unknown;
    // The list is replaced, not added to, so an account taken out of the setting loses its access
    // at the next call. Names without an account are logged and skipped; the others still count.
    m_extra = PeerUser::accounts(text, &unknown);
    if (!unknown.isEmpty())
        modErrorLog::LogError(m_log, m_place + QStringLiteral(".Listen"),
                              QStringLiteral("The setting Vorn\\WebApplicationUsers names no account of this computer: ")
                                  + unknown.join(QStringLiteral(", ")),
                              QString());
}

QString PeerGate::describe(const QAbstractSocket &connection)
{
    return QStringLiteral("%1 port %2").arg(connection.peerAddress().toString()).arg(connection.peerPort());
}

PeerUser::Verdict PeerGate::admit(const QAbstractSocket &connection) const
{
    // Served means here only that the user check does not apply: an owner can be looked up for
    // sockets of this computer alone.
    if (!PeerUser::isThisComputer(connection.peerAddress()))
        return PeerUser::Verdict::Served;
    QString why;
    const PeerUser::Verdict verdict = PeerUser::judge(connection, m_extra, &why);
    // Unidentified goes back without a log entry, because the text may still pass mayAct, which
    // logs its own refusal.
    if (verdict == PeerUser::Verdict::OtherUser)
        modErrorLog::LogError(m_log, m_place + QStringLiteral(".ConnectionRequest"),
                              QStringLiteral("A connection of another user was refused."),
                              QStringLiteral("From %1, %2; this program runs as user %3.").arg(describe(connection), why).arg(getuid()));
    return verdict;
}

bool PeerGate::mayAct(const QByteArray &text, const QString &from) const
{
    // Only the space character ends the word: "STOP now" gives "STOP", while a tab or line end
    // stays part of the word. Text that starts with a space gives an empty word. The comparison is
    // exact and minds upper and lower case.
    const qsizetype blank = text.indexOf(' ');
    const QByteArray word = blank < 0 ? text : text.left(blank);
    if (m_words.contains(QString::fromLatin1(word)))
        return true;
    // The word is shown as far as it is plain text, never more than a line's worth.
    QString shown;
    // Control characters and bytes beyond ASCII become '?', so a line break in the word cannot
    // split the log entry.
    for (const char c : word.left(40))
        shown += (c >= 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    modErrorLog::LogError(m_log, m_place + QStringLiteral(".DataArrival"),
                          QStringLiteral("A word from a sender whose end was closed already was refused."),
                          m_words.isEmpty()
                              ? QStringLiteral("From %1, the word \"%2\": the words of a sender that cannot be identified change nothing.")
                                    .arg(from, shown)
                              : QStringLiteral("From %1, the word \"%2\": a sender that cannot be identified may give only %3.")
                                    .arg(from, shown, m_words.join(QStringLiteral(", "))));
    return false;
}
