// The clearing and server-test requests: their documents are read and checked here, the work
// itself is the audit-trail upkeep's (tasks()) or, for the test, the sending window's.
#include "MailDocuments.h"
#include "Paths.h"
#include "modMessagePackager.h"
#include "modUtilities.h"

namespace modMessagePackager {
namespace {
void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }

// The common end for a request whose argument cannot be read or converted: the error is reported
// under the request's own name, its line is logged, and the failed status is returned for the
// caller to pass on.
ReturnStatus failRead(const MailDocuments::ReadFailure &f, const QString &function, const QString &line)
{
    reportError({Paths::programName(), f.number, f.description}, function);
    log(line);
    return retStat_Failed;
}
}

ReturnStatus mPackager_ClearCurrentLog(const QString &xmlParams)
{
    const QString failed = QStringLiteral("CLEAR CURRENT LOG FAILED");
    QString which;
    MailDocuments::ReadFailure f;
    if (!MailDocuments::ReadClearLog(xmlParams, which, f))
        return failRead(f, QStringLiteral("mPackager_ClearCurrentLog"), failed);
    // The numbers are the MsgStatus values of the audit trail; -1 makes clearCurrentLogTask delete
    // without a status filter. Names match exactly, so "pending" is refused.
    static const QHash<QString, int> statuses{{QStringLiteral("All"), -1},
                                              {QStringLiteral("Pending"), 0},
                                              {QStringLiteral("Success"), 1},
                                              {QStringLiteral("Fail"), 2}};
    // Tested before value() is used: for an unknown name value() would give 0, and the pending
    // messages would be deleted.
    if (!statuses.contains(which)) {
        log(failed + QStringLiteral(" - Invalid XML Argument String: ") + which);
        return retStat_Failed;
    }
    // The hook is filled by installPackaging; until then the request fails here instead of calling
    // an empty hook.
    if (!tasks().clearCurrentLog) {
        log(failed);
        return retStat_Failed;
    }
    return tasks().clearCurrentLog(statuses.value(which));
}

ReturnStatus mPackager_ClearSelectedEntry(const QString &xmlParams)
{
    const QString failed = QStringLiteral("CLEAR SELECTED ENTRY FAILED");
    const QString function = QStringLiteral("mPackager_ClearSelectedEntry");
    QString entry;
    MailDocuments::ReadFailure f;
    if (!MailDocuments::ReadClearEntry(xmlParams, entry, f))
        return failRead(f, function, failed);
    // An empty entry gets its own log line and is not reported as a type mismatch.
    if (entry.isEmpty()) {
        log(failed + QStringLiteral(" - Empty Entry Argument"));
        return retStat_Failed;
    }
    bool ok = false;
    // " 42 " gives 42; "4x", spaces alone or a number beyond 64 bits leave ok false.
    const qint64 id = entry.trimmed().toLongLong(&ok);
    if (!ok) {
        // Type mismatch: the id is used only as a number.
        f = {13, QStringLiteral("Type mismatch: ") + entry, false};
        return failRead(f, function, failed);
    }
    if (!tasks().clearSelectedEntry) {
        log(failed);
        return retStat_Failed;
    }
    return tasks().clearSelectedEntry(id);
}

ReturnStatus mPackager_TestServer(const QString &xmlParams)
{
    const QString failed = QStringLiteral("TEST SERVER FAILED");
    const QString function = QStringLiteral("mPackager_TestServer");
    QString address, portText;
    MailDocuments::ReadFailure f;
    if (!MailDocuments::ReadTestServer(xmlParams, address, portText, f))
        return failRead(f, function, failed);
    int port = 0;
    if (!MailDocuments::TestServerPortNumber(portText, port)) {
        f = {13, QStringLiteral("Type mismatch: ") + portText, false};
        return failRead(f, function, failed);
    }
    // The installed hook has precedence. Without one the e-mail processor is asked directly, and
    // having no processor counts as a failed test.
    if (tasks().testServer)
        return tasks().testServer(address, port);
    if (IEmailProcessor *p = emailProcessor(); p && p->TestServer(address, port))
        return retStat_OK;
    log(failed);
    return retStat_Failed;
}
}
