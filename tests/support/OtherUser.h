#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

// A client of another user of this computer ("nobody", uid 65534) in a child process, for tests of
// listeners that serve only their own user. Only a test that runs as root can make one.
namespace OtherUser {
constexpr uid_t kUid = 65534;
// Why no such client can be made here; empty when it can.
QString unavailable();
// A child that connects to 127.0.0.1:`port` as that user, sends `text` and then either closes at
// once (`closeAtOnce`) or ends its sending side and waits up to 10 s for the listener to close.
// Its process id, or -1 when it could not be started.
pid_t sendNotice(quint16 port, const QByteArray &text, bool closeAtOnce = false);
// The same for a local (Unix) socket of the abstract namespace named `name`.
pid_t sendLocal(const QByteArray &name, const QByteArray &text);
// A child that, as that user, sends `texts` in turn to 127.0.0.1:`port`, each on a connection of
// its own that it closes at once, one every `everyMs`, until it is killed (or this process ends).
pid_t flood(quint16 port, const QList<QByteArray> &texts, int everyMs);
// Ends such a child.
void stop(pid_t pid);
// Waits for the child while this process's events run; its exit code (0 the text went out and
// the other end closed, 2 no connection, 3 another failure), -1 when it ran past `ms`.
int finish(pid_t pid, int ms = 20000);
}
