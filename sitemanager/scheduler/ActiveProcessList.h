#pragma once
#include "clsSiteSettings.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QProcess;

// One child process of the site manager. A free slot has ProcessHandle -1.
struct ProcessSlot {
    qint64 ProcessHandle = -1; // the child's PID
    qint64 ThreadHandle = -1;  // its main thread (the same id on Linux)
    qint32 SiteId = -1;
    qint32 ComPort = -1;       // serial port counted from 1; -1 for a site without one
    QDateTime StartTime;
    qint64 startedAtMsecs = 0; // the start on the clock's monotonic side: the run time limit counts from it
    qint32 AppType = 0;        // 1 poller, 2 terminal program, 0 other
    bool KelmoFlag = false;    // a box site
    QString SiteLabel;
    // Not in the original table: the child, a launch waiting for its modem line, and a poller
    // that was ended and whose end has not been seen yet.
    QProcess *process = nullptr;
    QString program;
    bool waitingForLine = false;
    bool terminating = false;
    bool isFree() const { return ProcessHandle == -1 && !waitingForLine; }
};

// The site manager's child programs: the launcher of ombrix_p and ombrix_t (one child per site, one
// per serial port, a fixed number of slots) and their supervision (slots of ended children freed,
// pollers that ran too long ended and their queue rows freed).
class ActiveProcessList : public QObject {
    Q_OBJECT
public:
    enum Result { Started = 0, NoFreeSlot = 1, PortInUse = 2, SiteRunning = 3, NotStarted = 4 };

    // What the launcher needs of the dial-in modem: its port (-1 none), whether it is open, close
    // it, initialise it again. `dialInCallPort` is the port of a dial-in call in progress (-1 none).
    struct DialIn {
        std::function<int()> port;
        std::function<bool()> isOpen;
        std::function<void()> close;
        std::function<void()> initialize;
    };
    ActiveProcessList(int slotCount, const qint32 &dialInCallPort, DialIn dialIn = {}, QObject *parent = nullptr);
    ~ActiveProcessList() override;

    // Starts `program` with the site id as its only argument. A modem poller whose line hung up
    // less than DelayAfterHangUp_Seconds ago (measured on the clock's monotonic side, as the run
    // time limits are) holds its slot and starts once the delay has passed
    // (the result is then Started). NotStarted: the program could not be run (logged).
    int LaunchSiteProgram(const QString &program, qint32 siteId, bool showMessages);
    void CleanActiveProcessList();
    int FindFreeProcessSlot() const;
    bool IsPortInUse(qint32 port) const;
    bool IsSiteRunning(qint32 siteId) const;
    void ClearProcessList();
    // Closing the site manager: every child is ended and seen to end; pollers' rows are freed.
    void EndAllChildren();
    // Opens Run.log in the base folder for appending, creating it when missing (the start-up).
    bool OpenRunLog();

    int size() const { return int(m_slots.size()); }
    const ProcessSlot &slot(int i) const { return m_slots.at(i); }
    QDateTime LastHangUpTime(qint32 port) const { return m_lastHangUp.value(port); }

    // The folder of ombrix_p and ombrix_t: the program folder, or $OMBRIX_CHILD_PROGRAM_FOLDER
    // (set only by tests, to run a fake poller).
    static QString childProgramFolder();
    static QString PollerPath();
    static QString TerminalPath();
    // How often a launch waiting for its modem line looks at the clock (ms).
    static void setLineCheckMillis(int ms);

signals:
    void childStarted(int slot);
    void slotFreed(int slot);

private:
    int startChild(int slot);
    void checkLine(int slot, quint64 generation);
    void terminateHung(int slot);
    void freeSlot(int slot);
    void freeMarks(const ProcessSlot &s);
    QString runLogTime(const QDateTime &t) const;

    QList<ProcessSlot> m_slots;
    QList<quint64> m_generation; // guards the modem-line timers of a slot
    QHash<qint32, QDateTime> m_lastHangUp;
    QHash<qint32, qint64> m_lastHangUpMsecs; // the same on the monotonic side: the rest counts from it
    const qint32 &m_dialInCallPort;
    DialIn m_dialIn;
    clsSiteSettings m_settings;
    QFile m_runLog; // FLogger
};
