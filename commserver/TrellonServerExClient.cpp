/*
 * Runs a server as a child process and talks to it over the session bus. start gives the child a
 * fresh bus name, waits for that name to appear and only then builds the proxy. release asks the
 * server to end and waits for it; the destructor does the same and kills a child that stays.
 */
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <atomic>

TrellonServerExClient::TrellonServerExClient() = default;

TrellonServerExClient::~TrellonServerExClient()
{
    if (m_process.state() != QProcess::NotRunning) {
        release(3000);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString TrellonServerExClient::defaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TrellonServerEx"));
}

QString TrellonServerExClient::uniqueBusName()
{
    static std::atomic_int counter{0};
    // In process 4711 the names end in p4711_1, p4711_2 and so on, so clients sharing a bus do not
    // collide.
    return QStringLiteral("ombrix.TrellonServerEx.p%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

bool TrellonServerExClient::start(const QString &program, int timeoutMs, QString *error, const QStringList &environment)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no session bus");
        return false;
    }
    m_busName = uniqueBusName();
    if (!environment.isEmpty())
        m_process.setEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(program, {QStringLiteral("--name"), m_busName, QStringLiteral("--client"), bus.baseService()});
    if (!m_process.waitForStarted(timeoutMs)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    // The limit starts afresh here: with 5000 ms, start may take about 10 s in all.
    QDeadlineTimer deadline(timeoutMs);
    while (!bus.interface()->isServiceRegistered(m_busName)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            if (error)
                *error = QStringLiteral("the server did not appear on the bus");
            return false;
        }
        // Lets QProcess notice that the child has ended, so the loop need not run to the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    m_proxy = std::make_unique<TrellonServerExProxy>(m_busName, QString::fromLatin1(TrellonServerExBus::ObjectPath), bus);
    return true;
}

bool TrellonServerExClient::release(int timeoutMs)
{
    if (m_proxy) {
        m_proxy->Release().waitForFinished();
        m_proxy.reset();
    }
    // waitForFinished also returns false for a process that is not running, so the state is tested
    // first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}
