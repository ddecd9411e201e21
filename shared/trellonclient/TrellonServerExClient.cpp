/*
 * Runs one server process per client object and reaches it through a D-Bus proxy: start() launches
 * the process and then makes the proxy, release() gives the object back and waits for the process
 * to end.
 */
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"

TrellonServerExClient::TrellonServerExClient() = default;

TrellonServerExClient::~TrellonServerExClient()
{
    if (m_server.running())
        release(3000);
}

QString TrellonServerExClient::defaultProgram() { return OwnServerProcess::besideThisProgram(QStringLiteral("TrellonServerEx")); }

QString TrellonServerExClient::uniqueBusName() { return OwnServerProcess::uniqueBusName(QStringLiteral("ombrix.TrellonServerEx")); }

bool TrellonServerExClient::start(const QString &program, int timeoutMs, QString *error, const QStringList &environment)
{
    if (!m_server.start(program, QStringLiteral("ombrix.TrellonServerEx"), QStringLiteral("server"), timeoutMs, error, environment))
        return false;
    m_proxy = std::make_unique<TrellonServerExProxy>(m_server.busName(), QString::fromLatin1(TrellonServerExBus::ObjectPath),
                                           QDBusConnection::sessionBus());
    return true;
}

bool TrellonServerExClient::release(int timeoutMs)
{
    if (m_proxy) {
        // The call is waited for before the proxy goes; its error, if any, is not looked at. A
        // second release() finds no proxy and just waits.
        m_proxy->Release().waitForFinished();
        m_proxy.reset();
    }
    return m_server.waitForEnd(timeoutMs);
}
