#pragma once
#include "clsLogFile.h"
#include <QByteArray>
#include <QString>

// The trace log of a native link: "log/<label> Zt.trc" below the base folder (with the start time
// in the name when growth is not limited). Each send writes five lines; received pieces wait in
// the buffer and become the first line of the next send. The site's security code never reaches
// the file: it is written as asterisks; so are the console's COMM port codes, in the set commands
// "S53601"/"S53602" and in the i536 replies.
class TraceLog {
public:
    // Opens the file for the site label; `started` names the file when growth is not limited.
    // Without `append` the file starts empty.
    void open(const QString &siteLabel, const QString &startedStamp, bool append = true);
    bool isOpen() const { return m_log.isUsable(); }
    QString fileName() const { return m_log.FileName(); }

    // The code whose text is masked in every line written.
    void setSecurityCode(const QByteArray &code) { m_code = code; }

    void transmit(const QByteArray &sent);
    void received(const QByteArray &piece);
    // A reply that was refused, with the check's reason.
    void refused(const QString &reason);
    // A line of plain text after the bytes received so far (a decoder's stop).
    void note(const QString &text);

    // The text as it goes into the file (Latin-1, codes masked).
    QString masked(const QByteArray &bytes) const;
    // The COMM port codes of the text written as "******".
    static QByteArray maskCommCodes(const QByteArray &bytes);

private:
    clsLogFile m_log;
    QByteArray m_code;
    QByteArray m_pending; // received since the last line was written: a code may span pieces
};
