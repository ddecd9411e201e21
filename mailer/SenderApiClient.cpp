/*
 * Runs a sender process of its own and talks to it over the session bus. start() launches the
 * process and only then makes the proxy for its bus name; release() asks the object to go, drops
 * the proxy and waits for the process to end.
 */
#include "SenderApiClient.h"
#include "SenderApiTypes.h"

SenderApiClient::SenderApiClient() = default;

SenderApiClient::~SenderApiClient()
{
    if (m_server.running())
        release(5000); // the sender's stop may take its grace to end a message under way
}

QString SenderApiClient::defaultProgram() { return OwnServerProcess::besideThisProgram(QStringLiteral("ombrix_eMS")); }

QString SenderApiClient::uniqueBusName() { return OwnServerProcess::uniqueBusName(QStringLiteral("ombrix_eMS.clsSenderApi")); }

bool SenderApiClient::start(const QString &program, int timeoutMs, QString *error, const QStringList &environment)
{
    if (!m_server.start(program, QStringLiteral("ombrix_eMS.clsSenderApi"), QStringLiteral("e-mail sender"), timeoutMs, error, environment, m_outputFile))
        return false;
    m_proxy = std::make_unique<SenderApiProxy>(m_server.busName(), QString::fromLatin1(SenderApiBus::ObjectPath),
                                           QDBusConnection::sessionBus());
    return true;
}

bool SenderApiClient::release(int timeoutMs)
{
    if (m_proxy) {
        // Waits for the reply, or an error, before the proxy goes.
        m_proxy->Release().waitForFinished();
        m_proxy.reset();
    }
    return m_server.waitForEnd(timeoutMs);
}
