#pragma once
#include <QString>
#include <QStringList>

// The engine's own ways out that no request interceptor sees: WebRTC's sockets (STUN, TURN), the
// connections opened ahead of a request (preconnect, DNS prefetch, a redirect's target). The engine
// is started with switches that send no UDP outside a proxy and resolve no host but the web
// application's. The switches go to the engine through its environment variable, which only the
// next engine start reads: call start() right before the first profile is made and done() right
// after it, so that child programs do not inherit them.
namespace WebEngineNetwork {
// The switches for the web application's host `host`.
QStringList switches(const QString &host);
// Adds the switches for `host` to the engine's environment variable (once per process).
void start(const QString &host);
// Puts the variable back as it was before start().
void done();
}
