#pragma once
#include "AlarmListenerControl.h"
#include "VornListener.h"
#include <QObject>
#include <QStringList>
#include <functional>

class DialInService;
class VornServlets;
struct SiteManagerState;
struct SiteSetupRecord;

// The notices of the web application on port 6666 (`wskAlarmListener`, one notice a connection,
// from the web application's host only; notices are handled one at a time, in the order they came,
// and the listener keeps listening meanwhile): the console relay it asks for ("JQXREQUEST"), run as a
// dial-in session over wskTCPComm, and the parse queue of downloaded alarm logs
// ("ALARMLOGDOWNLOADED"), each parse done by the web application's servlets.
class VornAlarmService : public QObject, public AlarmListenerControl {
    Q_OBJECT
public:
    VornAlarmService(DialInService &dialIn, SiteManagerState &state, VornServlets &servlets,
                     std::function<void()> checkForAlarmsAndWarnings, QObject *parent = nullptr);

    void InitializeAlarmListener() override;
    // Listens again when it does not listen on its port (100 attempts, 10 ms apart); true when it
    // gave up.
    bool ReListenAlarmListener();
    // One notice as it arrived.
    void DataArrival(const QByteArray &notice);
    void OpenJQXConnection(const QString &address, qint32 port);
    void DrainParseQueue();
    void ParseAlarms(const QString &siteId);
    void ShowParseStatusBox(const SiteSetupRecord &site);
    void CloseAlarmListener() override { wskAlarmListener.close(); }

    static constexpr quint16 kNoticePort = 6666;
    // The notice port: 6666, or the setting Vorn\NoticePort where a machine gives another (a test
    // beside a running site manager).
    static quint16 configuredNoticePort();
    static constexpr quint16 kSimulatedConsolePort = 10001;
    // The relay's console port: 10001 when simulated, else Vorn\KelmoJQXPort (61050); 0 when the
    // setting is no port number.
    static quint16 relayPort();

    // Test hooks: the notice port, the simulated console's port, the pause before a parse (5 s)
    // and the relay's connect time (30 s).
    void setNoticePort(quint16 port) { m_port = port; }
    static void setSimulatedConsolePort(quint16 port);
    static void setParsePauseMs(int ms);
    static void setRelayTimeoutMs(int ms);

    VornListener wskAlarmListener{QStringLiteral("wskAlarmListener"), VornListener::noticeWordsFromUnidentified()};
    QStringList lstKelmoAlarmQueue; // sorted as text ("12" before "9")

private:
    void logNotice(const QString &displayed, const QString &longMessage = QString());

    DialInService &m_dialIn;
    SiteManagerState &m_state;
    VornServlets &m_servlets;
    std::function<void()> m_checkMarks;
    quint16 m_port;
    bool m_holding = false;      // a notice is being handled: the next waits
    QList<QByteArray> m_waiting; // notices that came meanwhile, in their order
};
