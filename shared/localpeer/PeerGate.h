#pragma once
#include "PeerUser.h"
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractSocket;

// Who may give words to a listener of this computer's programs (the web application's notice and
// status ports, the status listener of box sites). A connection from a process of this program's
// user is served, and one of an account the setting Vorn\WebApplicationUsers names (a web
// application under its own account): names or numbers, separated by commas. Another user's
// connection is refused before a byte is read. A sender whose end is closed already cannot be
// identified: of its text only a first word of the listener's short list is acted on (a listener
// whose list is empty acts on none). Each refusal is logged under the listener's name.
class PeerGate {
public:
    PeerGate(QString logName, QString place, QStringList wordsFromUnidentified);

    // Reads the setting afresh (a listener does at each start).
    void readAllowedUsers();
    // Before the first read. A connection from another computer is the listener's to judge.
    PeerUser::Verdict admit(const QAbstractSocket &connection) const;
    // For an unidentified sender: true when `text`'s first word (up to its first blank) is one of
    // the short list; otherwise the refusal is logged. `from` names the sender in the log.
    bool mayAct(const QByteArray &text, const QString &from) const;

    static QString describe(const QAbstractSocket &connection);

private:
    QString m_log;
    QString m_place;
    QStringList m_words;
    QList<uid_t> m_extra;
};
