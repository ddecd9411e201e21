/*
 * Runs one site window from start-up to exit, steering a view, a request engine and a status
 * listener. load() turns the arguments into a site id, reads the site record, resets the run state
 * and starts the view's timer; when it returns false, the view has already been told to quit.
 * Closing takes two steps: queryUnload() decides, then unload() saves and frees. m_loaded tells
 * whether there is a run to free, and m_ended, set by unload(), endAtOnce() and endProgram(),
 * keeps that work from being done twice.
 */
#include "SiteWindow.h"
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "GeneralSettings.h"
#include "decoders/InventoryDecoders.h"
#include "OmbrixADODB.h"
#include "OpenPorts.h"
#include "PollDB.h"
#include "PortSettings.h"
#include "Recordset.h"
#include "SettingsStore.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "modErrorLog.h"
#include "modKelmo.h"
#include "modModelessMsgBox.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSiteWindow, "ombrix.terminal")

namespace {
const QString kProgram = QStringLiteral("ombrix_t");
}

SiteWindow::SiteWindow(SiteWindowView &view, SiteWindowFactory &windows, LinkFactory links, QObject *parent)
    : QObject(parent), m_view(view), m_windows(windows)
{
    m_engine = std::make_unique<RequestEngine>(*this, EngineRules::siteWindow(), std::move(links));
    connect(&m_listener, &StatusListener::listenerError, this, [this](int number, const QString &description) {
        m_engine->logAndDisplayError(QStringLiteral("wskOmbrix_Error"),
                                     QStringLiteral("Error communicating with ombrix_s:") + QString::number(number)
                                         + QStringLiteral(" - ") + description);
    });
    // Built on the engine's own state, so the engine must exist first.
    m_state = std::make_unique<SiteWindowState>(m_engine->state(), consoleSetupModel().liveAlarms,
                                                consoleSetupModel().units);
}

SiteWindow::~SiteWindow()
{
    // A window destroyed without its shutdown (tests) still frees what it holds.
    if (m_loaded && !m_ended) freeRun();
}

// Returns 0 when the arguments give no usable id. They are joined with blanks, so a single 12
// gives 12, while 1 and 2 give "1 2", which is not a number. Fractions are rounded: 12.6 becomes
// 13. The range is checked before the cast because a larger value would not fit a qint32.
qint32 SiteWindow::siteIdFromArguments(const QStringList &args)
{
    const QString text = args.join(QLatin1Char(' ')).trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < 1 || v > 2147483647.0) return 0;
    return qint32(qRound64(v));
}

QString SiteWindow::CaptionFor(const QString &label)
{
    return QStringLiteral("Ombrix [ ") + label + QStringLiteral(" ]");
}

bool SiteWindow::load(const QStringList &args)
{
    RequestEngineState &e = m_engine->state();
    SiteWindowState &s = *m_state;
    e.bClosing = false;
    m_view.stopTimer();
    s.bChildWindowUp() = false;
    s.bReloadSite = false;
    s.bStatusPortBusy = false;
    s.ConnectedSpeed = 300;
    parser::context().ResponseDate = Clock::now();

    s.CurrentSiteId = siteIdFromArguments(args);
    if (s.CurrentSiteId == 0) {
        // A missing or unusable id ends quietly with code 0, while a site without a row is logged,
        // shown and ends with code 1.
        endAtOnce(0);
        return false;
    }
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(s.CurrentSiteId);
    if (CurrentSite().SiteID == -99) {
        // A site without a row is reported, never run under the defaults of a missing row.
        const QString text = QStringLiteral("Site %1 does not exist.").arg(s.CurrentSiteId);
        modErrorLog::LogError(kProgram, QStringLiteral("Form_Load"), text, QString());
        modModelessMsgBox::ModelessMsgBox(text, 16);
        endAtOnce(1);
        return false;
    }
    SiteSEtupADOR::LoadCustomAlarms(s.CurrentSiteId);
    parser::context().ParseSiteID = s.CurrentSiteId;

    const SiteSetupRecord &site = CurrentSite();
    // One value below 1 is enough to leave the view's own placement as it is.
    if (site.Left >= 1 && site.Top >= 1 && site.Width >= 1 && site.Height >= 1)
        m_view.setPlacement(QRect(site.Left, site.Top, site.Width, site.Height));
    s.ReportDatabaseSuffix() = QStringLiteral("t");
    EnableControls(false);
    m_view.setCaption(CaptionFor(site.Label));
    m_engine->clearRequestList();
    if (!site.QuickConnect) {
        m_view.hideTankPictures();
        auto &live = decoders::tank::LiveTankValues();
        for (auto *values : {&live.Volume, &live.TCVolume, &live.Ullage, &live.Height, &live.WaterVolume,
                             &live.WaterHeight, &live.Temperature, &live.Mass, &live.Density})
            values->fill(-1);
        // Capacity, diameter and the limits stay as the site record gave them until the console
        // sends its own.
    }
    s.TickCount = 0;
    e.BatchEndState = 1;
    e.CurrentRequestType = 0;
    e.SecondsSinceDataReceived = 0;
    e.bPollingItemInProcess = false;
    e.AddingToResponse = false;

    // Trace and status logs of native and box sites, port settings; a server site's server and
    // data store are made by its link when the first tick opens it.
    m_engine->loadSite();
    // Read only after loadSite(), which prepares the port settings. Server sites and port numbers
    // of 0 or less mark no port.
    const int port = m_engine->portSettings().PortNumber;
    if (!site.IsServerSite && port > 0) m_portMarked = m_engine->portReservation().mark(port);
    // From here on the destructor and unload() have a run to free; the early exits above leave
    // this false.
    m_loaded = true;

    e.LinkState = LinkNone;
    s.bNoConsoleAlarms() = true;
    s.bNormalStatusShown = true;
    s.LedAlarmCount() = 0;
    s.PrevLedAlarmCount() = 0;
    s.bAlarmBeep = s.bAlarmFlash = false;
    if (site.EquipmentType.toUpper() == QLatin1String("B")) m_view.disableConsoleButtons();
    m_view.startTimer();

    m_view.setShowVisible(true);
    if (site.IsKelmoSite) {
        const int listening = ListenForStatus();
        if (listening == -1) {
            modModelessMsgBox::ModelessMsgBox(StringTable::text(6110), 16);
            s.bStatusPortBusy = true;
            // Every way out frees what start-up took.
            freeRun();
            endAtOnce(1);
            return false;
        }
        s.StatusListenerIP = m_listener.localIP();
        m_listener.attachToKelmo();
        modKelmo::State &k = modKelmo::vars();
        k.BoxOwnerForm = &m_engine->boxOwner();
        // modKelmo gets the address of a member, so it is valid only while this window lives.
        k.Fetcher = &m_fetcher;
    }
    s.StatusListenerPort = statusListenerPort();
    SiteSEtupADOR::SetSiteCharset();
    return true;
}

void SiteWindow::activate()
{
    if (m_state->bSiteRecordChanged()) {
        SiteSEtupADOR::SetSiteCharset();
        m_view.setCaption(CaptionFor(CurrentSite().Label));
        // Cleared so that the charset and the caption are renewed once per change, not at every
        // activation.
        m_state->bSiteRecordChanged() = false;
    }
    if (General::IsKelmoSimulated()) m_view.setSimulatedLook();
    m_state->bCommVerbose = General::IsCommVerbose();
}

// Returns the port taken, or -1 when none in the range could be. A failure is marked both in this
// window's state and in the shared modKelmo state; load() then ends the start-up.
int SiteWindow::ListenForStatus()
{
    const int port = m_listener.ListenForStatusInRange();
    if (port == -1) {
        m_state->bNoStatusListener = true;
        modKelmo::vars().bStatusPortBusy = true;
    }
    return port;
}

int SiteWindow::statusListenerPort() const { return m_listener.localPort(); }

void SiteWindow::alwaysOnTick()
{
    modKelmo::WatchdogTick();
    // The clock goes on while the one-second timer is stopped (a link that failed).
    if (!m_ended) showClock();
}

// Decides whether the window may close, and returns true when unloading can go on. The timer is
// stopped and bClosing set before the question, so the view's tick does not run on while the box
// is open; a refusal restores both. With ask false the answer counts as Yes.
bool SiteWindow::queryUnload(bool fromCloseBox, bool ask)
{
    if (m_ended) return true;
    RequestEngineState &e = m_engine->state();
    if (fromCloseBox && !m_view.closeEnabled()) return false;
    m_view.stopTimer();
    e.bClosing = true;
    if (m_state->CurrentSiteId == 0) return true;
    // This branch does the whole clean-up itself and sets m_ended, so a later unload() returns at
    // once.
    if (m_state->bStatusPortBusy) {
        m_engine->cancelRequests(0);
        freeRun();
        endAtOnce(1);
        return true;
    }
    if (e.LinkState == LinkFailed) return true;
    const int answer = ask ? modModelessMsgBox::ModelessMsgBox(StringTable::text(3616), 292, StringTable::text(219))
                           : modModelessMsgBox::vbYes;
    if (answer == modModelessMsgBox::vbYes) {
        m_view.stopTimer();
        // Marking the link as failed also records the Yes: a second call returns true at the
        // LinkFailed test without asking again.
        e.LinkState = LinkFailed;
        return true;
    }
    e.bClosing = false;
    m_view.startTimer();
    return false;
}

// The shorter way out, without saving the placement or disconnecting a box. The link is closed
// before the reservation is released, so the port is not offered to others while still in use.
void SiteWindow::freeRun()
{
    m_engine->state().bTimerStopped = true;
    m_engine->closeLink();
    m_engine->portReservation().release();
    if (m_state->CurrentSiteId > 0) PollDB::ClearSiteInProcess(m_state->CurrentSiteId);
}

void SiteWindow::unload()
{
    if (m_ended) return;
    RequestEngineState &e = m_engine->state();
    e.bClosing = true;
    m_view.stopTimer();
    // The queue rows and the placement are written while the database connection is still open. A
    // failed write is logged and the shutdown goes on, so it cannot keep the window from closing.
    if (m_loaded) {
        const qint32 id = m_state->CurrentSiteId;
        if (!PollDB::ClearSiteInProcess(id))
            modErrorLog::LogError(kProgram, QStringLiteral("Form_Unload"), QStringLiteral("Err: queue"),
                                  QStringLiteral("Desc: the queue rows of the site stay in process"));
        Recordset rs;
        if (SiteSEtupADOR::OpenSiteSetupForEdit(id, rs) && !rs.eof()) {
            const QRect r = m_view.placement();
            rs.setValue(QStringLiteral("Left"), r.x());
            rs.setValue(QStringLiteral("Top"), r.y());
            rs.setValue(QStringLiteral("Width"), r.width());
            rs.setValue(QStringLiteral("Height"), r.height());
            if (!rs.update())
                modErrorLog::LogError(kProgram, QStringLiteral("Form_Unload"), QStringLiteral("Err: placement"),
                                      QStringLiteral("Desc: the window placement was not saved"));
            rs.close();
        }
        // A modem is hung up first; every link is closed; a box is disconnected (a box site of
        // server type too: it connects by the box road).
        m_engine->closeLink();
        if (CurrentSite().IsKelmoSite) disconnectBox();
        m_engine->portReservation().release();
    }
    OmbrixADODB::CloseConnection();
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ConnectedSite"),
                               QStringLiteral("0"));
    // Set before quit(), so that a close request arising from it finds the run ended:
    // queryUnload() returns true and unload() does nothing.
    m_ended = true;
    m_view.quit(0);
}

// The view shows the disconnecting state for as long as the call lasts, and the listener is closed
// only after the box has been dealt with.
void SiteWindow::disconnectBox()
{
    m_view.showDisconnecting(true);
    m_engine->disconnectSiteBox(); // lists string 6109 when the web application does not answer
    m_view.showDisconnecting(false);
    m_listener.close();
}

// Frees nothing itself. Once m_ended is set, neither unload() nor the destructor frees anything
// either, so a caller that holds a link, a port or queue rows must call freeRun() first.
void SiteWindow::endAtOnce(int code)
{
    m_ended = true;
    m_view.stopTimer();
    m_view.quit(code);
}

void SiteWindow::endProgram()
{
    // The engine's end after the last reply time-out: it has freed the port and the queue rows.
    m_ended = true;
    OmbrixADODB::CloseConnection();
    m_view.quit(0);
}
