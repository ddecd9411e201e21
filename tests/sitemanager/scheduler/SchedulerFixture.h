#pragma once
#include "QueueFixture.h"
#include <QDateTime>
#include <QStringList>

// The scheduler's tests: the fake poller linked as ombrix_p (and ombrix_t) in a folder the launcher
// is pointed at, sites of each link type, and the clock frozen at the real time of the test's start
// (the fake's own clock runs on from there, so rows due here are due there too).
class SchedulerTest : public QueueTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A site: connection type 1 serial, 2 modem, 3 TCP; `port` counted from 1; `box` a box site.
    void addLinkSite(qint32 id, const QString &label, int connection, int port = 1, bool box = false, int remove = 0);
    // An open row of the site, due a minute ago, never attempted; returns its ID.
    qint64 addOpenRow(qint32 site, const QString &dataType = QStringLiteral("5"), int minutesAgo = 1);
    // The fake poller's behaviour for a site (0: every site).
    void behave(qint32 site, const QString &key, const QVariant &value);
    QStringList pollerNotes() const;
    bool waitForNote(const QString &note, int ms = 15000) const;
    QString logText(const QString &name) const;
    QString runLog() const;

    QString programs; // where ombrix_p and ombrix_t are
};
