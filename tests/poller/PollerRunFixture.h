#pragma once
#include "OmbrixFixture.h"
#include "SimulatorProcess.h"
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// A site (70, "Alpha", JQX-M1) in the test's database, the console simulator with fixture
// replies, and the real ombrix_p started for the site.
class PollerRunTest : public OmbrixTest {
protected:
    static constexpr qint32 kSite = 70;
    void SetUp() override;
    void TearDown() override;

    void reply(const QByteArray &command, const QByteArray &bytes);
    void silence(const QByteArray &command);
    // The console's inventory of its tanks (one volume each) and plain answers to the set-up
    // commands a poll asks first.
    void answerInventory(const QList<float> &volumes);
    void startConsole(const QStringList &extra);
    // Site row with this connection type ("1" serial, "2" modem, "3" TCP).
    void addSite(const QString &connectionType, quint16 tcpPort = 0);
    // The site behind a site box (security code 432198), its console of this type ("Z": none).
    void addBoxSite(const char *consoleType = "3");
    // A due row (a minute ago) of the data type; returns its id.
    qint64 addRow(const QString &dataType, const QString &storageType, int retries, int period = 1);
    // Runs ombrix_p for the site and waits for its own end; false when it did not end in time.
    bool runPoller(int timeoutMs = 90000);

    QStringList recorded() const;
    QStringList commAlarms();
    QDateTime dueTime(qint64 id);
    int inProcessRows();
    int portOpen(int port);
    QString txtFile(const QString &name) const;

    QTemporaryDir fixtures;
    std::unique_ptr<SimulatorProcess> console;
    QDateTime started;
};
