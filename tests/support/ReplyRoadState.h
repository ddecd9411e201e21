#pragma once
// What the reply decoder fixtures share: a reply checked and dispatched, and a capture file read
// back. Header only: the test support library does not link the replies library; the tests that
// include this header do. The program-wide state is reset by replies::ResetState.
#include "CaptureFiles.h"
#include "RepliesState.h"
#include "parser.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace ReplyRoad {

// Checks a reply and dispatches it; what the dispatch did.
inline parser::DispatchOutcome outcome(qint32 site, qint16 mode, bool display, const QByteArray &reply)
{
    return parser::CheckAndDispatch(site, mode, display, reply, ReplyEndStrings{});
}

// The same; false when the check refused it.
inline bool dispatch(qint32 site, qint16 mode, bool display, const QByteArray &reply)
{
    return outcome(site, mode, display, reply).accepted;
}

// The site's capture file of a kind, lines without their CR LF (none when there is no file).
inline QStringList captureLines(const QString &kind, qint32 site)
{
    QFile f(CaptureFiles::FilePath(kind, site));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}
