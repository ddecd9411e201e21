/*
 * Cuts files of raw console bytes into replies, has each one checked, decoded and stored, and
 * prints a line on how it went. replayFile() finds a start byte, measures the reply with the end
 * strings in force and passes it to replayReply(), which counts the rows and gathers the notices.
 * prepare() has to succeed first: it opens the connection and loads the site whose end strings are
 * used. The current site, the last command, the decoder observer and the tank set-up capture live
 * outside the class, so replies are handled strictly one after another.
 */
#include "ReplayRunner.h"
#include "OmbrixADODB.h"
#include "ReplyCheck.h"
#include "ReplyFraming.h"
#include "SiteSEtupADOR.h"
#include "StorageNotices.h"
#include "decoders/LastCommandSent.h"
#include "decoders/TankConfigDecoders.h"
#include "parser.h"
#include <QSqlQuery>
#include <cstring>
#include <utility>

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
    // Compared exactly with the name the dispatcher reports. If a decoder that fills the capture
    // is not listed, a file holding only its replies ends without the tank set-up file being
    // written.
    static const char *const names[] = {"tank.ParseTankProductLabels", "tank.ParseTankLimits",
                                        "tank.ParseThermalCoefficients", "tank.ParseEnteredDensities",
                                        "tank.ParseManifoldedTanks", "tank.ParseM2TankSetup"};
    for (const char *n : names)
        if (decoder && std::strcmp(decoder, n) == 0)
            return true;
    return false;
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
    // One statement, so that programs starting on a new site at once add its row once.
    if (!OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType]) "
                                                     "SELECT ?, ?, ?, '0' WHERE NOT EXISTS "
                                                     "(SELECT 1 FROM [Site Setup] WHERE [Site ID] = ?)"),
                                      {m_options.siteId, QStringLiteral("Replay site %1").arg(m_options.siteId),
                                       m_options.consoleType, m_options.siteId})) {
        *error = QStringLiteral("The site %1 cannot be looked up or added: the database did not take the "
                                "statement (the error log says why)").arg(m_options.siteId);
        return false;
    }
    // Loaded after the insert so that a site just added is found. A site that already had a row
    // keeps its stored type; the consoleType option counts only for a new row.
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(m_options.siteId);
    return true;
}

// SQLite's running total of rows inserted, updated or deleted on this connection. Only the
// difference between two calls means anything: 120 before and 123 after a reply makes 3 rows. A
// failed query gives 0.
qint64 ReplayRunner::changes()
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong() : 0;
}

bool ReplayRunner::replayReply(const QByteArray &reply)
{
    const QString code = ReplyFraming::functionCode(reply);
    const ReplyEndStrings ends = currentEnds();
    QString why;
    int decoded = 0;
    parser::DispatchOutcome outcome;
    outcome.accepted = true;
    const qint64 before = changes();
    // A reply is dispatched only if it begins with the start byte, passes the check and is not the
    // console's answer to an unknown command; otherwise nothing is decoded and the line gives the
    // reason.
    if (!reply.startsWith('\x01')) {
        why = QStringLiteral("no SOH");
    } else if (const ReplyVerdict verdict = General::CheckReply(reply, ends); !verdict.accepted
               || verdict.fault == ReplyFault::UnknownCommand) {
        why = verdict.fault == ReplyFault::UnknownCommand
                  ? QString::fromLatin1(ReplyFaultText(verdict.fault))
                  : QStringLiteral("check failed (%1)").arg(QLatin1String(ReplyFaultText(verdict.fault)));
    } else {
        // As the request engine would have set it before sending the command.
        LastCommandSent() = ReplyFraming::echoedCommand(reply);
        // The observer counts decoder calls, which is how a reply that no decoder took is told
        // from one that was decoded but wrote no rows.
        parser::setDecoderObserver([&](const parser::DecoderCall &call) {
            ++decoded;
            if (fillsTankSetupCapture(call.decoder))
                m_tankSetupSeen = true;
            return true;
        });
        // Stored as a set-up or manual collection stores it: with the display flag.
        outcome = parser::CheckAndDispatch(m_options.siteId, m_options.storageMode, true, reply, ends);
        // The observer refers to local variables of this call, so it has to be removed before the
        // method returns.
        parser::setDecoderObserver(nullptr);
        // The first reason that applies is the one printed: a failed check, then failed storing,
        // then no decoder.
        if (!outcome.accepted)
            why = QStringLiteral("check failed (%1)").arg(QLatin1String(ReplyFaultText(outcome.fault)));
        else if (!outcome.stored())
            why = QStringLiteral("its rows could not be stored");
        else if (decoded == 0)
            why = QStringLiteral("no decoder for this reply");
    }
    // Rows rolled back still count among the connection's changes.
    const qint64 rows = outcome.stored() ? changes() - before : 0;
    const QList<StorageNotices::Notice> notices = StorageNotices::Take();
    // "cut" is kept for replies with no other fault; one that is rejected prints as rejected even
    // if a decoder stopped as well, and its stops still follow on the line.
    const bool cut = why.isEmpty() && !outcome.stops.isEmpty();
    m_out << code << (cut ? QStringLiteral(" cut") : why.isEmpty() ? QStringLiteral(" ok") : QStringLiteral(" rejected: ") + why)
          << ", " << rows << (rows == 1 ? " row written" : " rows written");
    if (!outcome.notStoredReason.isEmpty())
        m_out << " (" << outcome.notStoredReason << ")";
    for (const parser::DecoderStop &stop : outcome.stops)
        m_out << "; " << stop.decoder << " stopped at a bad field or record (" << stop.reason
              << "): the rest of the reply is skipped";
    for (const StorageNotices::Notice &n : notices)
        m_out << "; " << n.text;
    m_out << Qt::endl;
    // Stricter than the printed word: a line can say "ok" and the reply still count as failed,
    // because one of its storage notices reports a failure.
    return why.isEmpty() && outcome.stops.isEmpty() && !StorageNotices::AnyFailure(notices);
}

ReplayRunner::FileResult ReplayRunner::replayFile(ReplayInput &input, QString *problem)
{
    if (!input.load(problem))
        return FileResult::Refused;
    // Takes the bytes out of the input, so that they are freed when this method returns and a run
    // over many large files does not keep them all in memory.
    const QByteArray bytes = *std::exchange(input.bytes, std::nullopt);
    // A file is one collection: stored to file, its tank set-up capture starts empty.
    const bool toFile = m_options.storageMode >= 2;
    if (toFile)
        decoders::tank::ClearTankSetupArray();
    m_tankSetupSeen = false;
    bool all = true;
    int replies = 0;
    // Bytes ahead of a start byte belong to no reply and are skipped without a message.
    for (qsizetype start = bytes.indexOf('\x01'); start >= 0; ++replies) {
        // Cut with the end strings in force now: the reply before may have changed them.
        const ReplyEndStrings ends = currentEnds();
        const qsizetype length = ReplyFraming::replyLength(bytes, start, ends);
        // The call stands to the left of && so that the replies after a failed one are still
        // replayed.
        all = replayReply(bytes.mid(start, length)) && all;
        // The search goes on behind the measured reply, so a start byte inside it does not begin
        // another one.
        start = bytes.indexOf('\x01', start + length);
    }
    if (replies == 0) {
        m_out << input.path << " rejected: no reply in the file" << Qt::endl;
        return FileResult::Rejected;
    }
    // Written once, after the last reply, because several replies can each fill a part of the
    // capture. It is left out when no reply of this file touched the capture.
    if (toFile && m_tankSetupSeen) {
        const bool written = decoders::tank::WriteTankSetupFile();
        // These notices come from writing the file; replayReply() has already taken those of the
        // replies.
        const QList<StorageNotices::Notice> notices = StorageNotices::Take();
        if (!written || StorageNotices::AnyFailure(notices)) {
            m_out << input.path << " rejected: the tank set-up file cannot be written" << Qt::endl;
            return FileResult::Rejected;
        }
    }
    return all ? FileResult::Accepted : FileResult::Rejected;
}

bool ReplayRunner::replayFile(const QString &path)
{
    ReplayInput input{path};
    QString problem;
    const FileResult result = replayFile(input, &problem);
    // A rejected file has had its lines printed during the replay; a refused one has printed
    // nothing yet.
    if (result == FileResult::Refused)
        m_out << path << " rejected: " << problem << Qt::endl;
    return result == FileResult::Accepted;
}
