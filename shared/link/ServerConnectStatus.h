#pragma once
#include <QString>

// What one connect-status event of the communication server does to the server link.
struct ServerStatusStep {
    int state = 0;    // ServerLinkState after it: 0 none, 1 connecting, 2 disconnecting, 3 connected
    QString line;     // a line for the connection list (empty: none)
    QString failure;  // connecting ended without a link: the reason (may be empty)
    bool failed = false;
    bool keptAlive = false; // the server's heartbeat while connected
};

namespace ServerConnectStatus {
// `state` is the ServerLinkState before the event; `initializationString` the server's property.
ServerStatusStep step(int state, int status, const QString &initializationString);
}
