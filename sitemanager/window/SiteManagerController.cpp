/*
 * Drives the program from start-up to shutdown through flags in the shared state, which the
 * one-second tick and the status link's notices read and change. Load runs the start-up with the
 * tick off and launches the web application, whose VornOK notice later enables the main window and
 * asks for a tree rebuild. From then on each tick tends the dial-in, the child programs, the tree
 * and the queue, and starts the launch pass when its countdown runs out. Unload ends all this
 * once, in a fixed order, and finally calls endProcess.
 */
#include "SiteManagerController.h"
#include "SetupCommand.h"
#include "StartFailure.h"
#include "Clock.h"
#include "CompanionPrograms.h"
#include "ISiteSelectionView.h"
#include "OmbrixADODB.h"
#include "OpenPorts.h"
#include "Paths.h"
#include "QueueUpkeep.h"
#include "ReportState.h"
#include "GeneralSettings.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "SoftVer.h"
#include "StringTable.h"
#include "TreeTags.h"
#include "VornLink.h"
#include "frmLaunchStatus.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include "modTabulonSupport.h"
#include "ombrixdb.h"
#include <QFileInfo>

namespace {
QString T(int n) { return StringTable::text(n); }
const QString kSystem = QStringLiteral("System");

void save(const QString &key, const QString &value) { SettingsStore::SaveSetting(SettingsStore::kApp, kSystem, key, value); }
QString read(const QString &key, const QString &fallback) { return SettingsStore::GetSetting(SettingsStore::kApp, kSystem, key, fallback); }
}

// The dial-in callbacks look up m_parts when they are called, because the parts arrive later
// through setParts; without a dial-in part the port reads as -1 and as not open. The member order
// in the class matters: the state must exist before the lists that refer to it, and the launch
// pass comes after all of them. It captures the view parameter because m_view is initialised
// later.
SiteManagerController::SiteManagerController(ISiteSelectionView &view, VornLink &link)
    : queue([this](qint32 id) { return tree.FindSiteLabel(id); })
    , processes(state.nProcessSlots, state.nDialInCallPort,
                ActiveProcessList::DialIn{
                    [this] { return m_parts.dialIn ? m_parts.dialIn->DialInPort() : -1; },
                    [this] { return m_parts.dialIn && m_parts.dialIn->IsDialInPortOpen(); },
                    [this] {
                        if (m_parts.dialIn)
                            m_parts.dialIn->CloseDialInPort();
                    },
                    [this] {
                        if (m_parts.dialIn)
                            m_parts.dialIn->InitializeModemDialIn();
                    }})
    , launchPass(state, queue, processes, [this] { RefreshQueue(); }, [&view](bool on) { view.setTickEnabled(on); })
    , m_view(view)
    , m_link(link)
{
    connect(&m_link, &VornLink::notice, this, &SiteManagerController::onVornNotice);
}

bool SiteManagerController::Load()
{
    processes.OpenRunLog();
    m_view.setTickEnabled(false);
    // Stays set until the start-up has run through. If it fails, the flag lets the window close
    // without a question and makes Unload skip the steps that need a finished start-up.
    state.bStartupPending = true;
    InitializeSiteManager();
    // A missing or unopenable database unloads the window from inside InitializeSiteManager, so
    // this flag is how the failure comes back here.
    if (m_unloaded)
        return false;
    state.ReportProgramLetter = QStringLiteral("s");
    strReportDbSuffix() = state.ReportProgramLetter;
    m_view.setTickEnabled(true);
    return true;
}

// Works from the outside in: web application and companion program first, then the database, the
// queue, the tree and its markers, and last the dial-in and alarm listeners. A database failure
// leaves early with bStartupPending still set. A failed companion start is just logged, since the
// rest can run without it.
void SiteManagerController::InitializeSiteManager()
{
    state.bForwardingAlarms = false;
    if (m_parts.forwarding)
        m_parts.forwarding->ConnectToEmailEngine();
    StartVornListener();
    if (modTabulonSupport::IsTabulonInstalled()) {
        QString error;
        if (!CompanionPrograms::StartTabulonProcessor(&error))
            modErrorLog::LogError(Paths::programName(), QStringLiteral("frmSiteSelection:StartTabulonProcessor"),
                                  QStringLiteral("Err: ") + error, CompanionPrograms::TabulonProgram());
    }
    m_view.setTickEnabled(false);
    state.bTreeRebuildPending = false;
    state.bDialinStarted = false;
    m_view.setAlphabeticOrder(read(QStringLiteral("AlphabetizeSites"), QStringLiteral("False")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);

    const QString path = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    if (!QFileInfo(path).isFile()) {
        failMissingDatabase(path);
        return;
    }
    QString error;
    // A connection that is already open is kept. On failure the error is shown here, so the empty
    // path tells failMissingDatabase to add no message of its own.
    if (!OmbrixADODB::IsOpen() && !OmbrixADODB::OpenConnection(QString(), &error)) {
        StartFailure::show(error, T(1006));
        failMissingDatabase(QString());
        return;
    }
    OpenPorts::ClearAllPorts();
    processes.ClearProcessList();
    // The new queue is built only on an emptied one; otherwise old and new items would mix, and
    // the user gets a message instead.
    if (PollDB::DeleteAllQueueItems())
        PollDB::BuildPollingQueue();
    else
        modModelessMsgBox::ModelessMsgBox(T(4751), 0, T(1006));
    state.nRefreshQueueInterval = General::GetRefreshQueueInterval();
    state.bDragging = false;
    SoftVer::GetSoftwareVersion();
    m_view.setVersionText(QStringLiteral("v") + SoftVer::ProductVersion);

    // The tree comes first, then the alarm types, then the marker pass that works on both. onTick
    // keeps the same order for later rebuilds.
    RebuildTree();
    ombrixdb::LoadAlarmTypeInformation();
    CheckForAlarmsAndWarnings();
    state.bNoActiveAlarms = true;

    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(1);
    CurrentSite().EquipmentType = QStringLiteral("4");
    PollDB::ResetAllInProcessFlags();
    state.bQueuePaused = false;
    state.SecondsUntilRefreshQueue = 0;
    state.nTickCount = 0;
    m_view.setBusy(false);
    // Must be cleared before the tick goes on again, or the next tick would run the whole start-up
    // a second time. From here on closing asks the user, and Unload does its full work.
    state.bStartupPending = false;
    m_view.setTickEnabled(true);
    m_view.enableStartupButtons();
    if (m_parts.dialIn) {
        m_parts.dialIn->InitializeModemDialIn();
        m_parts.dialIn->InitializeTCPDialIn();
    }
    if (m_parts.alarmListener)
        m_parts.alarmListener->InitializeAlarmListener();
    state.nDialInCallPort = -1;
    // A VornOK that came during the start-up set bVornReady without a signal, so the state is
    // reported here; otherwise the later notice reports it.
    emit lifeState(state.bVornReady ? QStringLiteral("running") : QStringLiteral("waiting"));
}

// An empty path means that the caller has already shown the error. Unloading the window leads to
// Unload, which sets m_unloaded for Load to see.
void SiteManagerController::failMissingDatabase(const QString &path)
{
    m_view.setBusy(false);
    if (!path.isEmpty())
        StartFailure::show(path + QLatin1Char(' ') + T(4763) + QLatin1Char('\n') + T(4765)
                               + SetupCommand::missingDatabaseHint(path), T(1006));
    m_view.unloadWindow();
}

// bBuildingTree covers both the rebuild and the display, and is cleared before the root is
// selected, so that this selection counts as an ordinary one. The queue takes its site labels from
// the tree and must be told that they may have changed. The user's selection is lost here; onTick
// saves and restores it around the call.
void SiteManagerController::RebuildTree()
{
    state.bBuildingTree = true;
    state.bExpandingAll = state.bCollapsingAll = false;
    tree.RebuildTree(m_view.alphabeticOrder());
    queue.labelsChanged();
    m_view.showTree();
    state.bBuildingTree = false;
    state.bSiteNodeSelected = false;
    m_view.selectRootNode();
    if (m_parts.tree)
        m_parts.tree->EnableButtonsForRoot();
}

void SiteManagerController::CheckForAlarmsAndWarnings()
{
    if (m_parts.tree)
        m_parts.tree->CheckForAlarmsAndWarnings();
}

void SiteManagerController::CloseDialInSockets()
{
    if (m_parts.alarmListener)
        m_parts.alarmListener->CloseAlarmListener();
    if (m_parts.dialIn)
        m_parts.dialIn->CloseDialInSocket();
}

// Both questions treat any answer but No as consent. When the web application is not ready,
// another text is shown and the failed initialisation is logged, whatever the answer.
bool SiteManagerController::QueryUnload()
{
    if (state.bStartupPending)
        return true;
    if (state.bVornReady) {
        const QString text = T(217) + QLatin1Char('\n') + T(218) + QStringLiteral("\n\n") + T(219);
        return modModelessMsgBox::ModelessMsgBox(text, 292, T(226)) != modModelessMsgBox::vbNo;
    }
    const QString text = QStringList{T(6126), T(6127), T(6128), T(6129), T(6130)}.join(QLatin1Char('\n'));
    const bool close = modModelessMsgBox::ModelessMsgBox(text, 292, T(226)) != modModelessMsgBox::vbNo;
    modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("Form_QueryUnload"),
                          QStringLiteral("The Ombrix Application did not Initialize Correctly."), QString());
    return close;
}

void SiteManagerController::logUnloadError(const QString &step, const QString &error)
{
    modErrorLog::LogError(Paths::programName(), QStringLiteral("Form_Unload"), QStringLiteral("Err: ") + step,
                          QStringLiteral("Desc: ") + error + QStringLiteral("\r\nSource: ") + Paths::programName());
}

void SiteManagerController::Unload()
{
    // Unloading can be requested from more than one place; the flag is set before any work, so
    // that a second call during the shutdown returns at once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    emit lifeState(QStringLiteral("closing"));
    m_view.setTickEnabled(false);
    launchPass.stop();
    // After a failed start-up there is no finished session to save. Otherwise the children end
    // first, and the orphaned queue items are deleted while the database connection is still open.
    if (!state.bStartupPending) {
        processes.EndAllChildren();
        // A minimised or maximised window would store a size that is not its normal one, so the
        // earlier values stay.
        if (m_view.isNormalState()) {
            const QRect r = m_view.placementTwips();
            save(QStringLiteral("Left"), QString::number(r.x()));
            save(QStringLiteral("Top"), QString::number(r.y()));
            save(QStringLiteral("Height"), QString::number(r.height()));
            save(QStringLiteral("Width"), QString::number(r.width()));
        }
        save(QStringLiteral("AlphabetizeSites"), m_view.alphabeticOrder() ? QStringLiteral("True") : QStringLiteral("False"));
        PollDB::DeleteOrphanQueueItems();
        if (m_parts.dialIn)
            m_parts.dialIn->CloseDialInPort();
        OmbrixADODB::CloseConnection();
    }
    QString error;
    // Errors in this and the companion program's stop are logged and do not hold up the shutdown.
    // The link stays open until the stop command has run, and is closed before the dial-in
    // sockets.
    if (!StopVornCorbel(&error))
        logUnloadError(QStringLiteral("StopVornCorbel"), error);
    m_link.close();
    CloseDialInSockets();
    if (modTabulonSupport::IsTabulonInstalled() && !CompanionPrograms::StopTabulonProcessor(&error))
        logUnloadError(QStringLiteral("StopTabulonProcessor"), error);
    save(QStringLiteral("ConnectedSite"), QStringLiteral("0"));
    frmLaunchStatus::Unload();
    if (endProcess)
        endProcess(0);
}

// Disables the main window until VornOK arrives. The web application is started even when the link
// could not be opened, after the problem has been logged.
void SiteManagerController::StartVornListener()
{
    m_view.DisableMainWindow();
    state.bVornReady = false;
    const QString portText = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"),
                                                       QStringLiteral("ListenerPort"), QStringLiteral("4444")).trimmed();
    const auto port = General::asInteger(portText.isEmpty() ? QStringLiteral("4444") : portText);
    // An empty setting falls back to 4444; text that is no number, or a value outside 1 to 65535
    // such as 70000, becomes 0, which means no listening.
    const quint16 listenerPort = (port && *port > 0 && *port < 65536) ? quint16(*port) : 0;
    QString error;
    if (listenerPort == 0) {
        // No port to listen on: the status link stays closed.
        modErrorLog::LogError(Paths::programName(), QStringLiteral("frmSiteSelection:StartVornListener"),
                              QStringLiteral("The setting Vorn\\ListenerPort is no port number: ") + portText, QString());
    } else if (!m_link.listen(listenerPort, &error)) {
        const QString text = QStringLiteral("The listener port %1 for the notices of the web application cannot be opened: %2")
                                 .arg(listenerPort).arg(error);
        modErrorLog::LogError(Paths::programName(), QStringLiteral("frmSiteSelection:StartVornListener"), text, QString());
        modModelessMsgBox::ModelessMsgBox(text, 48, T(1006));
    }
    state.tLocalIP = m_link.localAddress();
    VornCorbelStart();
}

void SiteManagerController::VornCorbelStart()
{
    // Set before the control program runs, because onVornNotice enables the main window only if it
    // finds this flag, and the tick holds back its other work while it is set and the web
    // application is not ready.
    state.bVornStarting = true;
    state.nVornStartSeconds = 0;
    frmLaunchStatus::AppendLine(T(6119), true);
    frmLaunchStatus::setMaxLaunchStatusLifeCount(135);
    frmLaunchStatus::StartTimerAndSetFocusToFormWithNoDelay();
    const auto r = CompanionPrograms::RunAndWait(CompanionPrograms::CorbelctrlProgram(), {QStringLiteral("Start")}, 135);
    QString error = r.error;
    // There are three outcomes. An exit code of -1 makes the program itself start detached: if
    // that works, the second branch returns, and if not, its error is reported below. Any other
    // exit code returns through the second branch. A control program that did not start skips both
    // and is reported with its own error.
    if (r.started && r.exitCode == -1 && !CompanionPrograms::StartDetached(CompanionPrograms::CorbelProgram(), {}, &error))
        error = CompanionPrograms::CorbelProgram() + QStringLiteral(": ") + error;
    else if (r.started)
        return;
    ErrorReport::Failure f{Paths::programName(), 53, error};
    modModelessMsgBox::ModelessMsgBox(ErrorReport::ErrorReportText(f, QStringLiteral("frmSiteSelection"), QStringLiteral("VornCorbelStart")), 0);
    modErrorLog::LogError(Paths::programName(), QStringLiteral("frmSiteSelection:VornCorbelStart"),
                          QStringLiteral("Err: 53 Desc: ") + error, QString());
}

// The result depends only on whether the Stop command could be started; its exit code and the
// outcome of HALT are not looked at.
bool SiteManagerController::StopVornCorbel(QString *error)
{
    m_view.DisableMainWindow();
    state.bVornReady = false;
    frmLaunchStatus::Load()->show();
    frmLaunchStatus::setMaxLaunchStatusLifeCount(75);
    frmLaunchStatus::StartTimerAndSetFocusToFormWithNoDelay();
    frmLaunchStatus::AppendLine(T(6122), true);
    m_view.setTickEnabled(false);
    const auto stop = CompanionPrograms::RunAndWait(CompanionPrograms::CorbelctrlProgram(), {QStringLiteral("Stop")}, 75);
    if (!stop.started) {
        if (error)
            *error = CompanionPrograms::CorbelctrlProgram() + QStringLiteral(" Stop: ") + stop.error;
        return false;
    }
    CompanionPrograms::RunAndWait(CompanionPrograms::CorbelctrlProgram(), {QStringLiteral("HALT")}, 75);
    return true;
}

void SiteManagerController::onVornNotice(const QString &text)
{
    if (text == QLatin1String("VornOK")) {
        state.bVornReady = true;
        // Only the first VornOK after a start does this work; a later one merely marks the web
        // application as ready. The rebuild is left to the next tick that gets that far.
        if (state.bVornStarting) {
            state.bVornStarting = false;
            state.nVornStartSeconds = -1;
            frmLaunchStatus::AppendLine(T(6123), true);
            // The limit becomes the seconds already passed plus a short rest: 40 seconds after the
            // start it is set to 43. The shutdown notice adds 6 in the same way.
            frmLaunchStatus::setMaxLaunchStatusLifeCount(
                qint32(LifeSpan::secondsPassed(frmLaunchStatus::StartTime(), Clock::now())) + 3);
            m_view.EnableMainWindow();
            state.bTreeRebuildPending = true;
        }
        if (!state.bStartupPending)
            emit lifeState(QStringLiteral("running"));
    } else if (text == QLatin1String("VornSHUTDOWN")) {
        state.bVornReady = false;
        frmLaunchStatus::AppendLine(T(6122), true);
        frmLaunchStatus::setMaxLaunchStatusLifeCount(
            qint32(LifeSpan::secondsPassed(frmLaunchStatus::StartTime(), Clock::now())) + 6);
    } else if (text == QLatin1String("APACHEOK")) {
        frmLaunchStatus::AppendLine(T(6124), true);
    } else if (text == QLatin1String("TOMCATOK")) {
        frmLaunchStatus::AppendLine(T(6125), true);
    }
}

void SiteManagerController::RefreshQueue()
{
    queue.RefreshQueue();
    emit queueRefreshed();
}

void SiteManagerController::onTick()
{
    if (state.bStartupPending) {
        InitializeSiteManager();
        return;
    }
    // True at count 0 and then after every 3600 counted ticks, about an hour.
    if (state.nTickCount % 3600 == 0)
        OmbrixADODB::ReopenConnectionIfIdle();
    // While the web application is starting, nothing below runs: no rename, no rebuild and no
    // launch pass. A shutdown notice after a completed start does not lead here, because
    // bVornStarting is then already false.
    if (!state.bVornReady && state.bVornStarting) {
        frmLaunchStatus::AppendLine(T(6120), true);
        ++state.nVornStartSeconds;
        return;
    }
    if (m_parts.dialIn)
        m_parts.dialIn->DialInWatchdog();
    processes.CleanActiveProcessList();
    // The properties dialog leaves the new label and this flag in the state. The label goes to the
    // selected node if that is a site; otherwise the node is unknown and the whole tree is rebuilt
    // below, in this same tick. If the labels cannot be updated in place, the site index is
    // renewed.
    if (state.bSiteSettingsChanged) {
        const int selected = m_view.selectedNodeIndex();
        if (selected > 0 && General::IsSiteTag(m_view.selectedNodeTag())) {
            state.strOldLabel = tree.node(selected).text;
            tree.setNodeText(selected, state.NewSiteLabel);
            if (!tree.UpdateTreeSiteLabels(state.strOldLabel, state.NewSiteLabel))
                tree.UpdateSiteIndex();
            queue.labelsChanged();
            m_view.showNodeTexts();
        } else {
            state.bTreeRebuildPending = true;
        }
        state.bSiteSettingsChanged = false;
    }
    if (state.bTreeRebuildPending) {
        // A rebuild that another part asked for (after a dial-in, say) keeps the node the user had
        // selected, where the tree still has it. The tree takes no input while it is rebuilt and
        // its markers are set.
        const QString selected = m_view.selectedNodeTag();
        // The tag was read before this because RebuildTree ends by selecting the root. Reselecting
        // by tag fails harmlessly for a site that is gone, and the root stays selected.
        m_view.setBusy(true);
        m_view.setTreeEnabled(false);
        RebuildTree();
        if (!selected.isEmpty())
            m_view.selectNodeTagged(selected);
        ombrixdb::LoadAlarmTypeInformation();
        CheckForAlarmsAndWarnings();
        m_view.setTreeEnabled(true);
        m_view.setBusy(false);
        state.bTreeRebuildPending = false;
    } else {
        tree.CountTreeSites();
    }
    ++state.nTickCount;
    if (state.nTickCount % 30 == 0)
        CheckForAlarmsAndWarnings();
    RefreshQueue();
    // Start-up leaves 0, so the first tick to get here starts a pass at once. A value of 5 lets
    // four ticks go by and starts the pass on the fifth.
    if (--state.SecondsUntilRefreshQueue > 0)
        return;
    launchPass.start();
}
