#pragma once
#include <QString>

// Who holds a local TCP port: the listening socket in /proc/net/tcp and tcp6, and the process whose
// open files include it (only this user's processes can be seen).
namespace PortHolder {
// "ombrix_s (process 1234)", "a program of another user" when the socket is there but its process
// cannot be seen, or an empty text when no socket listens on `port`.
QString describe(quint16 port);
}
