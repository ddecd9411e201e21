#pragma once
#include "EmailEngine.h"
#include "OmbrixFixture.h"
#include "SiteManagerState.h"
#include <QDateTime>
#include <QList>
#include <functional>

// The site manager's e-mail side on a real database with the real ombrix_eMS on the session bus
// (under dbus-run-session). Alarm rows are added with the columns the alarm writers store.
class EmailTest : public OmbrixTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // ConnectToEmailEngine with the built ombrix_eMS; the object must exist afterwards.
    void connectSender();
    // The "Email" settings the sender reads: this server and port (empty server: e-mail off).
    void saveServer(const QString &server, quint16 port = 25);
    // [Tank Setup Information] row; its [Tank ID], the key alarms carry.
    qint64 addTank(qint32 site, int number, const QString &label);
    qint64 addAlarm(qint32 site, qint64 device, const QDateTime &when, const QString &category, const QString &type,
                    const QString &state = QStringLiteral("2"), const QString &priority = QStringLiteral("1"));
    int mark(qint64 alarmId);
    // The rows of a query, columns joined by '|', sorted.
    QStringList rows(const QString &sql);
    QList<int> ended; // exit codes CreateInstance would have ended the program with
};

// A sender object that stands in where the real one cannot show a fault: each call answers what
// `answer` says (a call that did not get through, a refusal, ...).
class ScriptedSender : public ISenderApi {
public:
    std::function<Answer(const QString &method, const QString &xml)> answer;
    QStringList calls;
    Answer PushAlarm(const QString &x) override { return call(QStringLiteral("PushAlarm"), x); }
    Answer SendPendingMessages() override { return call(QStringLiteral("SendPendingMessages"), {}); }
    Answer ConfigLock() override { return call(QStringLiteral("ConfigLock"), {}); }
    Answer ConfigRelease() override { return call(QStringLiteral("ConfigRelease"), {}); }
    Answer TestServer(const QString &x) override { return call(QStringLiteral("TestServer"), x); }
    Answer ClearCurrentLog(const QString &x) override { return call(QStringLiteral("ClearCurrentLog"), x); }
    Answer ClearSelectedEntry(const QString &x) override { return call(QStringLiteral("ClearSelectedEntry"), x); }

private:
    Answer call(const QString &method, const QString &xml)
    {
        calls << method;
        return answer ? answer(method, xml) : Answer{false, 1, {}};
    }
};
