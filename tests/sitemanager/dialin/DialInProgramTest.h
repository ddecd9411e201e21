#pragma once
// The real site manager with the TCP dial-in on at a private port (every other listener private
// too), stopped with SIGTERM after the test; and the log's entries about one dial-in caller.
#include "DialInFixture.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include <QProcess>
#include <QRegularExpression>
#include <csignal>

class DialInProgramTest : public DialInTest {
protected:
    // Call after the test's rows are in place.
    void startProgram()
    {
        using SiteManagerFakes::freePort;
        port = freePort();
        setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
        setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "NoticePort", QString::number(freePort()));
        QByteArray out;
        ASSERT_TRUE(SiteManagerFakes::startSiteManager(sm, env().processEnvironment(), &out)) << out.toStdString();
    }
    void TearDown() override
    {
        if (sm.state() != QProcess::NotRunning) {
            ::kill(pid_t(sm.processId()), SIGTERM);
            EXPECT_TRUE(sm.waitForFinished(30000));
            EXPECT_EQ(sm.exitCode(), 0);
        }
        DialInTest::TearDown();
    }
    quint16 port = 0;
    QProcess sm;
};

// How many refusals and cuts the log names for this caller (entries holding `what`), the repeats
// an entry counts for its minute included.
inline int loggedFor(const QString &log, const QString &caller, const QString &what = QString())
{
    static const QRegularExpression more(QStringLiteral("\\((\\d+) more times since"));
    int n = 0;
    for (const QString &e : log.split(QStringLiteral("*          ERROR ON:")))
        if (e.contains(QStringLiteral("Caller: %1.").arg(caller)) && e.contains(what)) {
            const auto m = more.match(e);
            n += m.hasMatch() ? m.captured(1).toInt() : 1;
        }
    return n;
}
