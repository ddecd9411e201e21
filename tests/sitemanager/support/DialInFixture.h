#pragma once
#include "ConsoleFixtures.h"
#include "DialInService.h"
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include "AlarmForwardingControl.h"
#include "SiteManagerState.h"
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace rb = ReplyBuilder;

// Dial-in calls on a database with sites identified by their header lines: the calling console's
// answers, the service over real sockets or lines, and the alarm forwarding's timer seen through
// the forwarding part it is armed through.
class DialInTest : public OmbrixTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void resetProgramState() override;

    // A site whose set-up was collected, with four header lines "<label> 1".."<label> 4" (or the
    // given ones) and [Site Setup] columns set from `columns` ("Collect Inventory" = -1 ...).
    void addSite(qint32 id, const QString &label, const QString &type, const QString &version,
                 const QHash<QString, QVariant> &columns = {}, const QStringList &headers = {});
    static QStringList headersOf(const QString &label);
    // The console's answers: header lines, identification and one alarm history record; every
    // other request gets the answer of `others` (empty: the unknown-command answer).
    QHash<QByteArray, QByteArray> answers(const QStringList &headers) const;
    static QByteArray alarmHistory();
    // The calling console's fixture files (in `fixtures`), and a simulator's record file read back.
    void writeAnswers(const QHash<QByteArray, QByteArray> &replies);
    static QStringList readRecord(const QString &path);
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void setSystem(const QString &key, const QString &value);
    QString logText(const QString &name);

    // The service as the program builds it, with the forwarding timer's calls recorded.
    void makeService();
    // The TCP path switched on at a free port and the service made and listening there; the port.
    quint16 startTcpPath();
    // Ticks the session: at once when its reply is complete, else every `periodMs`; true when
    // `done` held within `ms`.
    bool tickUntil(const std::function<bool()> &done, int ms = 30000, int periodMs = 300);

    QTemporaryDir m_dir;
    QString fixtures;
    SiteManagerState state;
    QList<qint32> intervals; // SetSendAlarmsToEmailTimerInterval
    QList<bool> toggles;     // ToggleSendAlarmsToEmailTimer
    // The forwarding's timer: 7000 ms, each call recorded in the lists above.
    class TimerRecord : public AlarmForwardingControl {
    public:
        explicit TimerRecord(DialInTest &test) : m_test(test) {}
        void ConnectToEmailEngine() override {}
        qint32 GetNewAlarmsToEmailTimerValue() override { return 7000; }
        void SetSendAlarmsToEmailTimerInterval(qint32 ms) override { m_test.intervals.append(ms); }
        void ToggleSendAlarmsToEmailTimer(bool on) override { m_test.toggles.append(on); }

    private:
        DialInTest &m_test;
    };
    TimerRecord forwarding{*this};
    std::unique_ptr<DialInService> service;
};
