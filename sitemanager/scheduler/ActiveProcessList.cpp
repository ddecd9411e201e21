/*
 * Runs child programs in a fixed set of slots and takes the slots back when the children have
 * ended. LaunchSiteProgram sweeps the slots, checks port, site and free slot, then starts the
 * child or, for a poller whose line has just hung up, parks it until checkLine starts it. Nothing
 * here reacts to a child's end by itself: CleanActiveProcessList has to be called again and again
 * to kill overdue pollers and pass ended children to freeSlot. A generation number per slot lets
 * an old timer see that its launch is gone.
 */
#include "ActiveProcessList.h"
#include "Clock.h"
#include "OpenPorts.h"
#include "Paths.h"
#include "PollDB.h"
#include "SiteManagerSettings.h"
#include "SiteRecords.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

Q_LOGGING_CATEGORY(lcChildren, "ombrix.sitemanager.children")

namespace {
int g_lineCheckMillis = 1000;
const QString kCrLf = QStringLiteral("\r\n");

// Hands `result` back, so that a refused launch is a single return statement with or without a
// box.
int refuse(bool showMessages, int text, int result)
{
    if (showMessages)
        modModelessMsgBox::ModelessMsgBox(StringTable::text(text), 0, QStringLiteral("Ombrix"));
    return result;
}

// A modem line that hung up at `hungUpMsecs` (monotonic; 0 never) still rests.
bool lineResting(qint64 hungUpMsecs)
{
    // With a delay of 20 and a hang-up at 100000, the line rests at 112000 (12000 < 20000) and is
    // ready at 120000. A setting that is not a number reads as 0, which means no rest.
    return hungUpMsecs != 0
        && Clock::monotonicMsecs() - hungUpMsecs < qint64(General::GetDelayAfterHangUpSeconds().toInt()) * 1000;
}
}

// At least one slot is made, even for a count of 0. dialInCallPort is kept as a reference: the
// caller's variable must outlive this object, and its later changes are seen here.
ActiveProcessList::ActiveProcessList(int slotCount, const qint32 &dialInCallPort, DialIn dialIn, QObject *parent)
    : QObject(parent)
    , m_slots(qMax(1, slotCount))
    , m_generation(qMax(1, slotCount), 0)
    , m_dialInCallPort(dialInCallPort)
    , m_dialIn(std::move(dialIn))
{
}

ActiveProcessList::~ActiveProcessList()
{
    // Without the database here: the program's shutdown has ended the children and freed their rows.
    for (ProcessSlot &s : m_slots)
        if (s.process && s.process->state() != QProcess::NotRunning) {
            s.process->kill();
            s.process->waitForFinished(3000);
        }
}

void ActiveProcessList::setLineCheckMillis(int ms) { g_lineCheckMillis = qMax(1, ms); }

QString ActiveProcessList::childProgramFolder()
{
    const QString folder = qEnvironmentVariable("OMBRIX_CHILD_PROGRAM_FOLDER");
    return folder.isEmpty() ? Paths::programFolder() : folder;
}

QString ActiveProcessList::PollerPath() { return QDir(childProgramFolder()).filePath(QStringLiteral("ombrix_p")); }
QString ActiveProcessList::TerminalPath() { return QDir(childProgramFolder()).filePath(QStringLiteral("ombrix_t")); }

int ActiveProcessList::FindFreeProcessSlot() const
{
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].isFree())
            return i;
    return -1;
}

bool ActiveProcessList::IsPortInUse(qint32 port) const
{
    // Without a dial-in call the call port is -1, so a query for port -1 answers true. Ask only
    // for sites that have a port, as LaunchSiteProgram does.
    if (port == m_dialInCallPort)
        return true;
    for (const ProcessSlot &s : m_slots)
        if (!s.isFree() && s.ComPort == port)
            return true;
    return false;
}

bool ActiveProcessList::IsSiteRunning(qint32 siteId) const
{
    for (const ProcessSlot &s : m_slots)
        if (!s.isFree() && s.SiteId == siteId)
            return true;
    return false;
}

// Empties the table without ending a child or emitting slotFreed. The raised generations turn
// timers of waiting launches into no-ops.
void ActiveProcessList::ClearProcessList()
{
    for (int i = 0; i < m_slots.size(); ++i) {
        ++m_generation[i];
        m_slots[i] = ProcessSlot();
    }
}

int ActiveProcessList::LaunchSiteProgram(const QString &program, qint32 siteId, bool showMessages)
{
    m_settings.Refresh(siteId);
    // Sweeping first lets this launch use the slot and port of a child that has ended since the
    // last pass.
    CleanActiveProcessList();
    // Looked up here but judged last, so the refusals keep their order: a site already running on
    // port 3 with all slots full gives PortInUse, not NoFreeSlot.
    const int slot = FindFreeProcessSlot();
    qint32 port = -1;
    const qint16 type = m_settings.GetConnectionType(siteId);
    if (type == 1 || type == 2) {
        port = m_settings.GetCommPortNumber(siteId);
        if (IsPortInUse(port))
            return refuse(showMessages, 3670, PortInUse);
        // The child needs the port for itself. freeSlot initialises the modem again when a child
        // on this port has ended.
        if (m_dialIn.port && m_dialIn.port() == port && m_dialIn.isOpen && m_dialIn.isOpen() && m_dialIn.close)
            m_dialIn.close();
    }
    if (IsSiteRunning(siteId))
        return refuse(showMessages, 6019, SiteRunning);
    if (slot == -1)
        return refuse(showMessages, 6018, NoFreeSlot);

    QString label, phone, address;
    bool boxSite = false;
    SiteSEtupADOR::GetSiteConnectInfo(QString::number(siteId), label, phone, address, boxSite);
    ProcessSlot &s = m_slots[slot];
    s = ProcessSlot();
    s.SiteId = siteId;
    s.ComPort = port;
    s.KelmoFlag = boxSite;
    s.SiteLabel = label.trimmed();
    s.program = program;
    // Compared as text: a caller has to pass the very string of PollerPath() or TerminalPath(),
    // else the child gets type 0 and no run time limit.
    s.AppType = program == PollerPath() ? 1 : program == TerminalPath() ? 2 : 0;
    if (s.AppType == 1 && type == 2) {
        if (lineResting(m_lastHangUpMsecs.value(port))) {
            s.waitingForLine = true; // holds the slot, the site and the port meanwhile
            // The timer carries this number. If it is 5 and EndAllChildren raises the slot to 6,
            // checkLine finds the difference and leaves the slot alone, even if another launch has
            // taken it.
            const quint64 generation = ++m_generation[slot];
            QTimer::singleShot(g_lineCheckMillis, this, [this, slot, generation] { checkLine(slot, generation); });
            return Started;
        }
    }
    return startChild(slot);
}

void ActiveProcessList::checkLine(int slot, quint64 generation)
{
    if (m_generation.value(slot) != generation || !m_slots[slot].waitingForLine)
        return;
    const ProcessSlot &s = m_slots[slot];
    if (lineResting(m_lastHangUpMsecs.value(s.ComPort))) {
        QTimer::singleShot(g_lineCheckMillis, this, [this, slot, generation] { checkLine(slot, generation); });
        return;
    }
    // From here until startChild stores the PID the slot counts as free, so nothing that looks for
    // a slot may run in between.
    m_slots[slot].waitingForLine = false;
    startChild(slot);
}

int ActiveProcessList::startChild(int slot)
{
    ProcessSlot &s = m_slots[slot];
    auto *process = new QProcess(this);
    process->setProgram(s.program);
    process->setArguments({QString::number(s.SiteId)});
    // Nothing here reads the child's output; with pipes it would pile up in QProcess's buffers.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(10000)) {
        // Taken before kill and the wait can replace it.
        const QString why = process->errorString();
        process->kill();
        process->waitForFinished(1000);
        delete process;
        modErrorLog::LogError(Paths::programName(), QStringLiteral("frmSiteSelection:LaunchSiteProgram"),
                              QStringLiteral("Err: ") + why,
                              s.program + QLatin1Char(' ') + QString::number(s.SiteId));
        qCWarning(lcChildren) << "cannot start" << s.program << s.SiteId << why;
        s = ProcessSlot();
        return NotStarted;
    }
    s.process = process;
    s.ProcessHandle = s.ThreadHandle = process->processId();
    s.StartTime = Clock::now();
    s.startedAtMsecs = Clock::monotonicMsecs();
    // Emitted last, so a receiver finds the slot filled in.
    emit childStarted(slot);
    return Started;
}

bool ActiveProcessList::OpenRunLog()
{
    if (m_runLog.isOpen())
        return true;
    m_runLog.setFileName(QDir(Paths::baseFolder()).filePath(QStringLiteral("Run.log")));
    if (m_runLog.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    qCWarning(lcChildren) << "cannot open" << m_runLog.fileName() << m_runLog.errorString();
    return false;
}

QString ActiveProcessList::runLogTime(const QDateTime &t) const
{
    const QLocale locale = QLocale::system();
    return locale.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(t.time(), QStringLiteral("HH:mm:ss"));
}

// Logs the overdue poller and only asks for its end. The slot stays in use until a later sweep
// sees the process stopped.
void ActiveProcessList::terminateHung(int slot)
{
    ProcessSlot &s = m_slots[slot];
    if (m_runLog.isOpen() || OpenRunLog()) {
        m_runLog.write((runLogTime(Clock::now()) + QStringLiteral(" Terminated: ") + QString::number(s.ProcessHandle) + QLatin1Char(' ')
                        + QString::number(s.SiteId) + QLatin1Char(' ') + runLogTime(s.StartTime) + kCrLf).toLocal8Bit());
        m_runLog.flush();
    }
    const QString report = kCrLf + QStringLiteral("Site:") + QString::number(s.SiteId) + kCrLf + QStringLiteral("Name:") + s.SiteLabel
                         + kCrLf + QStringLiteral(" App:") + QString::number(s.AppType) + kCrLf + QStringLiteral("Port:")
                         + QString::number(s.ComPort) + kCrLf + QStringLiteral("Time:") + runLogTime(s.StartTime) + kCrLf
                         + QStringLiteral(" PID:") + QString::number(s.ProcessHandle) + kCrLf + QStringLiteral(" TID:")
                         + QString::number(s.ThreadHandle) + kCrLf + QStringLiteral(" Kelmo:")
                         + (s.KelmoFlag ? QStringLiteral("True") : QStringLiteral("False")) + kCrLf;
    modErrorLog::LogError(s.SiteLabel, QStringLiteral("ombrix_s.CleanActiveProcessList"), QStringLiteral("Killing process"), report);
    modErrorLog::LogError(QString(), QStringLiteral("CleanActiveProcessList"), QStringLiteral("Killing process"), report);
    // The rows are freed only once the child is seen to have ended, so it cannot touch them again.
    s.terminating = true;
    s.process->kill();
}

void ActiveProcessList::CleanActiveProcessList()
{
    const qint64 now = Clock::monotonicMsecs();
    for (int i = 0; i < m_slots.size(); ++i) {
        ProcessSlot &s = m_slots[i];
        if (!s.process)
            continue;
        const bool running = s.process->state() != QProcess::NotRunning;
        if (running && s.AppType == 1 && !s.terminating) {
            // Seconds: 600 for a plain site, 1200 for a box site, 300 more with a serial port. A
            // plain site on port 3 is killed from 900 s on.
            const qint64 limit = (s.KelmoFlag ? 1200 : 600) + (s.ComPort != -1 ? 300 : 0);
            if (now - s.startedAtMsecs >= limit * 1000)
                terminateHung(i);
        }
        if (!running)
            freeSlot(i);
    }
}

// A failure is logged but not tried again; the slot is freed all the same.
void ActiveProcessList::freeMarks(const ProcessSlot &s)
{
    // Nobody else holds the port or the site while its child's slot is in use (one child per
    // site and per port), so what the child left marked is freed.
    const auto failed = [&s](const QString &what) {
        modErrorLog::LogError(QString(), QStringLiteral("CleanActiveProcessList"), QStringLiteral("Err: ") + what,
                              QStringLiteral("Site:%1 Port:%2").arg(s.SiteId).arg(s.ComPort));
    };
    if (s.ComPort > 0 && !OpenPorts::SetPortOpen(s.ComPort, 0))
        failed(QStringLiteral("the port of an ended child could not be freed"));
    if (!PollDB::ClearSiteInProcess(s.SiteId))
        failed(QStringLiteral("the queue rows of an ended child could not be freed"));
}

void ActiveProcessList::freeSlot(int i)
{
    ProcessSlot &s = m_slots[i];
    // A child ended by this program, or one that died (crash, signal, out of memory), never freed
    // its marks; one that ended of itself has freed them.
    if (s.terminating || (s.AppType != 0 && s.process->exitStatus() == QProcess::CrashExit))
        freeMarks(s);
    // The test for -1 keeps a site without a port from matching a missing modem, whose port is -1
    // too.
    if (m_dialIn.port && s.ComPort != -1 && s.ComPort == m_dialIn.port() && m_dialIn.initialize)
        m_dialIn.initialize();
    if (s.ComPort > 0) {
        m_lastHangUp.insert(s.ComPort, Clock::now());
        // At least 1, because lineResting takes 0 as "never hung up".
        m_lastHangUpMsecs.insert(s.ComPort, qMax<qint64>(1, Clock::monotonicMsecs()));
    }
    s.process->deleteLater();
    s = ProcessSlot();
    ++m_generation[i];
    // The slot is already empty here, so a receiver may launch into it.
    emit slotFreed(i);
}

// Blocks while it works: a child that ignores terminate() costs 3 s before the kill and up to 3 s
// after it, so four of them can take 24 s.
void ActiveProcessList::EndAllChildren()
{
    for (int i = 0; i < m_slots.size(); ++i) {
        ProcessSlot &s = m_slots[i];
        if (s.waitingForLine) {
            ++m_generation[i];
            s = ProcessSlot();
            continue;
        }
        if (!s.process)
            continue;
        if (s.process->state() != QProcess::NotRunning) {
            s.process->terminate();
            if (!s.process->waitForFinished(3000)) {
                s.process->kill();
                s.process->waitForFinished(3000);
            }
        }
        // A poller that obeys terminate() may exit normally, and without the flag freeSlot would
        // take its marks as already freed.
        if (s.AppType == 1)
            s.terminating = true; // its rows are freed with the slot
        freeSlot(i);
    }
}
