#include "ReplayRunner.h"
#include "OmbrixADODB.h"
#include "ReplyCheck.h"
#include "SiteSEtupADOR.h"
#include "decoders/LastCommandSent.h"
#include "decoders/TankConfigDecoders.h"
#include "parser.h"
#include <QFile>
#include <QSqlQuery>
#include <cstring>

namespace {
// The end strings in force now: the replies that set them change them for the replies after.
ReplyEndStrings currentEnds()
{
    const SiteSetupRecord &site = CurrentSite();
    return ReplyEndStrings::fromCodes(site.SiteETXComputer1, site.SiteETXComputer2, site.SiteETXDisplay1,
                                      site.SiteETXDisplay2);
}

// Decoders that fill the tank set-up capture the tank set-up file is written from.
bool fillsTankSetupCapture(const char *decoder)
{
    static const char *const names[] = {"tank.ParseTankProductLabels", "tank.ParseTankLimits",
                                        "tank.ParseThermalCoefficients", "tank.ParseEnteredDensities",
                                        "tank.ParseManifoldedTanks", "tank.ParseM2TankSetup"};
    for (const char *n : names)
        if (decoder && std::strcmp(decoder, n) == 0)
            return true;
    return false;
}

bool isDisplayReply(const QByteArray &bytes, qsizetype start)
{
    return start + 2 < bytes.size() && (bytes.at(start + 2) == 'I' || bytes.at(start + 2) == 'S');
}
} // namespace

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

qsizetype ReplayRunner::replyLength(const QByteArray &bytes, qsizetype start, const QByteArray &computerEnd,
                                   const QByteArray &displayEnd)
{
    const qsizetype next = bytes.indexOf('\x01', start + 1);
    const qsizetype limit = next < 0 ? bytes.size() : next;
    const QByteArray &end = isDisplayReply(bytes, start) ? displayEnd : computerEnd;
    if (end.isEmpty())
        return limit - start;
    // Computer format: the end string follows "&&" and the checksum, so end characters inside
    // the data (the end-character replies list them) do not close the reply.
    if (start + 1 < bytes.size() && bytes.at(start + 1) == 'i') {
        const qsizetype amp = bytes.indexOf("&&", start + 1);
        if (amp >= 0 && amp < limit) {
            const qsizetype close = bytes.indexOf(end, amp + 2);
            if (close >= 0 && close + end.size() <= limit)
                return close + end.size() - start;
        }
    }
    // Otherwise the last end string before the next reply; what follows it lies between replies.
    const qsizetype from = limit - end.size();
    const qsizetype close = from > start ? bytes.lastIndexOf(end, from) : -1;
    if (close > start)
        return close + end.size() - start;
    return limit - start;
}

QList<QByteArray> ReplayRunner::splitReplies(const QByteArray &bytes, const QByteArray &computerEnd,
                                             const QByteArray &displayEnd)
{
    QList<QByteArray> replies;
    for (qsizetype start = bytes.indexOf('\x01'); start >= 0;) {
        const qsizetype length = replyLength(bytes, start, computerEnd, displayEnd);
        replies << bytes.mid(start, length);
        start = bytes.indexOf('\x01', start + length);
    }
    return replies;
}

QString ReplayRunner::echoedCommand(const QByteArray &reply)
{
    QByteArray echo;
    if (reply.size() >= 7 && reply.at(1) == 'i')
        echo = reply.mid(1, 6);
    else if (reply.size() >= 8 && (reply.at(2) == 'I' || reply.at(2) == 'S'))
        echo = reply.mid(2, 6);
    else if (reply.size() >= 4)
        echo = reply.mid(1, 3);
    // A shift report's command carries the shift after the item, which the reply does not echo.
    if (echo.contains("C03"))
        return QString();
    return QString::fromLatin1(echo);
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
    const ReplyEndStrings ends = currentEnds();
    QString why;
    int decoded = 0;
    const qint64 before = changes();
    if (!reply.startsWith('\x01')) {
        why = QStringLiteral("no SOH");
    } else if (reply.mid(1, 8) == "9999FF1B" || reply.mid(1, 7) == "999FF54") {
        why = QStringLiteral("the console does not know the command");
    } else {
        // As the request engine would have set it before sending the command.
        LastCommandSent() = echoedCommand(reply);
        parser::setDecoderObserver([&](const parser::DecoderCall &call) {
            ++decoded;
            if (fillsTankSetupCapture(call.decoder))
                m_tankSetupSeen = true;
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
    const QByteArray bytes = f.readAll();
    // A file is one collection: stored to file, its tank set-up capture starts empty.
    const bool toFile = m_options.storageMode >= 2;
    if (toFile)
        decoders::tank::ClearTankSetupArray();
    m_tankSetupSeen = false;
    bool all = true;
    int replies = 0;
    for (qsizetype start = bytes.indexOf('\x01'); start >= 0; ++replies) {
        // Cut with the end strings in force now: the reply before may have changed them.
        const ReplyEndStrings ends = currentEnds();
        const qsizetype length = replyLength(bytes, start, ends.computer, ends.display);
        all = replayReply(bytes.mid(start, length)) && all;
        start = bytes.indexOf('\x01', start + length);
    }
    if (replies == 0) {
        m_out << path << " rejected: no reply in the file" << Qt::endl;
        return false;
    }
    if (toFile && m_tankSetupSeen && !decoders::tank::WriteTankSetupFile()) {
        m_out << path << " rejected: the tank set-up file cannot be written" << Qt::endl;
        return false;
    }
    return all;
}
