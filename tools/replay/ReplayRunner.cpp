#include "ReplayRunner.h"
#include "OmbrixADODB.h"
#include "ReplyCheck.h"
#include "SiteSEtupADOR.h"
#include "parser.h"
#include <QFile>
#include <QSqlQuery>

ReplayRunner::ReplayRunner(const Options &options, QTextStream &out)
    : m_options(options), m_out(out)
{
}

bool ReplayRunner::prepare(QString *error)
{
    if (!OmbrixADODB::OpenConnection(QString(), error))
        return false;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Site ID] FROM [Site Setup] WHERE [Site ID] = ?"), rs,
                                     {m_options.siteId})) {
        *error = QStringLiteral("The table [Site Setup] cannot be read");
        return false;
    }
    if (rs.eof()
        && !OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType]) "
                                                        "VALUES (?, ?, ?, '0')"),
                                         {m_options.siteId, QStringLiteral("Replay site %1").arg(m_options.siteId),
                                          m_options.consoleType})) {
        *error = QStringLiteral("The site %1 cannot be added").arg(m_options.siteId);
        return false;
    }
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(m_options.siteId);
    return true;
}

QList<QByteArray> ReplayRunner::splitReplies(const QByteArray &bytes, const QByteArray &computerEnd,
                                             const QByteArray &displayEnd)
{
    QList<QByteArray> replies;
    qsizetype start = bytes.indexOf('\x01');
    while (start >= 0) {
        qsizetype next = bytes.indexOf('\x01', start + 1);
        QByteArray chunk = bytes.mid(start, next < 0 ? -1 : next - start);
        const bool display = chunk.size() > 2 && (chunk.at(2) == 'I' || chunk.at(2) == 'S');
        const QByteArray &end = display ? displayEnd : computerEnd;
        const qsizetype close = end.isEmpty() ? -1 : chunk.indexOf(end, 1);
        if (close >= 0)
            chunk.truncate(close + end.size());
        replies << chunk;
        start = next;
    }
    return replies;
}

QString ReplayRunner::functionCode(const QByteArray &reply)
{
    if (reply.size() >= 5 && reply.at(1) == 'i')
        return QString::fromLatin1(reply.mid(1, 4));
    if (reply.size() >= 6 && reply.at(2) == 'I')
        return QString::fromLatin1(reply.mid(2, 4));
    if (reply.size() >= 4)
        return QString::fromLatin1(reply.mid(1, 3));
    return QStringLiteral("?");
}

qint64 ReplayRunner::changes()
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong() : 0;
}

bool ReplayRunner::replayReply(const QByteArray &reply)
{
    const QString code = functionCode(reply);
    const SiteSetupRecord &site = CurrentSite();
    const ReplyEndStrings ends = ReplyEndStrings::fromCodes(site.SiteETXComputer1, site.SiteETXComputer2,
                                                            site.SiteETXDisplay1, site.SiteETXDisplay2);
    QString why;
    int decoded = 0;
    const qint64 before = changes();
    if (!reply.startsWith('\x01')) {
        why = QStringLiteral("no SOH");
    } else if (reply.mid(1, 8) == "9999FF1B" || reply.mid(1, 7) == "999FF54") {
        why = QStringLiteral("the console does not know the command");
    } else {
        parser::setDecoderObserver([&](const parser::DecoderCall &) {
            ++decoded;
            return true;
        });
        // Stored as a set-up or manual collection stores it: with the display flag.
        const bool accepted = parser::CheckAndDispatch(m_options.siteId, m_options.storageMode, true, reply, ends);
        parser::setDecoderObserver(nullptr);
        if (!accepted)
            why = QStringLiteral("check failed (framing, end characters or checksum)");
        else if (decoded == 0)
            why = QStringLiteral("no decoder for this reply");
    }
    const qint64 rows = changes() - before;
    m_out << code << (why.isEmpty() ? QStringLiteral(" ok") : QStringLiteral(" rejected: ") + why) << ", " << rows
          << (rows == 1 ? " row written" : " rows written") << Qt::endl;
    return why.isEmpty();
}

bool ReplayRunner::replayFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_out << path << " rejected: the file cannot be read" << Qt::endl;
        return false;
    }
    const SiteSetupRecord &site = CurrentSite();
    bool all = true;
    const QList<QByteArray> replies = splitReplies(f.readAll(), site.ComputerETX.toLatin1(), site.DisplayETX.toLatin1());
    for (const QByteArray &reply : replies)
        all = replayReply(reply) && all;
    if (replies.isEmpty()) {
        m_out << path << " rejected: no reply in the file" << Qt::endl;
        return false;
    }
    return all;
}
