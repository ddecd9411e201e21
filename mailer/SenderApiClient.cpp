#include "SenderApiClient.h"
#include "SenderApiTypes.h"
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <atomic>

SenderApiClient::SenderApiClient() = default;

SenderApiClient::~SenderApiClient()
{
    if (m_process.state() != QProcess::NotRunning) {
        release(3000);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString SenderApiClient::defaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ombrix_eMS"));
}

QString SenderApiClient::uniqueBusName()
{
    static std::atomic_int counter{0};
    return QStringLiteral("ombrix_eMS.clsSenderApi.p%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

bool SenderApiClient::start(const QString &program, int timeoutMs, QString *error, const QStringList &environment)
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
    // The sender writes nothing a client reads: its output goes where the client's goes, or to a file.
    if (m_outputFile.isEmpty()) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_outputFile, QIODevice::Append);
    }
    m_process.start(program, {QStringLiteral("--name"), m_busName, QStringLiteral("--client"), bus.baseService()});
    if (!m_process.waitForStarted(timeoutMs)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (!bus.interface()->isServiceRegistered(m_busName)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            if (error)
                *error = QStringLiteral("the e-mail sender did not appear on the bus");
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    m_proxy = std::make_unique<SenderApiProxy>(m_busName, QString::fromLatin1(SenderApiBus::ObjectPath), bus);
    return true;
}

bool SenderApiClient::release(int timeoutMs)
{
    if (m_proxy) {
        m_proxy->Release().waitForFinished();
        m_proxy.reset();
    }
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}
