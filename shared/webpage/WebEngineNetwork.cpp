/*
 * Puts Chromium switches into the engine's environment variable for the time of its start. The
 * value found by start is kept in the file's static state until done restores it, or unsets the
 * variable if there was none.
 */
#include "WebEngineNetwork.h"
#include <QByteArray>
#include <QHostAddress>
#include <QtGlobal>
#include <optional>

namespace WebEngineNetwork {
namespace {
const char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
bool g_started = false;
std::optional<QByteArray> g_before; // empty: the variable was not set
}

QStringList switches(const QString &host)
{
    QString own = host.trimmed().toLower();
    if (own.startsWith(QLatin1Char('[')) && own.endsWith(QLatin1Char(']'))) own = own.mid(1, own.size() - 2);
    QString exclude = QStringLiteral(", EXCLUDE ") + own;
    // An IPv6 host may be matched with or without its brackets.
    if (QHostAddress(own).protocol() == QAbstractSocket::IPv6Protocol)
        exclude += QStringLiteral(", EXCLUDE [") + own + QLatin1Char(']');
    // The rule makes each host name fail to resolve except the excluded one. A host given as [::1]
    // is excluded both as ::1 and as [::1]; an empty host excludes nothing.
    return {QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"),
            QStringLiteral("--host-resolver-rules=\"MAP * ~NOTFOUND") + (own.isEmpty() ? QString() : exclude)
                + QLatin1Char('"')};
}

void start(const QString &host)
{
    // A repeated call must not save the already extended value as the original.
    if (g_started) return;
    g_started = true;
    QByteArray flags;
    if (qEnvironmentVariableIsSet(kFlags)) {
        g_before = qgetenv(kFlags);
        flags = *g_before + ' ';
    }
    qputenv(kFlags, flags + switches(host).join(QLatin1Char(' ')).toLocal8Bit());
}

void done()
{
    if (!g_started) return;
    if (g_before)
        qputenv(kFlags, *g_before);
    else
        qunsetenv(kFlags);
}
}
