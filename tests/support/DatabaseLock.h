#pragma once
// A second program holding the write lock on the real database file: the sqlite3 shell in its own
// process, inside BEGIN IMMEDIATE until release() (or its end).
#include "OmbrixADODB.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

class DatabaseLock {
public:
    ~DatabaseLock() { release(); }
    // True once the other program holds the lock.
    bool take(int timeoutMs = 10000)
    {
        m_shell.setProcessChannelMode(QProcess::MergedChannels);
        m_shell.start(QStringLiteral("sqlite3"), {OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn)});
        if (!m_shell.waitForStarted(timeoutMs))
            return false;
        m_shell.write(".timeout 10000\nBEGIN IMMEDIATE;\nSELECT 'locked';\n");
        return QTest::qWaitFor([&] { return m_shell.readAllStandardOutput().contains("locked") || !isHeld(); }, timeoutMs)
            && isHeld();
    }
    void release()
    {
        if (!isHeld())
            return;
        m_shell.write("COMMIT;\n");
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(10000))
            m_shell.kill();
        m_shell.waitForFinished(1000);
    }
    bool isHeld() const { return m_shell.state() == QProcess::Running; }

private:
    QProcess m_shell;
};
