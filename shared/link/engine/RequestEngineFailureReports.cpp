/*
 * Shows the engine's status and error lines in the connection list, logs the errors, and shuts
 * down a run that cannot go on. Errors are listed before they are logged, so the text is shown
 * whatever the log does.
 */
#include "OpenPorts.h"
#include "PollDB.h"
#include "RequestEngine.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modErrorLog.h"

void RequestEngine::print(const QString &line)
{
    m_lastStatusLine = line;
    m_host.printListBoxText(line);
}

void RequestEngine::handlePollFailure(int code) { m_failures.pollFailure(code); }

void RequestEngine::connectError(const QString &text) { logAndDisplayError(QStringLiteral("ConnectToSite"), text); }

void RequestEngine::logAndDisplayError(const QString &procedure, const QString &text)
{
    print(text);
    const QString label = CurrentSite().Label;
    if (!modErrorLog::LogError(label, procedure, text, m_boxLastReply))
        print(StringTable::text(6153) + modErrorLog::GetLogFileName(label));
}

void RequestEngine::terminate()
{
    clearRequestList();
    // The link is closed ahead of the two pauses, which block the window thread for 15 seconds in
    // all.
    closeLink();
    m_host.pause(5000);
    m_s.LinkState = LinkFailed;
    logAndDisplayError(QStringLiteral("tmrOneSecond.Timer"), StringTable::text(6269));
    m_host.pause(10000);
    stopTimer();
    // The normal shutdown: nothing of this run stays reserved or in process.
    m_port.release();
    if (CurrentSite().SiteID > 0) PollDB::ClearSiteInProcess(CurrentSite().SiteID);
    m_host.endProgram();
}
