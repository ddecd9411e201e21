/*
 * Decides what a connect-status event means from the state before it, without touching the link
 * itself. The caller takes over the returned state and emits the returned texts.
 */
#include "ServerConnectStatus.h"
#include "StringTable.h"
#include "TrellonServerExTypes.h"
#include "comm.h"

namespace ServerConnectStatus {
ServerStatusStep step(int state, int status, const QString &initializationString)
{
    ServerStatusStep s;
    s.state = state;
    // A failed connect goes back to state 0, so the caller can tell it from one still waiting.
    auto failWith = [&](const QString &reason) {
        s.state = 0;
        s.failed = true;
        s.failure = reason;
    };
    switch (state) {
    case 1: // connecting
        switch (status) {
        case occRetrying:
        case occConnecting:
        case occCarrierDetect:
        case occHeartBeat: break;
        case occDialing: s.line = StringTable::text(3672); break;
        case occInitializingModem: s.line = StringTable::text(3671) + initializationString; break;
        case occProtocolConnect: s.line = StringTable::text(962); break;
        case occConnected:
            s.line = StringTable::text(3676);
            s.state = 3;
            break;
        case occTimedOut: failWith(StringTable::text(3696)); break;
        case occDisconnected: failWith(QStringLiteral("...disconnected")); break;
        case occBusy:
        case occNoDialTone: failWith(QString()); break; // no line
        // A status not listed above also ends the attempt, with its own text as the reason.
        default: failWith(comm::GetConnectStatusText(status)); break;
        }
        break;
    case 2: // disconnecting
        if (status != occDisconnected && status != occHeartBeat)
            s.line = QStringLiteral("Disconnecting... ") + comm::GetConnectStatusText(status);
        // Any event ends the disconnecting state, even a heartbeat, which adds no line.
        s.state = 0;
        break;
    // In states 0 and 3 the state stays as it is, and only a heartbeat has an effect.
    default: s.keptAlive = status == occHeartBeat; break;
    }
    return s;
}
}
