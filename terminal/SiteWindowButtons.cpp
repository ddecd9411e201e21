/*
 * Carries out the site window's buttons and decides which commands a tank refresh queues and which
 * controls are usable. The properties, terminal, console and console-report clicks mark a child
 * window as up, then ask the factory for it; when nothing opens they call the engine's
 * showCommWindow and bring back a site window they had hidden. A refresh passes from
 * RefreshCommands through RefreshTanks into the engine's queue. The choices rest on the shared
 * CurrentSite() record.
 */
#include "SiteCollections.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "SiteWindow.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "modErrorLog.h"
#include "modKelmo.h"

// The site window's buttons, the tank refresh and the enabling of the controls.

QStringList SiteWindow::RefreshCommands(const SiteSetupRecord &site, bool redraw, bool status)
{
    const QString type = site.EquipmentType.toUpper();
    QStringList statusSet, redrawSet;
    if (site.IsComputerFormat) {
        statusSet << (type == QLatin1String("3") || type == QLatin1String("D") ? QStringLiteral("i11300")
                                                                               : QStringLiteral("i10100"));
        // The density command goes ahead of i20100. With type "3", MassDensity 1 and both flags
        // set, the list is i11300, i21400, i20100; a MassDensity other than 1 or 2 adds nothing.
        if (site.MassDensity == 1) redrawSet << QStringLiteral("i21400");
        else if (site.MassDensity == 2) redrawSet << QStringLiteral("i23400");
        redrawSet << QStringLiteral("i20100");
    } else if (type == QLatin1String("5")) {
        statusSet << QStringLiteral("1A0") << QStringLiteral("1E0");
        redrawSet << QStringLiteral("i20100");
    } else if (type == QLatin1String("B")) {
        statusSet << QStringLiteral("1A0");
        // at(0) needs a non-empty string; the null QChar used instead equals none of the four
        // digits, so a site without a version gets 1A0 alone for its status.
        const QChar v = site.SoftwareVersion.isEmpty() ? QChar() : site.SoftwareVersion.at(0);
        if (v == QLatin1Char('2') || v == QLatin1Char('3') || v == QLatin1Char('7') || v == QLatin1Char('8'))
            statusSet << QStringLiteral("1E0");
        redrawSet << QStringLiteral("100");
    } else {
        statusSet << QStringLiteral("i11300");
        redrawSet << QStringLiteral("i20100");
    }
    QStringList out;
    if (status) out << statusSet;
    if (redraw) out << redrawSet;
    return out;
}

void SiteWindow::RefreshTanks(bool redraw, bool status)
{
    if (redraw) m_view.arrangeTanks(CurrentSite().TankCount != 0);
    const QStringList commands = RefreshCommands(CurrentSite(), redraw, status);
    // One command still waiting holds back the whole set, so the periodic calls from tick() do not
    // pile up copies on a slow link. If i20100 is queued, a call for status and redraw leaves out
    // i11300 as well.
    for (const QString &c : commands)
        if (m_engine->queue().isQueued(0, 0, c)) return;
    for (const QString &c : commands) m_engine->addRequests(0, c);
}

ControlEnabling SiteWindow::ControlsFor(const SiteSetupRecord &site, bool enabled)
{
    bool console = enabled, show = enabled;
    const QString type = site.EquipmentType.toUpper();
    static const QStringList kConsoles{"0", "1", "2", "3", "D", "C", "4", "E"};
    // A type outside the list loses the console buttons but keeps Show; "Z" is the reverse. An
    // enabled site of type "5" gets show without terminal or console, unless DispType "0" then
    // clears show too.
    if (!kConsoles.contains(type)) {
        if (type == QLatin1String("Z")) show = false;
        else console = false;
    }
    if (site.DispType == QLatin1String("0")) show = false;
    ControlEnabling c;
    c.alarmTest = c.collectData = c.dbReports = c.properties = enabled;
    c.consoleReports = c.terminal = console;
    c.console = console && type != QLatin1String("4") && type != QLatin1String("E");
    c.show = show;
    return c;
}

void SiteWindow::EnableControls(bool enabled) { m_view.enableControls(ControlsFor(CurrentSite(), enabled)); }

void SiteWindow::AppendCommand(QString &commands, const QString &command)
{
    if (!commands.isEmpty()) commands += QStringLiteral("&&");
    commands += command;
}

void SiteWindow::AppendCommandOnce(QString &commands, const QString &command, const QString &test)
{
    // contains() looks for a substring, not a whole command: "i201" counts as present in
    // "i20100&&i21400". An empty test means the command itself is searched for.
    if (commands.contains(test.isEmpty() ? command : test)) return;
    AppendCommand(commands, command);
}

void SiteWindow::ClearRequestList() { m_engine->clearRequestList(); }

void SiteWindow::handOver()
{
    // While this flag is set, tick() starts no periodic refresh and no set-up collection, which
    // leaves the link to the window about to open.
    m_state->bChildWindowUp() = true;
    m_engine->removeNonPollingRequests();
    m_engine->showStillProcessing();
}

void SiteWindow::cmdConsoleRpt_Click()
{
    handOver();
    m_view.setSiteWindowVisible(false);
    // The comma puts both calls under the if: showing the site window again belongs to the failed
    // open alone.
    if (!m_windows.openConsoleReports()) m_engine->showCommWindow(), m_view.setSiteWindowVisible(true);
}

void SiteWindow::cmdProperties_Click()
{
    m_state->bChildWindowUp() = true;
    m_view.setSiteWindowVisible(false);
    if (!m_windows.openProperties()) m_engine->showCommWindow(), m_view.setSiteWindowVisible(true);
}

void SiteWindow::cmdTerminal_Click()
{
    handOver();
    if (!m_windows.openTerminal()) m_engine->showCommWindow();
}

void SiteWindow::cmdConsole_Click()
{
    handOver();
    const QString type = CurrentSite().EquipmentType.toUpper();
    const bool m1Family = type == QLatin1String("3") || type == QLatin1String("D") || type == QLatin1String("C");
    if (!m1Family && !m_state->bPretendJQXM1) {
        if (!m_windows.openFrontPanel()) m_engine->showCommWindow();
        return;
    }
    if (type == QLatin1String("C")) m_state->bConsoleTypeC = true;
    m_state->bSetupBatchCommError = false;
    m_view.setSiteWindowVisible(false);
    if (!m_windows.openSetupMenus()) m_engine->showCommWindow(), m_view.setSiteWindowVisible(true);
}

void SiteWindow::cmdDbRpt_Click()
{
    const SiteSetupRecord &site = CurrentSite();
    // Opened first and hidden after, so a refusal leaves the site window on screen. Site 12 has
    // the tag "S12".
    if (m_windows.openDatabaseReports(QStringLiteral("S") + QString::number(site.SiteID), site.Label))
        m_view.setSiteWindowVisible(false);
}

void SiteWindow::cmdCollectData_Click() { SiteCollections::CollectData(*m_engine); }

void SiteWindow::cmdAlarmTest_Click()
{
    // Clears the latches that alarmDisplay() sets; they come on again only when an alarm count
    // rises. The refresh below asks for status without a redraw.
    m_state->bAlarmBeep = false;
    m_state->bAlarmFlash = false;
    if (CurrentSite().IsComputerFormat) m_engine->addRequests(0, QStringLiteral("s00300"));
    RefreshTanks(false, true);
}

void SiteWindow::chkPretend_Click(bool set)
{
    // The kept type goes back only when the switch was on: a first click that clears it keeps
    // the site's own type.
    const bool wasSet = m_state->bPretendJQXM1;
    m_state->bPretendJQXM1 = set;
    if (set && !wasSet) {
        m_state->KeptConsoleType = CurrentSite().EquipmentType;
        CurrentSite().EquipmentType = QStringLiteral("3");
    } else if (!set && wasSet) {
        CurrentSite().EquipmentType = m_state->KeptConsoleType;
    }
}

void SiteWindow::cmdHelp_KeyPress(QChar key)
{
    QChar &k = m_state->HelpKeyState;
    // The keys must arrive in a row and in lower case. Any other key clears the state, a second x
    // included, so x, x, y, z toggles nothing.
    if (key == QLatin1Char('x') && k.isNull()) k = QLatin1Char('x');
    else if (key == QLatin1Char('y') && k == QLatin1Char('x')) k = QLatin1Char('y');
    else if (key == QLatin1Char('z') && k == QLatin1Char('y')) {
        k = QChar();
        m_view.toggleRequestList();
    } else k = QChar();
}

void SiteWindow::cmdShow_Click()
{
    const bool shown = m_view.webPageShown();
    m_view.showWebPage(!shown);
    m_view.setShowCaption(StringTable::text(shown ? 6103 : 6104));
}

void SiteWindow::cmdRefreshData_Click()
{
    m_view.showWebPage(false);
    m_view.clearConnectionList();
    m_view.setConnectionListVisible(true);
    m_view.printListBoxText(StringTable::text(3665));
    m_view.enableFrames(false);
    const bool showWasEnabled = m_view.showEnabled();
    m_view.setShowEnabled(false);
    m_view.setRefreshDataEnabled(false);
    const SiteSetupRecord &site = CurrentSite();
    if (site.IsKelmoSite && site.IsComputerFormat) {
        const bool alarms = site.CollectDCAlarmHistory != 0, regulatory = site.CollectDCRegulatory != 0;
        m_view.printListBoxText(QStringLiteral("Gathering Dispenser/Payfront data..."));
        if (alarms || regulatory) {
            m_view.printListBoxText(QStringLiteral("...Get event log from Vexlink Box"));
            // One fetch of the event log serves both parsers; if it fails both are skipped, and
            // the transaction log below is still tried.
            if (modKelmo::GetEventLogFromBox()) {
                if (alarms) {
                    m_view.printListBoxText(QStringLiteral("...Parsing Alarms"));
                    modKelmo::ParseAlarmDataInVorn();
                }
                if (regulatory) {
                    m_view.printListBoxText(QStringLiteral("...Parsing Regulatory"));
                    modKelmo::ParseRegulatoryDataInVorn();
                }
            }
        }
        if (site.CollectDCFlow != 0) {
            m_view.printListBoxText(QStringLiteral("...Get transaction log from Vexlink Box"));
            if (modKelmo::GetTransactionLogFromBox()) {
                m_view.printListBoxText(QStringLiteral("...Parsing Flow"));
                modKelmo::ParseFlowDataInVorn();
            }
        }
    }
    m_view.enableFrames(true);
    m_view.setShowEnabled(showWasEnabled);
    m_view.setRefreshDataEnabled(true);
    m_view.showWebPage(true);
}

void SiteWindow::picTank_MouseDown(int index, Qt::MouseButton button)
{
    const int tank = index + 1;
    // Pictures count from 0 and tanks from 1: index 0 is tank 1, index 32 gives 33 and is refused.
    // The range tests stand first so that the flag array is not read outside 1 to 32.
    if (tank < 1 || tank > 32 || TankSetupArrays().TankActiveFlag[tank] != 2) return;
    if (button == Qt::LeftButton) {
        SiteSEtupADOR::SetSiteCharset();
        m_windows.openTankDetail(tank);
        m_engine->showCommWindow();
    } else if (button == Qt::RightButton) {
        m_windows.openTankPopup(tank);
    }
}
