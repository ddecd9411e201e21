/*
 * Does the work of each second: reloads a changed site record, shows the clock, lets the request
 * engine take its step, then runs the timed refreshes and the alarm display. Flags shared with the
 * engine decide whether a tick runs at all and which later steps follow. The remaining methods are
 * the engine's calls back into the window, passed on to the collection code or turned into view
 * changes.
 */
#include "Clock.h"
#include "OmbrixADODB.h"
#include "SiteCollections.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "SiteWindow.h"
#include "StringTable.h"
#include "comm.h"
#include "modTabulonSupport.h"
#include "modURL.h"
#include <QLocale>

// The one-second tick of the site window: the window's own steps around the request engine's
// tick (which counts the seconds, runs the modem set-up, the reply time-out, the failed-link
// decision, the sending, the connect step and the polling pass).

void SiteWindow::reloadSite(bool caption)
{
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(m_state->CurrentSiteId);
    if (caption) m_view.setCaption(CaptionFor(CurrentSite().Label));
}

void SiteWindow::tick()
{
    SiteWindowState &s = *m_state;
    RequestEngineState &e = s.engine;
    if (e.bClosing || m_ended) return;
    // A tick that comes while a reply is being taken in does nothing, so the record and the queue
    // do not change under that work; TickCount stands still too.
    if (e.bHandlingReceive || e.AddingToResponse) return;
    if (s.bSiteRecordChanged()) {
        reloadSite(true);
        s.bSiteRecordChanged() = false;
    }
    if (s.TickCount % 3600 == 0) OmbrixADODB::ReopenConnectionIfIdle();
    showClock();
    ++s.TickCount;
    if (s.bReloadSite) {
        reloadSite(false);
        s.bReloadSite = false;
    }
    m_engine->tick();
    // The engine's step can end the program or stop the timer; nothing after it may run then.
    if (m_ended || e.bTimerStopped) return;
    if (e.LinkState == LinkUp || e.LinkState == LinkFailed) {
        const int n = ++s.LinkTickCount();
        if (n % 900 == 0 && !e.bSetupCollectionDone && !s.bChildWindowUp()) queueSetupCollectionRequests();
        // With set-up collected, no batch closing and no child window up, a computer-format site
        // refreshes at n = 15, 30, 45 and the others at 30, 60, 90.
        const int every = CurrentSite().IsComputerFormat ? 15 : 30;
        if (n % every == 0 && s.DisplayState() == 1 && e.bSetupCollectionDone && !s.bChildWindowUp())
            RefreshTanks(true, true);
        alarmDisplay();
    }
    if (m_windows.tankGraphicsChanged()) m_view.drawTanks();
    // The order of the tests makes the counter advance only while an offer is pending and the
    // installed check holds; the fifth such tick makes the offer.
    if (e.bOfferChartPending && modTabulonSupport::IsTabulonInstalled() && ++s.ChartOfferTicks >= 5) {
        m_windows.offerNew20PointChart();
        e.bOfferChartPending = false;
        s.ChartOfferTicks = 0;
    }
}

void SiteWindow::showClock()
{
    const QDateTime now = Clock::now();
    // The C locale keeps English month names and AM/PM whatever the user's settings.
    const QLocale c = QLocale::c();
    m_view.setClock(c.toString(now.date(), QStringLiteral("MMM dd yyyy")), c.toString(now.time(), QStringLiteral("hh:mm:ss AP")));
}

void SiteWindow::alarmDisplay()
{
    SiteWindowState &s = *m_state;
    const bool normal = s.bNoConsoleAlarms() && !s.engine.bCommAlarm;
    if (normal) {
        // Written only on the change from alarm to normal, so other status messages are not
        // overwritten each second.
        if (!s.bNormalStatusShown) {
            m_view.setStatusText(StringTable::text(3617));
            m_view.setStatusColour(Qt::black);
        }
    } else {
        // Only a rise sets a latch: going from 1 to 2 starts the beep, staying at 2 or falling to
        // 1 does not. The latch then holds until cmdAlarmTest_Click clears it.
        if (s.BeepAlarmCount() > s.PrevBeepAlarmCount()) s.bAlarmBeep = true;
        if (s.LedAlarmCount() > s.PrevLedAlarmCount()) s.bAlarmFlash = true;
        m_view.flashWindow(m_view.isMinimised() || s.bAlarmFlash);
        if (s.bAlarmBeep && (s.engine.bSetupCollectionDone || s.engine.bCommAlarm)) m_view.beep();
        m_view.setStatusText(StringTable::text(s.engine.bCommAlarm ? 3697 : 752));
        m_view.setStatusColour(s.TickCount % 2 == 0 && s.bAlarmFlash ? QColor(Qt::red) : QColor(Qt::white));
    }
    s.PrevLedAlarmCount() = s.LedAlarmCount();
    s.PrevBeepAlarmCount() = s.BeepAlarmCount();
    s.bNormalStatusShown = normal;
}

void SiteWindow::queueSetupCollectionRequests() { comm::QueueSetupCollectionRequests(*m_engine); }

void SiteWindow::setupChainReply(const QString &head) { comm::SetupChainReply(*m_engine, head); }

bool SiteWindow::handleModelCheckReply(const QByteArray &piece) { return comm::HandleModelCheckReply(*m_engine, piece); }

void SiteWindow::processPollingQueue() { SiteCollections::ProcessPollingQueue(*m_engine); }

bool SiteWindow::isWindowVisible(EngineWindow window) const
{
    if (window == EngineWindow::SiteWindow) return m_view.siteWindowVisible();
    return m_windows.isOpen(int(window));
}

void SiteWindow::showConnectionView()
{
    m_view.setConnectionListVisible(true);
    EnableControls(false);
}

void SiteWindow::showSitePage(bool enableShow, SitePageShow show)
{
    m_view.navigateWebPage(modURL::GetURL(modURL::MainPage, modURL::UrlArgs().site(CurrentSite().SiteID)));
    if (enableShow) m_view.setShowEnabled(true);
    // cmdShow_Click toggles, so it brings the page up only from the hidden state.
    if (show == SitePageShow::Always || (show == SitePageShow::ByStartupView && CurrentSite().StartupView == 2))
        cmdShow_Click();
}

void SiteWindow::connectionViewDone()
{
    m_view.setConnectionListVisible(false);
    EnableControls(true);
    m_view.arrangeTanks(CurrentSite().TankCount > 0);
}
